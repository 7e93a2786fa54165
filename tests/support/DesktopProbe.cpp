#include "DesktopProbe.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTest>

namespace DesktopProbe {

namespace {

constexpr int PollPauseMs = 200;

QString run(const QStringList& arguments, bool* ok = nullptr)
{
    QProcess process;
    process.start(QStringLiteral("xdotool"), arguments);
    // On a loaded machine a call may stall; the caller polls again instead.
    const bool finished = process.waitForFinished(5000);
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
    const QString pattern = QLatin1Char('^') + QRegularExpression::escape(title) + QLatin1Char('$');
    const QString found =
        run({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), pattern});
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

bool eventually(const std::function<bool()>& condition, const QDeadlineTimer& deadline)
{
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(PollPauseMs);
    }
    return true;
}

} // namespace DesktopProbe
