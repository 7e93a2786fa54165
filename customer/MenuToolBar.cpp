/*
 * Builds the main window's fixed toolbar and switches it between browsing and editing. The
 * constructor attaches the bar to the window and creates the buttons through addButton, in the
 * order they appear on the bar; the getters hand them out so that the window can connect their
 * clicks. showEditingState then enables or disables two of the buttons and shows or hides the last
 * two through the actions the constructor kept.
 */
#include "MenuToolBar.h"

#include "Icons.h"
#include "Look.h"

#include <QLayout>
#include <QMainWindow>
#include <QToolButton>

namespace customer {

MenuToolBar::MenuToolBar(QMainWindow* window) : QToolBar(window)
{
    setObjectName(QStringLiteral("ToolBar1"));
    setMovable(false);
    setFloatable(false);
    setFixedHeight(46);
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setIconSize(QSize(24, 24));
    setContextMenuPolicy(Qt::PreventContextMenu);
    setStyleSheet(QStringLiteral("QToolBar#ToolBar1 { border: 1px solid palette(mid); spacing: 0px; }"
                                 " QToolButton { padding: 0px; }"));
    window->addToolBar(Qt::TopToolBarArea, this);
    // The main window sizes its toolbar by the toolbar's contents: room
    // around the 39-pixel buttons makes it 46 high within its edges.
    layout()->setContentsMargins(0, 3, 0, 4);

    m_speedButton1 = addButton(QStringLiteral("SpeedButton1"), QStringLiteral("Yeni Ekle"), 97, Icons::addCustomer());
    m_speedButton5 = addButton(QStringLiteral("SpeedButton5"), QStringLiteral("Sil"), 64, Icons::deleteCustomer());
    m_speedButton2 = addButton(QStringLiteral("SpeedButton2"), QStringLiteral("Bul"), 64, Icons::findCustomer());
    m_speedButton6 =
        addButton(QStringLiteral("SpeedButton6"), QStringLiteral("Ayarlar"), 80, Icons::reminderSettings());
    auto* separator = new QWidget(this);
    separator->setFixedWidth(8);
    addWidget(separator);
    m_speedButton8 = addButton(QStringLiteral("SpeedButton8"), QStringLiteral("Kimin Doğum Günü?"), 112);
    m_speedButton3 = addButton(QStringLiteral("SpeedButton3"), QStringLiteral("Kaydet"), 56);
    m_speedButton4 = addButton(QStringLiteral("SpeedButton4"), QStringLiteral("Vazgeç"), 64);
    for (QToolButton* button : {m_speedButton3, m_speedButton4})
        button->setFont(Look::boldFont());
    // A widget on a toolbar is shown and hidden through its action.
    const QList<QAction*> all = actions();
    // Kaydet and Vazgeç must stay the last widgets added, because their actions are found by
    // position: seven buttons and the separator give eight actions, of which indexes 6 and 7 are
    // kept.
    m_editingActions = {all.at(all.size() - 2), all.last()};
}

QToolButton* MenuToolBar::speedButton1() const
{
    return m_speedButton1;
}
QToolButton* MenuToolBar::speedButton5() const
{
    return m_speedButton5;
}
QToolButton* MenuToolBar::speedButton2() const
{
    return m_speedButton2;
}
QToolButton* MenuToolBar::speedButton6() const
{
    return m_speedButton6;
}
QToolButton* MenuToolBar::speedButton8() const
{
    return m_speedButton8;
}
QToolButton* MenuToolBar::speedButton3() const
{
    return m_speedButton3;
}
QToolButton* MenuToolBar::speedButton4() const
{
    return m_speedButton4;
}

// Adding and searching can be started only while no row is edited, saving and cancelling only
// while one is. The constructor leaves Kaydet and Vazgeç visible, so the window calls this with
// false once at the end of its own construction.
void MenuToolBar::showEditingState(bool editing)
{
    m_speedButton1->setEnabled(!editing);
    m_speedButton2->setEnabled(!editing);
    for (QAction* action : m_editingActions)
        action->setVisible(editing);
}

QToolButton* MenuToolBar::addButton(const QString& objectName, const QString& caption, int width, const QIcon& icon)
{
    auto* button = new QToolButton(this);
    button->setObjectName(objectName);
    button->setFont(Look::font()); // the style sheet would give it the system font
    button->setText(caption);
    button->setIcon(icon);
    // A button made without an icon, such as Kaydet, lays out its text alone.
    button->setToolButtonStyle(icon.isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonTextBesideIcon);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus); // flat buttons never take the focus from a field
    button->setFixedSize(width, 39);
    addWidget(button);
    return button;
}

} // namespace customer
