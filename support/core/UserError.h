#pragma once

#include <QString>

#include <stdexcept>

namespace support {

// A failure meant for the user: the message is shown as it stands in the
// error box. Each program throws its own kind (data::DatabaseError,
// BannerError); the error box reads the message of any of them.
class UserError : public std::runtime_error {
public:
    explicit UserError(const QString& message) : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

} // namespace support
