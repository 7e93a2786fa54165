/*
 * Lays out a small form that names the server and user of a login and takes a password and a tick
 * box. It neither checks nor stores the input: the buttons only accept or reject the dialog, and
 * the two getters read the widgets directly.
 */
#include "ServerPasswordDialog.h"

#include "FixedDialog.h"
#include "Look.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace customer {

ServerPasswordDialog::ServerPasswordDialog(const data::PgLogin& login, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("SunucuSifresi"));
    setWindowTitle(QStringLiteral("Sunucu şifresi"));
    setWindowFlags(support::fixedDialogFlags);
    setFont(Look::font());

    auto* form = new QFormLayout;
    // One arg() call fills all three places, so a percent sign inside a host or database name is
    // not taken for a placeholder.
    form->addRow(QStringLiteral("Sunucu:"),
                 new QLabel(QStringLiteral("%1:%2 (%3)").arg(login.host, login.port, login.database)));
    form->addRow(QStringLiteral("Kullanıcı:"), new QLabel(login.user));
    m_password = new QLineEdit;
    m_password->setObjectName(QStringLiteral("Sifre"));
    m_password->setEchoMode(QLineEdit::Password);
    form->addRow(QStringLiteral("Şifre:"), m_password);
    m_remember = new QCheckBox(QStringLiteral("Şifreyi bu bilgisayarda hatırla"));
    m_remember->setObjectName(QStringLiteral("Hatirla"));
    form->addRow(m_remember);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    // The message below tells the user to press "Tamam", so the two texts must stay the same.
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Tamam"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Vazgeç"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    // Holds the dialog at its size hint: it widens for a long host name and cannot be resized by
    // hand.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(
        new QLabel(QStringLiteral("Sunucu bu kullanıcı için bir şifre istiyor. Şifreyi yazıp Tamam'a basın.")));
    // Hands the parentless form and its widgets over to the dialog, which deletes them with
    // itself.
    layout->addLayout(form);
    layout->addWidget(buttons);
    m_password->setFocus();
}

QString ServerPasswordDialog::password() const
{
    return m_password->text();
}

bool ServerPasswordDialog::remember() const
{
    return m_remember->isChecked();
}

} // namespace customer
