// BriloProAktar: writes the customers of the Veri.db in the working
// directory, or of the server its Baglanti.ini names, to a file other
// programs read; a password the server wants and libpq finds nowhere is asked
// for on the terminal. Usage: BriloProAktar csv|vcf FILE
// Exit status: 0 written, 1 failed on the way, 2 not started (usage, or a
// target that must not be written).
#include "DatabaseError.h"
#include "Export.h"
#include "ExportRefused.h"
#include "Messages.h"
#include "ServerChoice.h"
#include "TerminalPassword.h"

#include <QCoreApplication>
#include <QDate>
#include <QTextStream>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    const auto format = arguments.size() == 3 ? customer::Export::formatNamed(arguments.at(1)) : std::nullopt;
    QTextStream errors(stderr);
    if (!format) {
        errors << support::Messages::exportUsage() << Qt::endl;
        return 2;
    }
    try {
        if (const std::optional<QString> tightened = customer::ServerChoice::tightenIfPassword({}))
            errors << *tightened << Qt::endl;
        customer::Export::Summary summary;
        customer::TerminalPassword::withPassword([&](const QString& password) {
            summary = customer::Export::writeCustomers({}, *format, arguments.at(2), QDate::currentDate(), password);
        });
        if (summary.mendedFields > 0)
            errors << support::Messages::exportMended(summary.customers, summary.mendedFields) << Qt::endl;
    } catch (const customer::ExportRefused& e) {
        errors << e.message() << Qt::endl;
        return 2;
    } catch (const data::DatabaseError& e) {
        errors << e.message() << Qt::endl;
        return 1;
    }
    return 0;
}
