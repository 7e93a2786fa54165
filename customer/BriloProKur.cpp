// BriloProKur: the setup step. Creates empty Veri.db and Ayar.db in the
// working directory and refuses to touch files that already exist; with
// --sunucu ADRES, creates the two tables on that PostgreSQL server instead
// and writes Baglanti.ini naming it in the working directory; with --tasi
// as well, moves the folder's two files onto the new tables, prints both
// sides' row counts and column checksums, and keeps the move only when they
// agree (--duzelterek: values the server cannot hold as they are go mended,
// each one listed). With --baglan ADRES, joins the folder to tables already
// on a server. An address never carries a password: one is asked for on the
// terminal when the server wants it.
// Exit status: 0 done, 1 failed on the way, 2 not started (usage, or an
// address holding a password).
#include "Messages.h"
#include "PgAddress.h"
#include "ServerChoice.h"
#include "ServerJoin.h"
#include "ServerMove.h"
#include "Store.h"
#include "TerminalPassword.h"

#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

namespace {

namespace Messages = support::Messages;

QString workingFolder()
{
    return QDir::toNativeSeparators(QDir::currentPath());
}

int createFiles()
{
    customer::Store::createTables(QDir::currentPath());
    QTextStream(stdout) << Messages::createdFiles(customer::Store::VeriFile, customer::Store::AyarFile, workingFolder())
                        << Qt::endl;
    return 0;
}

void print(const QList<customer::ServerMove::Comparison>& comparisons)
{
    QTextStream out(stdout);
    for (const customer::ServerMove::Comparison& c : comparisons) {
        out << Messages::rowsOnBothSides(c.table, c.file.rows, c.server.rows) << Qt::endl;
        for (int i = 0; i < c.columns.size(); ++i)
            out << QStringLiteral("  %1 %2 %3 %4")
                       .arg(c.columns[i], QString::fromLatin1(c.file.checksums[i]),
                            QString::fromLatin1(c.server.checksums[i]),
                            c.file.checksums[i] == c.server.checksums[i] ? QStringLiteral("=") : QStringLiteral("≠"))
                << Qt::endl;
    }
}

void createOnServer(const QString& address, bool move, bool mend, const QString& password)
{
    customer::ServerMove::Outcome moved;
    const auto moveFiles = [&](data::PgConnection& server) {
        moved = customer::ServerMove::run(server, QDir::currentPath(), mend);
        // A value carried mended differs from the file on purpose, and is listed:
        // what the server got must be what was sent.
        for (const customer::ServerMove::Comparison& c : moved.tables)
            if (c.carried != c.server)
                throw data::DatabaseError(Messages::tableDiffers(c.table));
    };
    try {
        customer::Store::createServerTables(address, QDir::currentPath(),
                                            move ? std::function<void(data::PgConnection&)>(moveFiles) : nullptr,
                                            password);
    } catch (const data::DatabaseError&) {
        print(moved.tables);
        throw;
    }
    print(moved.tables);
    if (!moved.mended.isEmpty())
        QTextStream(stdout) << Messages::mendedValues(moved.mended.size(), moved.mended.join(u'\n')) << Qt::endl;
    QTextStream(stdout) << Messages::createdOnServer(data::PgAddress::displayName(address), workingFolder())
                        << Qt::endl;
}

void join(const QString& address, const QString& password)
{
    const std::optional<QString> replaced = customer::ServerJoin::join(address, QDir::currentPath(), password);
    QTextStream out(stdout);
    if (replaced)
        out << Messages::replacedConnection(customer::ServerChoice::FileName, *replaced) << Qt::endl;
    out << Messages::joined(data::PgAddress::displayName(address), workingFolder()) << Qt::endl;
}

struct Command {
    enum class Kind { Files, Setup, Join, Wrong } kind = Kind::Wrong;
    QString address;
    bool move = false;
    bool mend = false;
};

Command commandOf(const QStringList& arguments)
{
    if (arguments.isEmpty())
        return {Command::Kind::Files, {}};
    if (arguments.size() == 2 && arguments[0] == QLatin1String("--baglan"))
        return {Command::Kind::Join, arguments[1], false, false};
    const QStringList moveOptions {QStringLiteral("--tasi"), QStringLiteral("--duzelterek")};
    if (arguments.size() < 2 || arguments[0] != QLatin1String("--sunucu") || arguments.size() > 4
        || arguments.mid(2) != moveOptions.mid(0, arguments.size() - 2))
        return {};
    return {Command::Kind::Setup, arguments[1], arguments.size() >= 3, arguments.size() == 4};
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const Command command = commandOf(app.arguments().mid(1));
    QTextStream errors(stderr);
    if (command.kind == Command::Kind::Wrong) {
        errors << Messages::setupUsage() << Qt::endl;
        return 2;
    }
    if (command.kind != Command::Kind::Files && data::PgAddress::holdsPassword(command.address)) {
        errors << Messages::addressHoldsPassword() << Qt::endl;
        return 2;
    }
    try {
        if (command.kind == Command::Kind::Files)
            return createFiles();
        customer::TerminalPassword::withPassword([&](const QString& password) {
            if (command.kind == Command::Kind::Join)
                join(command.address, password);
            else
                createOnServer(command.address, command.move, command.mend, password);
        });
        return 0;
    } catch (const data::DatabaseError& e) {
        errors << e.message() << Qt::endl;
        return 1;
    }
}
