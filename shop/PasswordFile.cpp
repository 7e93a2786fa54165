/*
 * Appends one login's line to libpq's password file. remember() has lineFor() build the line
 * before the file is touched, so a field that cannot be stored throws with nothing created or
 * opened. It then opens the file, checks its type and mode and looks at its last byte, all through
 * one descriptor, and only then writes.
 */
#include "PasswordFile.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace customer::PasswordFile {

using data::DatabaseError;

namespace {

// Goes byte by byte over the UTF-8 form: ':' and '\' are ASCII and never occur inside a longer
// character, so no letter is split. For example, a:b\c becomes a\:b\\c.
QByteArray escaped(const QString& field)
{
    if (field.contains(u'\n') || field.contains(u'\r'))
        throw DatabaseError(QStringLiteral("Şifre dosyasına satır sonu içeren bir değer yazılamaz."));
    QByteArray text;
    for (const char c : field.toUtf8()) {
        if (c == ':' || c == '\\')
            text += '\\';
        text += c;
    }
    return text;
}

[[noreturn]] void fail(const QString& path, const QString& reason)
{
    throw DatabaseError(QStringLiteral("Şifre %1 dosyasına yazılmadı: %2").arg(path, reason));
}

// A new file, or the existing one opened to add to it (and to read its last byte).
int openForAdding(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    // Created with its final mode: never readable by others, not even for a moment.
    const int created = ::open(name.constData(), O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    // Only "already exists" leads to the second open; any other error goes back with errno intact
    // for the caller's message.
    if (created >= 0 || errno != EEXIST)
        return created;
    // Without O_CREAT, a file removed between the two opens is an error here, not made anew.
    return ::open(name.constData(), O_RDWR | O_APPEND | O_CLOEXEC);
}

void checkOwnerOnly(int descriptor, const QString& path)
{
    // Asked of the descriptor, not the path, so the file checked is the one written even if the
    // path is renamed meanwhile.
    struct stat status;
    if (::fstat(descriptor, &status) != 0)
        fail(path, qt_error_string(errno));
    if (!S_ISREG(status.st_mode))
        fail(path, QStringLiteral("sıradan bir dosya değil"));
    if ((status.st_mode & (S_IRWXG | S_IRWXO)) != 0)
        fail(path, QStringLiteral("dosyayı başkaları da okuyabiliyor ya da değiştirebiliyor; önce "
                                  "\"chmod 600 %1\" ile yalnız size açık kılın")
                       .arg(path));
}

// A last line without its line break would run into the one added.
bool endsOpen(int descriptor)
{
    // An empty file (size 0), a failed seek (-1) and a failed read all count as closed. A new
    // file, opened for writing only, has size 0 and so is never read.
    const off_t size = ::lseek(descriptor, 0, SEEK_END);
    char last = '\n';
    return size > 0 && ::pread(descriptor, &last, 1, size - 1) == 1 && last != '\n';
}

} // namespace

QByteArray lineFor(const data::PgLogin& login, const QString& password)
{
    QByteArrayList fields;
    // The separators are joined in after escaping, so they alone stay bare: database d:1 gives
    // h:5432:d\:1:u:p.
    for (const QString& field : {login.host, login.port, login.database, login.user, password})
        fields << escaped(field);
    return fields.join(':') + '\n';
}

void remember(const data::PgLogin& login, const QString& password)
{
    const QString& path = login.passwordFile;
    if (path.isEmpty())
        fail(QStringLiteral("~/.pgpass"), QStringLiteral("ev klasörü bulunamadı"));
    QByteArray line = lineFor(login, password);
    const int descriptor = openForAdding(path);
    if (descriptor < 0)
        fail(path, qt_error_string(errno));
    try {
        checkOwnerOnly(descriptor, path);
        if (endsOpen(descriptor))
            line.prepend('\n');
        if (::write(descriptor, line.constData(), size_t(line.size())) != line.size() || ::fsync(descriptor) != 0)
            fail(path, qt_error_string(errno));
    } catch (...) {
        ::close(descriptor);
        throw;
    }
    // Outside the try block: a failure thrown inside it would reach the handler and close the
    // descriptor a second time.
    if (::close(descriptor) != 0)
        fail(path, qt_error_string(errno));
}

} // namespace customer::PasswordFile
