#include "NameColumn.h"

#include <QTest>

using data::NameColumn;

class tst_NameColumn : public QObject {
    Q_OBJECT
private slots:
    void foldUtf8_data();
    void foldUtf8();
    void typedPrefixFindsStoredNames_data();
    void typedPrefixFindsStoredNames();
    void searchAgreesWithFoldingWholeTexts();
};

void tst_NameColumn::foldUtf8_data()
{
    QTest::addColumn<QByteArray>("utf8");
    QTest::addColumn<QByteArray>("folded");
    QTest::newRow("ASCII") << QByteArray("Ahmet YILMAZ 42") << QByteArray("ahmet yılmaz 42");
    // Eight ASCII bytes at a time: the letters next to A and Z stay.
    QTest::newRow("ASCII runs") << QByteArray("@AZ[`az{@AZ[`az{") << QByteArray("@az[`az{@az[`az{");
    QTest::newRow("I in a run") << QByteArray("ABCDEFGHIJKLMNOP") << QByteArray("abcdefghıjklmnop");
    QTest::newRow("run then Ş") << QByteArray("ABCDEFGHŞ") << QByteArray("abcdefghş");
    QTest::newRow("I and İ") << QByteArray("IİıiI") << QByteArray("ıiıiı");
    QTest::newRow("Turkish capitals") << QByteArray("ŞÇĞÖÜ şçğöü") << QByteArray("şçğöü şçğöü");
    // Full-width capitals fold too; the euro sign, also three bytes long, has no case and stays.
    QTest::newRow("3-byte capital") << QByteArray("ＡＢ€") << QByteArray("ａｂ€");
    QTest::newRow("4-byte kept") << QByteArray("😀A𝐀I") << QByteArray("😀a𝐀ı");
    QTest::newRow("lead at the end") << QByteArray("Ali\xC3") << QByteArray("ali\xC3");
    QTest::newRow("lead before ASCII") << QByteArray("\xC3I") << QByteArray("\xC3ı");
    // The literal is split because A is a hex digit and would otherwise be read as part of the
    // \xBF escape.
    QTest::newRow("lone continuation") << QByteArray("\x80\xBF"
                                                     "A")
                                       << QByteArray("\x80\xBF"
                                                     "a");
    // Decoded carelessly these two bytes give 0x41, the letter A. As invalid UTF-8 they must stay
    // as they are and not become "a".
    QTest::newRow("overlong A") << QByteArray("\xC1\x81") << QByteArray("\xC1\x81");
    QTest::newRow("overlong NUL") << QByteArray("\xC0\x80"
                                                "B")
                                  << QByteArray("\xC0\x80"
                                                "b");
    QTest::newRow("overlong 3-byte") << QByteArray("\xE0\x81\x89") << QByteArray("\xE0\x81\x89");
    // The three bytes would decode to U+D800, half of a surrogate pair, which UTF-8 does not
    // allow; folding resumes at the I.
    QTest::newRow("surrogate") << QByteArray("\xED\xA0\x80"
                                             "I")
                               << QByteArray("\xED\xA0\x80ı");
    QTest::newRow("cut 3-byte") << QByteArray("\xE2\x82") << QByteArray("\xE2\x82");
    QTest::newRow("empty") << QByteArray() << QByteArray();
}

void tst_NameColumn::foldUtf8()
{
    QFETCH(QByteArray, utf8);
    QFETCH(QByteArray, folded);
    QCOMPARE(NameColumn::foldUtf8(QByteArrayView(utf8)), folded);
    // What is typed (a QString) folds as the same text stored.
    const QString text = QString::fromUtf8(utf8);
    // Broken UTF-8 turns into replacement characters in a QString and does not come back as the
    // same bytes, so only rows that survive the round trip can be compared.
    if (text.toUtf8() == utf8)
        QCOMPARE(NameColumn::foldUtf8(text), folded);
}

void tst_NameColumn::typedPrefixFindsStoredNames_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QList<int>>("rows");
    QTest::newRow("ış") << "ış" << QList<int> {0, 1};
    QTest::newRow("IŞ") << "IŞ" << QList<int> {0, 1};
    // Dotted i finds İsmail only; the names starting with dotless ı belong to the two rows above.
    QTest::newRow("is") << "is" << QList<int> {2};
    QTest::newRow("İS") << "İS" << QList<int> {2};
    QTest::newRow("a") << "a" << QList<int> {};
    QTest::newRow("empty") << "" << QList<int> {0, 1, 2, 3};
}

