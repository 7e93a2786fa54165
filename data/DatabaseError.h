#pragma once

#include <QString>

#include <stdexcept>

namespace data {

// A failure meant for the user: the message is shown as it stands in the
// error message box.
class DatabaseError : public std::runtime_error {
public:
    explicit DatabaseError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

} // namespace data
