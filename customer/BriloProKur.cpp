// BriloProKur: the setup step. Creates empty Veri.db and Ayar.db in the
// working directory and refuses to touch files that already exist.
#include "Store.h"

#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    try {
        customer::Store::createTables(QDir::currentPath());
    } catch (const data::DatabaseError& e) {
        QTextStream(stderr) << e.message() << Qt::endl;
        return 1;
    }
    QTextStream(stdout) << QObject::tr("Created %1 and %2 in %3")
                               .arg(customer::Store::VeriFile, customer::Store::AyarFile,
                                    QDir::toNativeSeparators(QDir::currentPath()))
                        << Qt::endl;
    return 0;
}
