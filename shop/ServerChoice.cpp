/*
 * Reads and writes the small INI file that ties a data folder to a server. serverAddress() keeps a
 * missing file (nullopt) apart from an unusable one (an exception), and tightenIfPassword() starts
 * from its answer. write() and replace() produce the same two lines and differ in how they treat a
 * file already there. Nothing is cached: the functions go to the file again on every call.
 */
#include "ServerChoice.h"

#include "DatabaseError.h"
#include "Messages.h"
#include "PgAddress.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStringList>

namespace customer::ServerChoice {

using data::DatabaseError;

namespace {

QString pathIn(const QString& folder, const QString& file)
{
    // An empty folder leaves the bare file name, which is resolved against the working directory.
    return folder.isEmpty() ? file : QDir(folder).filePath(file);
}

// The value of `key` in `section` of an INI text, or nullopt. Read by hand:
// a connection string may hold commas and quotes that a settings reader
// would take for a list or strip.
std::optional<QString> valueIn(const QString& text, const QString& section, const QString& key)
{
    // Empty until the first [section] line, so keys above it do not count for a named section.
    QString current;
    for (const QString& raw : text.split(u'\n')) {
        // Trimming also takes the '\r' off lines that end in CRLF.
        const QString line = raw.trimmed();
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            current = line.mid(1, line.size() - 2).trimmed();
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        if (equals < 0 || current.compare(section, Qt::CaseInsensitive) != 0)
            continue;
        // Only the first '=' divides the line, so Adres=host=db port=5432 gives "host=db
        // port=5432" whole. The first matching line wins; a later duplicate is not reached.
        if (line.left(equals).trimmed().compare(key, Qt::CaseInsensitive) == 0)
            return line.mid(equals + 1).trimmed();
    }
    return std::nullopt;
}

} // namespace

std::optional<QString> serverAddress(const QString& folder)
{
    QFile file(pathIn(folder, FileName));
    if (!file.exists())
        return std::nullopt;
    if (!file.open(QIODevice::ReadOnly))
        throw DatabaseError(QStringLiteral("%1 okunamadı: %2").arg(file.fileName(), file.errorString()));
    const std::optional<QString> address =
        valueIn(QString::fromUtf8(file.readAll()), QStringLiteral("Sunucu"), QStringLiteral("Adres"));
    // An empty value is refused like a missing line. Returning nullopt here would make a
    // half-filled file look like a folder without a server.
    if (!address || address->isEmpty())
        throw DatabaseError(
            QStringLiteral("%1 dosyasında [Sunucu] bölümünün Adres satırı yok; sunucunun adresini yazın.")
                .arg(file.fileName()));
    return address;
}

void write(const QString& folder, const QString& address)
{
    QFile file(pathIn(folder, FileName));
    // NewOnly makes the test for an existing file and its creation one step, so a file that
    // appears just before is not overwritten.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        throw DatabaseError(QStringLiteral("%1 yazılamadı: %2").arg(file.fileName(), file.errorString()));
    const QByteArray text = QStringLiteral("[Sunucu]\nAdres=%1\n").arg(address).toUtf8();
    // The flush pushes out buffered bytes, so a full disk is reported here and not lost when the
    // file object closes.
    if (file.write(text) != text.size() || !file.flush())
        throw DatabaseError(QStringLiteral("%1 yazılamadı: %2").arg(file.fileName(), file.errorString()));
}

void replace(const QString& folder, const QString& address)
{
    QSaveFile file(pathIn(folder, FileName));
    const QByteArray text = QStringLiteral("[Sunucu]\nAdres=%1\n").arg(address).toUtf8();
    // The bytes go to a temporary file that commit() renames into place. If the open or the write
    // fails, commit() is not reached and the old file stays.
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit())
        throw DatabaseError(QStringLiteral("%1 yazılamadı: %2").arg(file.fileName(), file.errorString()));
}

std::optional<QString> tightenIfPassword(const QString& folder)
{
    const std::optional<QString> address = serverAddress(folder);
    if (!address || !data::PgAddress::holdsPassword(*address))
        return std::nullopt;
    QFile file(pathIn(folder, FileName));
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                                            | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    // A file already closed to group and others gives no message, so once tightened it stays quiet
    // on later calls.
    if (!(file.permissions() & others))
        return std::nullopt;
    // Sets the whole mode, not just the bits to remove: 0644 and 0755 both become 0600.
    if (!file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        throw DatabaseError(QStringLiteral("%1 yazılamadı: %2").arg(file.fileName(), file.errorString()));
    return support::Messages::connectionFileHoldsPassword(file.fileName());
}

} // namespace customer::ServerChoice
