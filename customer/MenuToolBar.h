#pragma once

#include <QToolBar>

#include <array>

class QMainWindow;
class QToolButton;

namespace customer {

// The main window's toolbar, ToolBar1: flat buttons with a caption, "Kaydet"
// and "Vazgeç" shown only while a card is being edited.
class MenuToolBar : public QToolBar {
    Q_OBJECT
public:
    // Puts itself at the top of `window`.
    explicit MenuToolBar(QMainWindow* window);

    QToolButton* speedButton1() const; // "Yeni Ekle"
    QToolButton* speedButton5() const; // "Sil"
    QToolButton* speedButton2() const; // "Bul"
    QToolButton* speedButton6() const; // "Ayarlar"
    QToolButton* speedButton8() const; // "Kimin Doğum Günü?"
    QToolButton* speedButton3() const; // "Kaydet"
    QToolButton* speedButton4() const; // "Vazgeç"

    // "Yeni Ekle" and "Bul" while browsing, "Kaydet" and "Vazgeç" while editing.
    void showEditingState(bool editing);

private:
    QToolButton* addButton(const QString& objectName, const QString& caption, int width, const QIcon& icon = {});

    QToolButton* m_speedButton1;
    QToolButton* m_speedButton5;
    QToolButton* m_speedButton2;
    QToolButton* m_speedButton6;
    QToolButton* m_speedButton8;
    QToolButton* m_speedButton3;
    QToolButton* m_speedButton4;
    std::array<QAction*, 2> m_editingActions {}; // of "Kaydet" and "Vazgeç"
};

} // namespace customer
