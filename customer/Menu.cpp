#include "Menu.h"

#include "Birthday.h"
#include "Briloayar.h"
#include "CardTabs.h"
#include "ConflictQuestions.h"
#include "DBEdit.h"
#include "DBGrid.h"
#include "DBImage.h"
#include "DailyBackup.h"
#include "DatePicker.h"
#include "Dialogs.h"
#include "ErrorBox.h"
#include "FramedPlacement.h"
#include "GeneralTab.h"
#include "Hatirlat.h"
#include "Icons.h"
#include "LocaleFormats.h"
#include "Look.h"
#include "MenuToolBar.h"
#include "OpenPictureDialog.h"
#include "PictureArea.h"
#include "PictureFile.h"
#include "PrefixSearch.h"
#include "Resim.h"
#include "RowConflict.h"
#include "Store.h"
#include "TrayIcon.h"
#include "WaitCursor.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>

#include <chrono>
#include <optional>
#include <utility>

namespace customer {

namespace {

constexpr QSize OuterSize(670, 474);

// How long after start-up the day's copy begins.
constexpr std::chrono::milliseconds backupDelay {2000};

} // namespace

TMenu1::TMenu1(const QString& folder, const QString& password, QWidget* parent)
    : QMainWindow(parent)
    , m_imageList1(Icons::tabIcons())
    , m_today([] { return QDate::currentDate(); })
{
    const Store::Sources sources = Store::sourcesIn(folder, password);
    m_table1 = Store::createTable1(this, sources.veri);
    m_table2 = Store::createTable2(this, sources.ayar);
    // The window comes up on the customers read first (the last ones once
    // the start-up scan has run); the rest of the list follows while it is
    // already in use.
    m_table1->setListReadBeside(true);
    Store::openTables(*m_table1, *m_table2);
    // The day's copy of both tables, taken beside the window once it is up
    // (and the clock may have been set), so the copy's reads do not compete
    // with the start-up's; a failure is shown once. Tables on a server are
    // copied as a snapshot into the same files.
    m_dailyBackup = std::make_unique<DailyBackup>(folder, password, this);
    connect(m_dailyBackup.get(), &DailyBackup::failed, this,
            [](const QString& message) { support::ErrorBox::show(message); });
    QTimer::singleShot(backupDelay, m_dailyBackup.get(), [this] { m_dailyBackup->start(m_today()); });

    setObjectName(QStringLiteral("Menu1"));
    setWindowTitle(QStringLiteral("BriloPro 1.1"));
    setWindowIcon(m_imageList1.at(0));
    setFont(Look::font());
    // Until the window manager frames it, the whole outer size for the client area.
    resize(OuterSize);
    FramedPlacement::centreWhenShown(*this, OuterSize);

    m_toolBar1 = new MenuToolBar(this);
    auto* central = new QWidget(this);
    auto* layout = new QHBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    createGrid();
    createCard();
    layout->addWidget(m_dbGrid1);
    layout->addWidget(m_pageControl1, 1);
    setCentralWidget(central);
    createStatusBar();
    createTrayIcon();
    createSearchBox();
    connectHandlers();
    Table1AfterPost();
    m_dbGrid1->setFocus();
}

TMenu1::~TMenu1() = default;

data::Table* TMenu1::Table1() const
{
    return m_table1;
}
data::Table* TMenu1::Table2() const
{
    return m_table2;
}
const QList<QIcon>& TMenu1::ImageList1() const
{
    return m_imageList1;
}
void TMenu1::setClock(std::function<QDate()> today)
{
    m_today = std::move(today);
}
void TMenu1::setPictureViewer(TResim1* resim1)
{
    m_resim1 = resim1;
}

void TMenu1::setReminderDialogs(TAyarlar1* ayarlar1, THatirlat1* hatirlat1)
{
    m_ayarlar1 = ayarlar1;
    m_hatirlat1 = hatirlat1;
}

// ---------------------------------------------------------------- layout

void TMenu1::createGrid()
{
    m_dbGrid1 = new dbcontrols::DBGrid(this);
    m_dbGrid1->setObjectName(QStringLiteral("DBGrid1"));
    m_dbGrid1->bind(m_table1, VeriColumn::Isim, QStringLiteral("Isim"));
    m_dbGrid1->setFixedWidth(169);
    m_dbGrid1->setColumnWidth(0, 137);
    m_dbGrid1->verticalHeader()->setFixedWidth(12);
    m_dbGrid1->verticalHeader()->setDefaultSectionSize(17);
    m_dbGrid1->horizontalHeader()->setFixedHeight(19);
}

void TMenu1::createCard()
{
    m_pageControl1 = new CardTabs(m_table1, m_imageList1, this);
    const GeneralTab* general = m_pageControl1->generalTab();
    m_dbEdit6 = general->birthdayEdit();
    m_dateTimePicker1 = general->datePicker();
    m_pictureArea = general->pictureArea();
    createPictureMenu();
}

// The picture menu opens from the bare placeholder on any press, and from
// the picture control on a right click.
void TMenu1::createPictureMenu()
{
    m_popupMenu1 = new QMenu(this);
    m_popupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    const auto addItem = [this](const QString& objectName, const QString& caption, void (TMenu1::*handler)()) {
        QAction* item = m_popupMenu1->addAction(caption);
        item->setObjectName(objectName);
        connect(item, &QAction::triggered, this,
                [this, handler] { support::ErrorBox::guard([&] { (this->*handler)(); }); });
    };
    addItem(QStringLiteral("ResimEkle1"), QStringLiteral("Resim Ekle"), &TMenu1::ResimEkle1Click);
    addItem(QStringLiteral("ResimSil1"), QStringLiteral("Resim Sil"), &TMenu1::ResimSil1Click);
    addItem(QStringLiteral("Gster1"), QStringLiteral("Göster"), &TMenu1::Gster1Click);
    m_pictureArea->dbImage()->setPopupMenu(m_popupMenu1);
    connect(m_pictureArea, &PictureArea::placeholderPressed, this, &TMenu1::Image1MouseDown);
}

void TMenu1::createStatusBar()
{
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar1"));
    bar->setFixedHeight(19);
    bar->setStyleSheet(QStringLiteral("QStatusBar::item { border: none; }"));
    for (size_t i = 0; i < m_statusPanels.size(); ++i) {
        auto* panel = new QLabel(bar);
        panel->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        // Of a fixed size, a panel whose number changes on every move does
        // not make the status bar lay out its panels again.
        panel->setFixedSize(50, 14);
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        bar->addWidget(panel);
        m_statusPanels[i] = panel;
    }
    m_statusPanels[0]->setText(QStringLiteral("Kayıt"));
    m_statusPanels[0]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_statusPanels[0]->setFrameStyle(QFrame::NoFrame);
    m_statusPanels[3]->setText(QStringLiteral(" "));
    m_statusPanels[3]->setAlignment(Qt::AlignCenter);
    m_statusPanels[3]->setFrameStyle(QFrame::NoFrame);
    // What the customers' table has to say (a server that stopped announcing
    // other counters' changes, a column it was given) stays beside the panels.
    auto* notice = new QLabel(bar);
    notice->setObjectName(QStringLiteral("StatusNotice"));
    bar->addWidget(notice, 1);
    const auto showNotice = [this, notice] {
        notice->setText(m_table1->notice());
        notice->setToolTip(m_table1->notice());
    };
    showNotice();
    connect(m_table1, &data::Table::noticeChanged, notice, showNotice);
}

// On X11 a notification area may come after the program and go and come
// back while it runs, and the icon follows it; elsewhere only one there at
// start is used.
void TMenu1::createTrayIcon()
{
    if (QSystemTrayIcon::isSystemTrayAvailable() || QGuiApplication::platformName() == u"xcb")
        m_trayIcon1 = new TrayIcon(m_imageList1.at(0), this);
}

void TMenu1::connectHandlers()
{
    const auto on = [this](QToolButton* button, void (TMenu1::*handler)()) {
        connect(button, &QToolButton::clicked, this,
                [this, handler] { support::ErrorBox::guard([&] { (this->*handler)(); }); });
    };
    on(m_toolBar1->speedButton1(), &TMenu1::SpeedButton1Click);
    on(m_toolBar1->speedButton3(), &TMenu1::SpeedButton3Click);
    on(m_toolBar1->speedButton4(), &TMenu1::SpeedButton4Click);
    on(m_toolBar1->speedButton5(), &TMenu1::SpeedButton5Click);
    on(m_toolBar1->speedButton2(), &TMenu1::SpeedButton2Click);
    on(m_toolBar1->speedButton6(), &TMenu1::SpeedButton6Click);
    on(m_toolBar1->speedButton8(), &TMenu1::SpeedButton8Click);
    connect(m_edit1, &QLineEdit::textChanged, this,
            [this](const QString& text) { support::ErrorBox::guard([&] { Edit1Change(text); }); });

    connect(m_table1, &data::Table::afterInsert, this, &TMenu1::Table1AfterInsert);
    connect(m_table1, &data::Table::afterEdit, this, &TMenu1::Table1AfterInsert);
    connect(m_table1, &data::Table::afterPost, this, &TMenu1::Table1AfterPost);
    connect(m_table1, &data::Table::afterCancel, this, &TMenu1::Table1AfterPost);
    connect(m_table1, &data::Table::afterDelete, this, &TMenu1::Table1AfterPost);
    // Whatever made another customer current (a search, a delete, the
    // birthday scan) or changed this one's picture, the area shows it.
    connect(m_table1, &data::Table::currentChanged, this, &TMenu1::refreshPictureArea);
    // Counts shown while the list was still being read are made whole.
    connect(m_table1, &data::Table::listCompleted, this, [this] {
        if (!m_statusPanels[2]->text().isEmpty())
            updateStatusBar();
    });

    connect(m_dbGrid1, &dbcontrols::DBGrid::keyUp, this, &TMenu1::DBGrid1KeyUp);
    connect(m_dbGrid1, &QAbstractItemView::clicked, this, &TMenu1::DBGrid1CellClick);
    connect(m_dbGrid1->horizontalHeader(), &QHeaderView::sectionMoved, this, &TMenu1::DBGrid1ColumnMoved);

    connect(m_dateTimePicker1, &DatePicker::droppedDown, this, &TMenu1::DateTimePicker1DropDown);
    connect(m_dateTimePicker1, &DatePicker::changed, this,
            [this](const QDate& date) { support::ErrorBox::guard([&] { DateTimePicker1Change(date); }); });
    if (m_trayIcon1) {
        connect(m_trayIcon1, &TrayIcon::doubleClicked, this, &TMenu1::TrayIcon1DblClick);
        connect(m_trayIcon1, &TrayIcon::vanished, this, &TMenu1::TrayIcon1Vanished);
    }
}

// The search box lies over the top of the name grid, hidden until "Bul".
void TMenu1::createSearchBox()
{
    m_edit1 = new QLineEdit(this);
    m_edit1->setObjectName(QStringLiteral("Edit1"));
    // Laid over the grid's title row, leaving the first name visible.
    m_edit1->setGeometry(13, 47, 137, m_dbGrid1->horizontalHeader()->height());
    Look::setBase(m_edit1, QColor(255, 206, 254));
    m_edit1->hide();
}

// ---------------------------------------------------------------- handlers

void TMenu1::SpeedButton1Click()
{
    m_table1->append();
}

void TMenu1::SpeedButton3Click()
{
    saveAsking();
    m_table1->flush();
}

// A save that meets a change made elsewhere asks what to do and does it; a
// save over the other's change that meets yet another one asks again.
void TMenu1::saveAsking()
{
    std::function<void()> save = [this] { m_table1->post(); };
    while (save) {
        try {
            save();
            return;
        } catch (const data::RowConflict& conflict) {
            save = answerSaveConflict(conflict);
        }
    }
}

// The next save to try, or none.
std::function<void()> TMenu1::answerSaveConflict(const data::RowConflict& conflict)
{
    const bool deleted = conflict.kind() == data::RowConflict::Kind::DeletedElsewhere;
    switch (ConflictQuestions::askSave(conflict, m_table1->asString(VeriColumn::Isim), this)) {
    case ConflictQuestions::SaveAnswer::Mine:
        if (deleted)
            return [this] { m_table1->postAsNew(); };
        return [this] { m_table1->postOver(); };
    case ConflictQuestions::SaveAnswer::Stored:
        if (deleted)
            m_table1->dropGone();
        else
            m_table1->cancelToStored();
        break;
    case ConflictQuestions::SaveAnswer::Back: break;
    }
    return {};
}

void TMenu1::SpeedButton4Click()
{
    m_table1->cancel();
}

void TMenu1::SpeedButton5Click()
{
    support::MessageRequest question;
    question.caption = QStringLiteral("Mesaj");
    question.text = QStringLiteral("Bu Kayıt Silinecek Eminmisiniz?");
    question.buttons = QMessageBox::Yes | QMessageBox::No;
    question.defaultButton = QMessageBox::Yes;
    if (support::Dialogs::ask(question, this) != QMessageBox::Yes)
        return;
    if (m_table1->recordCount() > 0)
        removeAsking();
    else
        showDeleteRefusal();
}

// A customer changed elsewhere since the card showed it is deleted only when
// the user says so again; one deleted elsewhere just leaves the list.
void TMenu1::removeAsking()
{
    try {
        m_table1->remove();
    } catch (const data::RowConflict& conflict) {
        if (ConflictQuestions::askDelete(conflict, m_table1->asString(VeriColumn::Isim), this))
            m_table1->removeAnyway();
    }
}

void TMenu1::showDeleteRefusal()
{
    support::MessageRequest message;
    message.caption = QCoreApplication::applicationName();
    message.text =
        QStringLiteral("Silinecek Kayıt Buluamadı!\rOlmayan Kayıt nasıl silinir söylermisiniz!\rEhüehüehü  :->");
    support::Dialogs::ask(message); // no parent: centred on the screen
}

// EditingState: the toolbar's buttons follow the table's state.
void TMenu1::Table1AfterInsert()
{
    m_toolBar1->showEditingState(true);
}

void TMenu1::Table1AfterPost()
{
    m_toolBar1->showEditingState(false);
}

void TMenu1::DBGrid1KeyUp()
{
    refreshPictureArea();
    updateStatusBar();
}

void TMenu1::DBGrid1CellClick()
{
    refreshPictureArea();
    updateStatusBar();
}

void TMenu1::DBGrid1ColumnMoved()
{
    updateStatusBar();
}

void TMenu1::updateStatusBar()
{
    m_statusPanels[1]->setText(QString::number(m_table1->recNo()));
    m_statusPanels[2]->setText(QString::number(m_table1->recordCount()));
}

// A birthday not yet written is no wrong date: the calendar opens where it
// was, the way a new card's birthday is normally entered.
void TMenu1::DateTimePicker1DropDown()
{
    // The masked text as shown, blank positions as spaces.
    const QString text = m_dbEdit6->storableText();
    if (text.isEmpty())
        return;
    support::ErrorBox::guard([&] { m_dateTimePicker1->setDate(data::LocaleFormats::parseShortDate(text, m_today())); });
}

void TMenu1::DateTimePicker1Change(const QDate& date)
{
    m_table1->edit();
    m_table1->setAsString(VeriColumn::DogumGunu, data::LocaleFormats::shortDate(date));
}

// Showing the box leaves the focus where it is; hiding it keeps its text
// and the filter.
void TMenu1::SpeedButton2Click()
{
    m_edit1->setVisible(!m_edit1->isVisible());
    if (m_edit1->isVisible())
        m_edit1->raise();
}

// The names that begin with the typed text, matched by the table in memory,
// never as SQL. A search typed while the list is still coming waits for it.
void TMenu1::Edit1Change(const QString& text)
{
    std::optional<support::WaitCursor> waiting;
    if (!m_table1->listComplete())
        waiting.emplace();
    data::PrefixSearch::apply(*m_table1, VeriColumn::Isim, text);
}

// The birthday scan, at the first showing before the window is on screen,
// and on "Kimin Doğum Günü?". An error of the scan is shown, and the window
// still shows.
void TMenu1::FormShow()
{
    support::ErrorBox::guard([this] {
        scanBirthdays(*m_table1, *m_table2, m_today(), [this](const BirthdayReminder& reminder) {
            if (m_hatirlat1)
                m_hatirlat1->remind(reminder);
        });
    });
    emit birthdaysScanned();
}

void TMenu1::SpeedButton6Click()
{
    if (m_ayarlar1)
        m_ayarlar1->exec();
}

void TMenu1::SpeedButton8Click()
{
    FormShow();
}

void TMenu1::TrayIcon1DblClick()
{
    bringToFront();
}

// While a reminder is up (at start-up, before the window is on screen) it is
// the one brought to the front: the window waits for it to be answered.
void TMenu1::bringToFront()
{
    if (m_hatirlat1 && m_hatirlat1->isVisible()) {
        m_hatirlat1->raise();
        m_hatirlat1->activateWindow();
        return;
    }
    showNormal();
    raise();
    activateWindow();
}

// A program kept only in the notification area would be out of reach: it
// goes back among the minimised windows.
void TMenu1::TrayIcon1Vanished()
{
    if (isHidden() && isMinimized())
        showMinimized();
}

// ---------------------------------------------------------------- picture

// The picture control covers the placeholder exactly when the customer has
// a picture.
void TMenu1::refreshPictureArea()
{
    m_pictureArea->refresh(m_table1->blobSize(VeriColumn::Resim));
}

void TMenu1::FormActivate()
{
    refreshPictureArea();
}

// At the pointer itself.
void TMenu1::Image1MouseDown(const QPoint& globalPos)
{
    m_popupMenu1->popup(globalPos);
}

// A photo goes in fitted to the picture area as a bitmap, made before the
// row is touched, so that one refused changes nothing. The other kinds go
// into the column unchanged; one that is not a bitmap is kept all the same,
// and the picture control shows it cannot decode it.
void TMenu1::ResimEkle1Click()
{
    OpenPictureDialog openPictureDialog1(this);
    const QString fileName = support::Dialogs::openFileName(openPictureDialog1);
    if (fileName.isEmpty())
        return;
    if (data::PictureFile::isPhoto(fileName)) {
        const QByteArray photo = data::PictureFile::photoColumn(fileName, PictureArea::AreaSize);
        m_table1->edit();
        m_table1->setBlob(VeriColumn::Resim, photo);
    } else {
        m_table1->edit();
        m_table1->loadBlobFromFile(VeriColumn::Resim, fileName);
    }
    m_pictureArea->dbImage()->show();
}

void TMenu1::ResimSil1Click()
{
    m_table1->edit();
    m_table1->clearBlob(VeriColumn::Resim);
    m_pictureArea->dbImage()->hide();
}

// The viewer gets a copy of the picture shown, and is not modal.
void TMenu1::Gster1Click()
{
    if (m_resim1)
        m_resim1->showPicture(m_pictureArea->dbImage()->picture());
}

// ---------------------------------------------------------------- window

void TMenu1::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    // With the tray icon shown, a minimised program is reached only through
    // it; without a notification area it minimises as any window does.
    if (event->type() == QEvent::WindowStateChange && isMinimized() && m_trayIcon1 && m_trayIcon1->isShown())
        QTimer::singleShot(0, this, &QWidget::hide);
}

