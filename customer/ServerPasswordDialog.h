#pragma once

#include "PasswordNeeded.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;

namespace customer {

// Asks for the password a server wants and libpq found nowhere: the server
// and the user named, the password typed unseen, and whether to remember it
// in libpq's password file for the next start.
class ServerPasswordDialog : public QDialog {
    Q_OBJECT
public:
    explicit ServerPasswordDialog(const data::PgLogin& login, QWidget* parent = nullptr);

    QString password() const;
    bool remember() const;

private:
    QLineEdit* m_password = nullptr;
    QCheckBox* m_remember = nullptr;
};

} // namespace customer
