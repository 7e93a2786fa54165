// BriloProAktar: writes the customers of the Veri.db in the working
// directory to a file other programs read. Usage: BriloProAktar csv|vcf FILE
#include "DatabaseError.h"
#include "Export.h"

#include <QCoreApplication>
#include <QDate>
#include <QTextStream>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    const auto format = arguments.size() == 3 ? customer::Export::formatNamed(arguments.at(1)) : std::nullopt;
    if (!format) {
        QTextStream(stderr) << QObject::tr("Usage: BriloProAktar csv|vcf FILE") << Qt::endl;
        return 2;
    }
    try {
        customer::Export::writeCustomers({}, *format, arguments.at(2), QDate::currentDate());
    } catch (const data::DatabaseError& e) {
        QTextStream(stderr) << e.message() << Qt::endl;
        return 1;
    }
    return 0;
}
