/*
 * Runs a piece of work that may need a server password, and asks for one on the terminal only
 * after the work has failed for lack of it. The work can therefore run twice and must bear being
 * started again. Questions go to stderr, apart from what a program prints on stdout.
 */
#include "TerminalPassword.h"

#include "Messages.h"
#include "PasswordFile.h"
#include "PasswordNeeded.h"

#include <QTextStream>

#include <cstdio>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace customer::TerminalPassword {

namespace {

QString serverOf(const data::PgLogin& login)
{
    return QStringLiteral("%1@%2:%3/%4").arg(login.user, login.host, login.port, login.database);
}

QString readLine()
{
    std::string line;
    int c = 0;
    // The int keeps EOF distinct from every byte. Bytes are gathered first and decoded as UTF-8
    // together, since a letter such as ş takes two. End of input ends the line too.
    while ((c = std::getchar()) != EOF && c != '\n')
        line += char(c);
    return QString::fromStdString(line);
}

// The terminal shows nothing typed from the question on until the line
// ends, and echoes again after it.
QString readUnseen(const QString& question)
{
    termios shown {};
    // Fails when stdin is no terminal; `shown` then holds no real settings and must not be
    // applied.
    const bool terminal = ::tcgetattr(STDIN_FILENO, &shown) == 0;
    termios hidden = shown;
    hidden.c_lflag &= ~tcflag_t(ECHO);
    if (terminal)
        ::tcsetattr(STDIN_FILENO, TCSANOW, &hidden);
    QTextStream(stderr) << question << Qt::flush;
    const QString typed = readLine();
    if (terminal)
        ::tcsetattr(STDIN_FILENO, TCSANOW, &shown);
    QTextStream(stderr) << QStringLiteral("\n");
    return typed;
}

void offerToRemember(const data::PgLogin& login, const QString& password)
{
    QTextStream(stderr) << support::Messages::rememberPasswordQuestion(login.passwordFile) << Qt::flush;
    const QString answer = readLine().trimmed();
    // "Evet" or "e" means yes; any other answer, an empty line included, means no.
    if (!answer.startsWith(u'e', Qt::CaseInsensitive))
        return;
    try {
        PasswordFile::remember(login, password);
    } catch (const data::DatabaseError& e) {
        // The work is done: a file that cannot take the password is said, and that is all.
        QTextStream(stderr) << e.message() << Qt::endl;
    }
}

} // namespace

void withPassword(const std::function<void(const QString& password)>& work)
{
    // Kept outside the try because the caught exception is gone once its handler ends.
    data::PgLogin login;
    try {
        return work({});
    } catch (const data::PasswordNeeded& asked) {
        login = asked.login();
    }
    if (!::isatty(STDIN_FILENO))
        throw data::DatabaseError(support::Messages::passwordWithoutTerminal(serverOf(login), login.passwordFile));
    const QString password = readUnseen(support::Messages::passwordPrompt(serverOf(login)));
    // Outside the try: a second refusal goes to the caller, with no third attempt and no offer to
    // remember that password.
    work(password);
    offerToRemember(login, password);
}

} // namespace customer::TerminalPassword
