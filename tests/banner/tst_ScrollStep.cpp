/*
 * Checks the arithmetic that moves a label leftwards across a window, one tick() at a time,
 * without drawing. Each test builds a fresh ScrollStep with a fixed draw in place of chance, ticks
 * it and reads the result. A tick subtracts the step from X, which starts at 500, and puts the
 * label there; once the label is wholly past the left edge, X restarts 10 pixels beyond the right
 * one and a new top is chosen.
 */
#include "ScrollStep.h"

#include <QTest>

namespace {

const QSize Screen(800, 600);
const QSize Label(300, 120);

// A generator that always draws the same number and remembers the range asked for.
struct FixedDraw {
    int value = 0;
    // May be null. Through the pointer the const call operator reports to a variable the test
    // owns, whichever instance makes the draw.
    int* askedFor = nullptr;
    int operator()(int n) const
    {
        if (askedFor)
            *askedFor = n;
        return value;
    }
};

} // namespace

class tst_ScrollStep : public QObject {
    Q_OBJECT

private slots:
    void stepsWithoutWrap_data();
    void stepsWithoutWrap();
    void wrapsOnlyPastLabelWidth_data();
    void wrapsOnlyPastLabelWidth();
    void placement_data();
    void placement();
    void wrappedArithmeticStaysOffScreen();
};

void tst_ScrollStep::stepsWithoutWrap_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("ticks");
    QTest::addColumn<int>("position");
    QTest::addColumn<QPoint>("label");
    QTest::newRow("before the first tick") << 5 << 0 << -1 << QPoint(240, 176);
    QTest::newRow("first pass starts at 495") << 5 << 1 << -1 << QPoint(495, 176);
    // 500 + 1000 * 5 = 5500: nothing brings a label back that leaves on the right.
    QTest::newRow("negative step moves right without wrap") << -5 << 1000 << 1 << QPoint(5500, 176);
    QTest::newRow("zero step stays") << 0 << 2 << 1 << QPoint(500, 176);
}

// Steps that never wrap: the label keeps its top and follows X.
void tst_ScrollStep::stepsWithoutWrap()
{
    QFETCH(int, step);
    QFETCH(int, ticks);
    QFETCH(int, position);
    QFETCH(QPoint, label);
    ScrollStep scroll(FixedDraw {});
    for (int tick = 0; tick < ticks; ++tick)
        scroll.tick(step, Label, Screen, position);
    QCOMPARE(scroll.labelPosition(), label);
    if (ticks > 0)
        QCOMPARE(scroll.x(), label.x());
}

void tst_ScrollStep::wrapsOnlyPastLabelWidth_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("x");
    QTest::addColumn<QPoint>("label");
    // X starts at 500; the label is 300 wide.
    QTest::newRow("at minus width: no wrap") << 800 << -300 << QPoint(-300, 176);
    // 500 - 801 = -301 is past -300, so X restarts at 800 + 10 = 810. The label stays at -301 for
    // this tick but already has its new top, 120 drawn - 120 high = 0.
    QTest::newRow("one further: wrap") << 801 << 810 << QPoint(-301, 0);
}

void tst_ScrollStep::wrapsOnlyPastLabelWidth()
{
    QFETCH(int, step);
    QFETCH(int, x);
    QFETCH(QPoint, label);
    ScrollStep scroll(FixedDraw {120});
    scroll.tick(step, Label, Screen, 0);
    QCOMPARE(scroll.x(), x);
    QCOMPARE(scroll.labelPosition(), label);
}

// A random top is the draw minus the label's height, so it can lie above the window. An askedFor
// of -1 means that no number was drawn.
void tst_ScrollStep::placement_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<QSize>("window");
    QTest::addColumn<QSize>("label");
    QTest::addColumn<int>("draw");
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("askedFor");
    QTest::newRow("none chosen: random") << -1 << Screen << Label << 37 << 37 - 120 << 600;
    QTest::newRow("Rastgele: random") << 0 << Screen << Label << 599 << 479 << 600;
    QTest::newRow("Üstte") << 1 << Screen << Label << 0 << 0 << -1;
    QTest::newRow("Ortada 800x600") << 2 << Screen << Label << 0 << 240 << -1;
    // In whole numbers 601 / 2 is 300 and 121 / 2 is 60, giving 240.
    QTest::newRow("Ortada, quotients cut") << 2 << QSize(800, 601) << QSize(300, 121) << 0 << 300 - 60 << -1;
    QTest::newRow("Altta") << 3 << Screen << Label << 0 << 480 << -1;
}

void tst_ScrollStep::placement()
{
    QFETCH(int, position);
    QFETCH(QSize, window);
    QFETCH(QSize, label);
    QFETCH(int, draw);
    QFETCH(int, top);
    QFETCH(int, askedFor);
    int asked = -1;
    ScrollStep scroll(FixedDraw {draw, &asked});
    // 500 - 1000 = -500 is past -300, so a single tick wraps and picks the top.
    scroll.tick(1000, label, window, position);
    QCOMPARE(scroll.x(), window.width() + 10);
    QCOMPARE(scroll.labelPosition().y(), top);
    QCOMPARE(asked, askedFor);
}

void tst_ScrollStep::wrappedArithmeticStaysOffScreen()
{
    ScrollStep scroll(FixedDraw {});
    // 500 + 2147483647 exceeds the largest int; whatever X becomes, no part of the label may fall
    // inside the screen.
    scroll.tick(-2147483647, Label, Screen, 1);
    QVERIFY(scroll.labelRectWithin(Label, QRect(QPoint(), Screen)).isEmpty());
}

QTEST_GUILESS_MAIN(tst_ScrollStep)
#include "tst_ScrollStep.moc"
