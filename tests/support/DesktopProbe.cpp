/*
 * Runs xdotool and xprop as child processes and turns what they print into counts, titles, window
 * ids and yes/no answers about other programs' windows. Each lookup goes through run(), which
 * blocks until the process ends and yields an empty string on failure, so a failed lookup reads
 * the same as no match. answeredBeforeMainShows() polls visibleWindow() through eventually() until
 * its deadline. Nothing is kept between calls.
 */
#include "DesktopProbe.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTest>

namespace DesktopProbe {

namespace {

QString run(const QStringList& arguments, bool* ok = nullptr, const QString& program = QStringLiteral("xdotool"))
{
    QProcess process;
    process.start(program, arguments);
    // On a loaded machine a call may stall; the caller polls again instead.
    const bool finished = process.waitForFinished(5000);
    // Also reached when the program could not be started. The second wait collects the killed
    // child before the QProcess is destroyed.
    if (!finished) {
        process.kill();
        process.waitForFinished(1000);
    }
    const bool succeeded = finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    if (ok)
        *ok = succeeded;
    return succeeded ? QString::fromUtf8(process.readAllStandardOutput()).trimmed() : QString();
}

} // namespace

int windowsTitled(const QString& title)
{
    // xdotool takes the name as a regular expression, so the title is escaped and anchored: "a.b"
    // becomes ^a\.b$ and does not match "a.b - copy".
    const QString pattern = QLatin1Char('^') + QRegularExpression::escape(title) + QLatin1Char('$');
    const QString found =
        run({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), pattern});
    // Splitting an empty string gives one empty piece, which would count as a window; "11\n12"
    // gives 2.
    return found.isEmpty() ? 0 : int(found.split(QLatin1Char('\n')).size());
}

QString activeWindowTitle()
{
    return run({QStringLiteral("getactivewindow"), QStringLiteral("getwindowname")});
}

bool xdotool(const QStringList& arguments)
{
    bool ok = false;
    run(arguments, &ok);
    return ok;
}

QString xdotoolOutput(const QStringList& arguments)
{
    return run(arguments);
}

QString xprop(const QString& window, const QString& property)
{
    return run({QStringLiteral("-id"), window, property}, nullptr, QStringLiteral("xprop"));
}

QString rootProperty(const QString& property)
{
    return run({QStringLiteral("-root"), property}, nullptr, QStringLiteral("xprop"));
}

QString visibleWindow(qint64 pid, const QString& className, const QString& title)
{
    const QStringList windows =
        run({QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("--onlyvisible"),
             QStringLiteral("--pid"), QString::number(pid), QStringLiteral("--classname"), className})
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString& window : windows) {
        // Costs one more process per candidate. A window that closed since the search gives an
        // empty name and is passed over, unless `title` is empty too.
        if (run({QStringLiteral("getwindowname"), window}) == title)
            return window;
    }
    return {};
}

bool answeredBeforeMainShows(qint64 pid, const QString& className, const QString& dialogTitle, const QString& mainTitle,
                             const QDeadlineTimer& deadline)
{
    bool together = false;
    const bool mainShown = eventually(deadline, [&] {
        const QString dialog = visibleWindow(pid, className, dialogTitle);
        const bool main = !visibleWindow(pid, className, mainTitle).isEmpty();
        // Stays true once set, so a later poll cannot undo an overlap; it also ends the polling
        // early.
        together = together || (main && !dialog.isEmpty());
        if (!dialog.isEmpty() && !main) {
            xdotool({QStringLiteral("windowactivate"), dialog});
            xdotool({QStringLiteral("key"), QStringLiteral("Return")});
        }
        return main || together;
    });
    if (together)
        qWarning("the main window was on screen under %s", qPrintable(dialogTitle));
    return mainShown && !together;
}

bool eventually(const QDeadlineTimer& deadline, const std::function<bool()>& condition)
{
    constexpr int PollPauseMs = 200;
    // The condition is tested before the deadline, so it runs at least once even when the deadline
    // has already passed.
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(PollPauseMs);
    }
    return true;
}

} // namespace DesktopProbe
