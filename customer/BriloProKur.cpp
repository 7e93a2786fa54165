// BriloProKur: the setup step. Creates empty Veri.db and Ayar.db in the
// working directory and refuses to touch files that already exist; with
// --sunucu ADRES, creates the two tables on that PostgreSQL server instead
// and writes Baglanti.ini naming it in the working directory.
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

int createOnServer(const QString& address)
{
    customer::Store::createServerTables(address, QDir::currentPath());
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
    const bool onServer = arguments.size() == 2 && arguments.at(0) == QStringLiteral("--sunucu");
    if (!arguments.isEmpty() && !onServer) {
        QTextStream(stderr) << QObject::tr("Usage: BriloProKur [--sunucu ADDRESS]") << Qt::endl;
        return 2;
    }
    try {
        return onServer ? createOnServer(arguments.at(1)) : createFiles();
    } catch (const data::DatabaseError& e) {
        QTextStream(stderr) << e.message() << Qt::endl;
        return 1;
    }
}
