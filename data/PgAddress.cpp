/*
 * Lets libpq itself parse a connection address, then answers from the resulting option list. Each
 * public function parses the address afresh, and nothing is kept between calls. No connection is
 * opened.
 */
#include "PgAddress.h"

#include <QRegularExpression>

#include <memory>

#include <libpq-fe.h>
#include <pg_config_manual.h>

namespace data::PgAddress {

namespace {

using Options = std::unique_ptr<PQconninfoOption, decltype(&PQconninfoFree)>;

// The address's options as libpq reads them, and why not when it cannot.
Options parsed(const QString& address, QString* why = nullptr)
{
    char* error = nullptr;
    Options options(PQconninfoParse(address.toUtf8().constData(), &error), &PQconninfoFree);
    if (why && error)
        *why = QString::fromUtf8(error).trimmed();
    // The text is libpq's allocation, so it is copied into `why` first; freeing null is harmless.
    PQfreemem(error);
    return options;
}

QString valueOf(const PQconninfoOption* options, const char* keyword)
{
    // The array ends at a null keyword. A null array, or an option without a value, gives an empty
    // string.
    for (const PQconninfoOption* option = options; option && option->keyword; ++option)
        if (qstrcmp(option->keyword, keyword) == 0 && option->val)
            return QString::fromUtf8(option->val);
    return {};
}

} // namespace

QString displayName(const QString& address)
{
    const Options given = parsed(address);
    if (!given)
        return QStringLiteral("(okunamayan adres)");
    const Options defaults(PQconndefaults(), &PQconninfoFree);
    const auto part = [&](const char* keyword) {
        const QString value = valueOf(given.get(), keyword);
        return value.isEmpty() ? valueOf(defaults.get(), keyword) : value;
    };
    QString host = part("host");
    if (host.isEmpty() || host == QLatin1String(DEFAULT_PGSOCKET_DIR))
        host = QStringLiteral("localhost");
    const QString user = part("user");
    QString database = part("dbname");
    // libpq falls back to the user name too: user "ali" without dbname gives
    // "ali@localhost:5432/ali" on port 5432.
    if (database.isEmpty())
        database = user;
    // One arg() call fills all places together, so a "%1" inside a name is not replaced.
    return QStringLiteral("%1@%2:%3/%4").arg(user, host, part("port"), database);
}

bool holdsPassword(const QString& address)
{
    const Options given = parsed(address);
    // An empty "password=" counts as none.
    return given && !valueOf(given.get(), "password").isEmpty();
}

QString unreadable(const QString& address)
{
    QString why;
    if (parsed(address, &why))
        return {};
    // Whatever could be a password: a password keyword, or user:…@ in a URI.
    static const QRegularExpression secret(QStringLiteral("password|://[^/?#@]*:[^/?#@]*@"),
                                           QRegularExpression::CaseInsensitiveOption);
    // "://ali:x@" matches, while "://ali@" does not and keeps the full message.
    if (!address.contains(secret))
        return why;
    static const QRegularExpression quoted(QStringLiteral("\"[^\"]*\""));
    return why.replace(quoted, QStringLiteral("\"…\""));
}

} // namespace data::PgAddress
