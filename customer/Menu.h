#pragma once

#include <QDate>
#include <QIcon>
#include <QList>
#include <QMainWindow>

#include <array>
#include <functional>
#include <memory>

class QLabel;
class QMenu;
class QLineEdit;

namespace data {
class RowConflict;
class Table;
} // namespace data
namespace dbcontrols {
class DBEdit;
class DBGrid;
} // namespace dbcontrols

namespace customer {

class CardTabs;
class DailyBackup;
class DatePicker;
class MenuToolBar;
class PictureArea;
class TResim1;
class TAyarlar1;
class THatirlat1;
class TrayIcon;

// The main window: the name grid, the four-tab customer card, the toolbar
// with its editing state, the status bar and the tray icon. It owns both
// tables for the whole run.
class TMenu1 : public QMainWindow {
    Q_OBJECT
public:
    // Opens Veri.db and Ayar.db in `folder` (empty: the working directory),
    // or the tables on the server its Baglanti.ini names, logging in with
    // `password` when given; throws data::DatabaseError when they cannot be
    // opened (data::PasswordNeeded when the server asks for a password).
    explicit TMenu1(const QString& folder = {}, const QString& password = {}, QWidget* parent = nullptr);
    ~TMenu1() override;

    data::Table* Table1() const;
    data::Table* Table2() const;
    // The tab icons, index = tab position (the tray shows icon 0).
    const QList<QIcon>& ImageList1() const;
    // Where "today" comes from for date conversions.
    void setClock(std::function<QDate()> today);
    // The picture viewer "Göster" shows, created after the main window.
    void setPictureViewer(TResim1* resim1);
    // The reminder dialogs, created after the main window because they bind
    // to its tables.
    void setReminderDialogs(TAyarlar1* ayarlar1, THatirlat1* hatirlat1);
    // Shown, restored from the notification area or the task bar, and on top;
    // while a reminder is up, the reminder instead.
    void bringToFront();

signals:
    // The birthday scan has walked every customer (with its reminders
    // answered), at the first showing before the window is on screen, or on
    // "Kimin Doğum Günü?".
    void birthdaysScanned();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void createGrid();
    void createCard();
    void createPictureMenu();
    void createStatusBar();
    void createTrayIcon();
    void createSearchBox();
    void connectHandlers();

    // Handlers.
    void SpeedButton1Click();
    void SpeedButton3Click();
    void SpeedButton4Click();
    void SpeedButton5Click();
    void Table1AfterInsert();
    void Table1AfterPost();
    void DBGrid1KeyUp();
    void DBGrid1CellClick();
    void DBGrid1ColumnMoved();
    void DateTimePicker1DropDown();
    void DateTimePicker1Change(const QDate& date);
    void TrayIcon1DblClick();
    void TrayIcon1Vanished();
    void FormActivate();
    void Image1MouseDown(const QPoint& globalPos);
    void ResimEkle1Click();
    void ResimSil1Click();
    void Gster1Click();
    void SpeedButton2Click();
    void Edit1Change(const QString& text);
    void FormShow();
    void SpeedButton6Click();
    void SpeedButton8Click();

    void updateStatusBar();
    void refreshPictureArea();
    void showDeleteRefusal();
    void saveAsking();
    std::function<void()> answerSaveConflict(const data::RowConflict& conflict);
    void removeAsking();
    bool settleBeforeClose();

    data::Table* m_table1 = nullptr;
    data::Table* m_table2 = nullptr;
    QList<QIcon> m_imageList1;
    std::function<QDate()> m_today;

    MenuToolBar* m_toolBar1 = nullptr;

    dbcontrols::DBGrid* m_dbGrid1 = nullptr;
    CardTabs* m_pageControl1 = nullptr;
    dbcontrols::DBEdit* m_dbEdit6 = nullptr; // DogumGunu
    DatePicker* m_dateTimePicker1 = nullptr;
    PictureArea* m_pictureArea = nullptr; // right of the first tab
    QMenu* m_popupMenu1 = nullptr; // the picture menu
    TResim1* m_resim1 = nullptr;
    // The window last lost the activation to a modal dialog, whose closing
    // hands it back without counting as a return to the window.
    bool m_activationLostToModal = false;
    std::array<QLabel*, 6> m_statusPanels {};
    TrayIcon* m_trayIcon1 = nullptr;
    QLineEdit* m_edit1 = nullptr; // the search box
    TAyarlar1* m_ayarlar1 = nullptr;
    THatirlat1* m_hatirlat1 = nullptr;
    bool m_shown = false;
    // A member rather than a child: it is destroyed before the child tables,
    // so the copy is stopped and its read connection closed first, and the
    // tables' own closing folds the write-ahead log back into the files.
    std::unique_ptr<DailyBackup> m_dailyBackup;
};

} // namespace customer
