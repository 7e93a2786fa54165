#include "FieldLink.h"

#include "DatabaseError.h"
#include "ErrorBox.h"
#include "LocaleFormats.h"
#include "TextKeys.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace dbcontrols {

namespace {

// A rejected value whose box is already on its way: still a data error for
// the table that met it, left out by the error box.
class ReportedError : public data::DatabaseError, public support::ErrorBox::AlreadyReported {
public:
    using DatabaseError::DatabaseError;
};

} // namespace

FieldLink::FieldLink(BoundControl& control) : m_control(control) {}

FieldLink::~FieldLink()
{
    if (m_table)
        m_table->removeLink(this);
}

void FieldLink::bind(data::Table* table, const QString& fieldName)
{
    if (m_table)
        m_table->removeLink(this);
    m_table = table;
    m_fieldName = fieldName;
    if (m_table)
        m_table->addLink(this);
    // A row that cannot be read is told once; the table then gives it as empty.
    if (!support::ErrorBox::guard([this] { load(); }))
        load();
}

data::Table* FieldLink::table() const
{
    return m_table;
}
const data::FieldDef& FieldLink::field() const
{
    return m_table->field(m_fieldName);
}
bool FieldLink::isBound() const
{
    return m_table && !m_fieldName.isEmpty();
}
bool FieldLink::isModified() const
{
    return m_modified;
}

bool FieldLink::hasRow() const
{
    return isBound() && m_table->isOpen() && !m_table->isEmpty();
}

bool FieldLink::canModify() const
{
    return isBound() && m_table->isOpen() && (m_table->isEditing() || m_table->autoEdit());
}

bool FieldLink::acceptKey(const QKeyEvent* event)
{
    if (!TextKeys::changesText(event))
        return true;
    if (isBound() && field().isNumber() && TextKeys::typesCharacter(event)) {
        const QString text = event->text();
        if (!std::all_of(text.cbegin(), text.cend(), data::LocaleFormats::isNumberCharacter))
            return false;
    }
    return beginEdit();
}

bool FieldLink::beginEdit()
{
    if (!canModify())
        return false;
    if (m_table->isEditing())
        return true;
    return support::ErrorBox::guard([this] { m_table->edit(); });
}

void FieldLink::markModified()
{
    m_modified = true;
    beginEdit();
}

bool FieldLink::restoreOnEscape(const QKeyEvent* event)
{
    if (event->key() != Qt::Key_Escape || event->modifiers() != Qt::NoModifier || !m_modified)
        return false;
    restore();
    m_control.selectAllText();
    return true;
}

void FieldLink::restore()
{
    load();
}

void FieldLink::refresh()
{
    if (!m_modified)
        load();
}

void FieldLink::commitOnFocusLoss(const QFocusEvent* event)
{
    if (event && (event->reason() == Qt::PopupFocusReason || event->reason() == Qt::ActiveWindowFocusReason))
        return;
    try {
        write();
    } catch (const std::exception& error) {
        // Leave the focus change alone; take the focus back once it is done.
        QWidget* widget = m_control.widget();
        const QString message = support::ErrorBox::messageOf(error);
        m_rejectionOnItsWay = true;
        QTimer::singleShot(0, widget, [this, widget, message] {
            m_rejectionOnItsWay = false;
            widget->setFocus(Qt::OtherFocusReason);
            m_control.selectAllText();
            support::ErrorBox::show(message);
        });
    }
}

void FieldLink::catchUpWhenShown()
{
    if (!m_showWhenInSight || !m_table || m_table->controlsDisabled())
        return;
    m_showWhenInSight = false;
    refresh();
}

void FieldLink::recordChanged()
{
    if (!m_table || m_table->controlsDisabled() || keepsPendingText())
        return;
    load();
}

void FieldLink::updateData()
{
    try {
        write();
    } catch (const std::exception& error) {
        m_control.widget()->setFocus(Qt::OtherFocusReason);
        m_control.selectAllText();
        if (m_rejectionOnItsWay)
            throw ReportedError(support::ErrorBox::messageOf(error));
        throw;
    }
}

void FieldLink::stateChanged()
{
    if (m_table && !m_table->isEditing())
        m_control.leaveEditing();
}

// The user's text survives changes to other columns of the row being
// edited; a change of this very column (or leaving the editing) replaces it.
bool FieldLink::keepsPendingText() const
{
    return m_modified && m_table->isEditing() && hasRow() && storedValue() == m_loadedValue;
}

// A blob is kept as its bytes: they are shared with the row, not copied,
// whereas turning a picture of megabytes into text would cost more on every
// row move than showing it.
QVariant FieldLink::storedValue() const
{
    if (!hasRow())
        return {};
    if (field().kind == data::FieldKind::Blob)
        return m_table->asBlob(m_fieldName);
    return m_table->asString(m_fieldName);
}

// A page the user cannot see on a window that is on screen (another tab of
// the card) need not lay out its text on every move: it catches up when it
// comes into sight. A window not yet shown keeps its controls current, so
// that what they hold can be read before it appears.
bool FieldLink::isOutOfSight() const
{
    const QWidget* widget = m_control.widget();
    return !widget->isVisible() && widget->window()->isVisible();
}

void FieldLink::load()
{
    m_modified = false;
    m_loadedValue = storedValue();
    m_showWhenInSight = isOutOfSight();
    if (!m_showWhenInSight)
        m_control.showStored();
}

void FieldLink::write()
{
    if (!m_modified || !isBound())
        return;
    m_control.writePending();
    m_modified = false;
}

} // namespace dbcontrols