void tst_NameColumn::typedPrefixFindsStoredNames()
{
    NameColumn names;
    names.append(QStringLiteral("IŞIK"));
    names.append(QStringLiteral("ışıl"));
    names.append(QStringLiteral("İsmail"));
    names.append("\xC1\x81li", 4); // an overlong "A": not a letter a
    QFETCH(QString, typed);
    QFETCH(QList<int>, rows);
    // True asks for a prefix match, and the null pointer means all rows are searched.
    const std::vector<int> found = names.match(NameColumn::foldUtf8(typed), true, nullptr);
    QCOMPARE(QList<int>(found.begin(), found.end()), rows);
}

// The column keeps only the first bytes of each folded text; every search,
// short or long, prefix or whole, over all rows or some, must find what
// folding the whole stored text finds.
void tst_NameColumn::searchAgreesWithFoldingWholeTexts()
{
    // The stored text is three times as long as its folded form, so what follows the signs starts
    // at byte 30 as stored but at byte 10 once folded.
    const QByteArray kelvins = QStringLiteral("\u212A").repeated(10).toUtf8(); // 30 bytes, folding to "k" each
    // Near misses sit side by side: texts of eight and nine letters, one that is the beginning of
    // another, and one with a NUL inside. The NUL text needs its length given, since a plain
    // literal would end at "ab".
    const QList<QByteArray> stored {
        "Ayşe Yılmaz",    "AYŞE YILMAZOĞLU",      "ayşe", "Ayş",      "",          "abcdefgh",
        "abcdefghi",      QByteArray("ab\0c", 4), "ab",   "IIIIIIII", "İİİİİİİİİ", kelvins + "İİ",
        kelvins + "\xC4", "\xC1\x81li",
    };
    // Many of these tell prefix from whole: "ayşe yılmaz" as a prefix finds rows 0 and 1, as a
    // whole only row 0. "ab" with a NUL must find row 7 but not the plain "ab" in row 8.
    const QList<QByteArray> typed {
        "",
        "a",
        "ay",
        "ayş",
        "ayşe y",
        "ayşe yılmaz",
        "ayşe yılmazoğlu",
        "ab",
        QByteArray("ab\0", 3),
        "abcdefgh",
        "abcdefghi",
        "ıııııııı",
        "ııııııııı",
        "iiiiiiiii",
        "kkkkkkkkkk",
        "kkkkkkkkkkii",
        "kkkkkkkkkk\xC4",
        "\xC1\x81",
    };
    NameColumn names;
    for (const QByteArray& text : stored)
        names.append(text.constData(), int(text.size()));
    // The even rows, in step with the row % 2 test below. The last of the 14 stored texts is row
    // 13; a further one would need 14 added here.
    const std::vector<int> everyOther {0, 2, 4, 6, 8, 10, 12};
    for (const QByteArray& text : typed) {
        const QByteArray wanted = NameColumn::foldUtf8(QByteArrayView(text));
        for (const bool prefix : {true, false}) {
            std::vector<int> expected, expectedAmongSome;
            // Rows are collected in ascending order and the vectors are compared element by
            // element, so match must return them in that order too.
            for (int row = 0; row < names.size(); ++row) {
                const QByteArray whole = NameColumn::foldUtf8(QByteArrayView(stored[row]));
                if (prefix ? whole.startsWith(wanted) : whole == wanted) {
                    expected.push_back(row);
                    if (row % 2 == 0)
                        expectedAmongSome.push_back(row);
                }
                // The check of a single row must agree with the searches over many.
                QCOMPARE(names.matches(row, wanted, prefix), prefix ? whole.startsWith(wanted) : whole == wanted);
            }
            QCOMPARE(names.match(wanted, prefix, nullptr), expected);
            QCOMPARE(names.match(wanted, prefix, &everyOther), expectedAmongSome);
        }
    }
}

QTEST_GUILESS_MAIN(tst_NameColumn)
#include "tst_NameColumn.moc"