// The first showing runs the birthday scan before the window is on screen:
// its reminders come, and are answered, before the window appears.
void TMenu1::showEvent(QShowEvent* event)
{
    if (!event->spontaneous() && !std::exchange(m_shown, true))
        FormShow();
    QMainWindow::showEvent(event);
}

// FormActivate: the window becomes the active one, at start-up and on
// coming back from the viewer or another program; not when a modal dialog
// closes and hands the activation back.
bool TMenu1::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate) {
        if (!m_activationLostToModal)
            support::ErrorBox::guard([this] { FormActivate(); });
        m_activationLostToModal = false;
    } else if (event->type() == QEvent::WindowDeactivate) {
        // By now the modal dialog taking the activation is already in place.
        m_activationLostToModal = QApplication::activeModalWidget() != nullptr;
    }
    return QMainWindow::event(event);
}

void TMenu1::closeEvent(QCloseEvent* event)
{
    if (settleBeforeClose())
        event->accept();
    else
        event->ignore();
}

// A customer being edited is saved or dropped as the user says; false keeps
// the window open (İptal, or a save that failed). A row nothing was typed
// into (after "Yeni Ekle", say) is dropped without a question.
bool TMenu1::settleBeforeClose()
{
    if (!m_table1->isEditing())
        return true;
    // Text typed into the focused field counts as a change only once written.
    if (!support::ErrorBox::guard([this] { m_table1->updateRecord(); }))
        return false;
    if (!m_table1->modified()) {
        m_table1->cancel();
        return true;
    }
    support::MessageRequest question;
    question.icon = QMessageBox::Question;
    question.caption = QCoreApplication::applicationName();
    question.text = QStringLiteral("Değişiklikler kaydedilsin mi?");
    question.buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    question.defaultButton = QMessageBox::Yes;
    question.buttonTexts = {{QMessageBox::Yes, QStringLiteral("Evet")},
                            {QMessageBox::No, QStringLiteral("Hayır")},
                            {QMessageBox::Cancel, QStringLiteral("İptal")}};
    switch (support::Dialogs::ask(question, this)) {
    // A save that went back to editing from its question keeps the window.
    case QMessageBox::Yes: return support::ErrorBox::guard([this] { SpeedButton3Click(); }) && !m_table1->isEditing();
    case QMessageBox::No: m_table1->cancel(); return true;
    default: return false;
    }
}

} // namespace customer
