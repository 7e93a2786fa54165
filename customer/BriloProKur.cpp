// BriloProKur: the setup step. Creates empty Veri.db and Ayar.db in the
// working directory and refuses to touch files that already exist; with
// --sunucu ADRES, creates the two tables on that PostgreSQL server instead
// and writes Baglanti.ini naming it in the working directory; with --tasi
// as well, moves the folder's two files onto the new tables, prints both
// sides' row counts and column checksums, and keeps the move only when they
// agree.
#include "ServerMove.h"
#include "Store.h"

#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

namespace {

int createFiles()
{
    customer::Store::createTables(QDir::currentPath());
    QTextStream(stdout) << QObject::tr("Created %1 and %2 in %3")
                               .arg(customer::Store::VeriFile, customer::Store::AyarFile,
                                    QDir::toNativeSeparators(QDir::currentPath()))
                        << Qt::endl;
    return 0;
}

void print(const QList<customer::ServerMove::Comparison>& comparisons)
{
    QTextStream out(stdout);
    for (const customer::ServerMove::Comparison& c : comparisons) {
        out << QStringLiteral("%1: %2 rows in the file, %3 on the server")
                   .arg(c.table)
                   .arg(c.file.rows)
                   .arg(c.server.rows)
            << Qt::endl;
        for (int i = 0; i < c.columns.size(); ++i)
            out << QStringLiteral("  %1 %2 %3 %4")
                       .arg(c.columns[i], QString::fromLatin1(c.file.checksums[i]),
                            QString::fromLatin1(c.server.checksums[i]),
                            c.file.checksums[i] == c.server.checksums[i] ? QStringLiteral("=") : QStringLiteral("≠"))
                << Qt::endl;
    }
}

int createOnServer(const QString& address, bool move)
{
    QList<customer::ServerMove::Comparison> comparisons;
    const auto moveFiles = [&](data::PgConnection& server) {
        comparisons = customer::ServerMove::run(server, QDir::currentPath());
        for (const customer::ServerMove::Comparison& c : comparisons)
            if (c.file != c.server)
                throw data::DatabaseError(
                    QStringLiteral("the table '%1' differs on the server; nothing was moved").arg(c.table));
    };
    try {
        customer::Store::createServerTables(address, QDir::currentPath(),
                                            move ? std::function<void(data::PgConnection&)>(moveFiles) : nullptr);
    } catch (const data::DatabaseError&) {
        print(comparisons);
        throw;
    }
    print(comparisons);
    QTextStream(stdout) << QObject::tr("Created the tables on %1 and Baglanti.ini in %2")
                               .arg(address, QDir::toNativeSeparators(QDir::currentPath()))
                        << Qt::endl;
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments().mid(1);
    const bool onServer = (arguments.size() == 2 || arguments.size() == 3) && arguments.at(0) == "--sunucu";
    const bool move = arguments.size() == 3 && arguments.at(2) == "--tasi";
    if (!arguments.isEmpty() && !(onServer && (arguments.size() == 2 || move))) {
        QTextStream(stderr) << QObject::tr("Usage: BriloProKur [--sunucu ADDRESS [--tasi]]") << Qt::endl;
        return 2;
    }
    try {
        return onServer ? createOnServer(arguments.at(1), move) : createFiles();
    } catch (const data::DatabaseError& e) {
        QTextStream(stderr) << e.message() << Qt::endl;
        return 1;
    }
}
