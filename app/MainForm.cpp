// TFormMain: creation, layout, menus, keys and closing. The scan commands are in MainScan.cpp,
// the folder view, options and navigation in MainView.cpp.
#include "MainForm.h"

#include "AboutForm.h"
#include "CredentialStore.h"
#include "FolderSummary.h"
#include "PieChart.h"
#include "VersInfo.h"

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QThread>
#include <QTimer>

namespace {

constexpr int kClientWidth = 553;
constexpr int kClientHeight = 349;
constexpr int kStatusBarHeight = 21;
// The least widths of the panels before the message panel, which takes the rest.
constexpr int kPanelWidths[TFormMain::kMessagePanel] = {100, 70, 70};

QPushButton* MakeButton(QWidget* parent, const QString& caption, QRect geometry)
{
    auto* button = new QPushButton(caption, parent);
    button->setGeometry(geometry);
    button->setAutoDefault(false);
    return button;
}

} // namespace

TFormMain::TFormMain(std::unique_ptr<TCredentialStore> Credentials, const TVersionInfoResource& VI)
{
    setWindowTitle("Keldor's Orvanta");
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    CreateControls();
    CreateMenus();
    FormCreate(VI);
    SavedPassword = std::make_unique<TSavedPassword>(
        std::move(Credentials), Settings->PW,
        [this](const QString& text) { SetPanel(kMessagePanel, text); });
    setFixedSize(kClientWidth, menuBar()->sizeHint().height() + kClientHeight);
    move(193, 107);
    ButtonClose->setFocus();
}

// Settings are written as the variables are destroyed, after the tree; the saved password's
// store goes before the "PW" variable it refers to.
TFormMain::~TFormMain()
{
    if (ScanThread) {
        StopScan = true;
        ScanThread->wait();
    }
    SavedPassword.reset();
    RootList.reset();
    Settings.reset();
}

void TFormMain::CreateControls()
{
    auto* client = new QWidget(this);
    client->setFixedSize(kClientWidth, kClientHeight - kStatusBarHeight);
    setCentralWidget(client);

    ListBoxFiles = new QListWidget(client);
    ListBoxFiles->setGeometry(352, 0, 193, 273);
    ListBoxFiles->setUniformItemSizes(true);
    connect(ListBoxFiles, &QListWidget::itemClicked, this, [this] { ListBoxFilesClick(); });
    connect(ListBoxFiles, &QListWidget::itemDoubleClicked, this,
            [this] { ListBoxFilesDblClick(); });

    PieChart = new TPieChart(client);
    PieChart->setGeometry(8, 0, 321, 313);
    PieChart->SetNumColours(kDefaultNumColours);
    PieChart->SetColours(kStandardColoursText);
    PieChart->SetListBox(ListBoxFiles);
    PieChart->OnDblClick = [this](QObject*) { PieChartDblClick(); };

    ButtonCancel = MakeButton(client, "Cancel", {312, 296, 73, 25});
    connect(ButtonCancel, &QPushButton::clicked, this, &TFormMain::ButtonCancelClick);
    BitBtnUp = MakeButton(client, "Up", {400, 296, 65, 25});
    BitBtnUp->setIcon(style()->standardIcon(QStyle::SP_FileDialogToParent));
    BitBtnUp->setIconSize({16, 16});
    BitBtnUp->setEnabled(false);
    connect(BitBtnUp, &QPushButton::clicked, this, &TFormMain::BitBtnUpClick);
    ButtonClose = MakeButton(client, "Close", {480, 296, 65, 25});
    ButtonClose->setDefault(true);
    connect(ButtonClose, &QPushButton::clicked, this, &TFormMain::ButtonCloseClick);
    setTabOrder(ListBoxFiles, ButtonClose);
    setTabOrder(ButtonClose, BitBtnUp);
    setTabOrder(BitBtnUp, ButtonCancel);

    statusBar()->setFixedHeight(kStatusBarHeight);
    statusBar()->setSizeGripEnabled(false);
    for (int i = 0; i < kStatusPanelCount; ++i) {
        StatusPanels[i] = new QLabel(statusBar());
        // Sunken panels keep the totals apart when one of them outgrows its width.
        StatusPanels[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        StatusPanels[i]->setContentsMargins(2, 0, 2, 0);
        // A minimum, not a fixed width: a long total widens its panel rather than being cut.
        if (i < kMessagePanel) StatusPanels[i]->setMinimumWidth(kPanelWidths[i]);
        statusBar()->addWidget(StatusPanels[i], i == kMessagePanel ? 1 : 0);
    }

    TimerRun = new QTimer(this);
    TimerRun->setSingleShot(true);
    TimerRun->setInterval(1);
    connect(TimerRun, &QTimer::timeout, this, &TFormMain::MenuFileOpenClick);
}

void TFormMain::CreateMenus()
{
    QMenu* file = menuBar()->addMenu("&File");
    MenuFileOpen = file->addAction("&Open...", this, &TFormMain::MenuFileOpenClick);
    file->addSeparator();
    Exit1 = file->addAction("E&xit", this, &TFormMain::ButtonCloseClick);

    QMenu* options = menuBar()->addMenu("&Options");
    QAction* units[std::size(kUnitChoices)];
    AddRadioItems(options->addMenu("&Units..."), kUnitChoices, units, &TFormMain::MenuUnitsClick);
    MenuUnitsBytes = units[kUnitBytes];
    MenuUnitsKB = units[kUnitKB];
    MenuUnitsMB = units[kUnitMB];
    MenuUnitsCount = units[kUnitFileCount];
    OptionsAllowedSpace =
        options->addAction("&Allowed space...", this, &TFormMain::OptionsAllowedSpaceClick);
    AddRadioItems(options->addMenu("&Cluster size"), kClusterSizeChoices, ClusterSizeItems,
                  &TFormMain::ClusterSizeClick);
    OptionsIncludeFolderSpace = options->addAction("&Include folder space");
    OptionsIncludeFolderSpace->setCheckable(true);
    connect(OptionsIncludeFolderSpace, &QAction::triggered, this,
            &TFormMain::OptionsIncludeFolderSpaceClick);
    AddRadioItems(options->addMenu("Co&nnections"), kConnectionChoices, ConnectionsItems,
                  &TFormMain::ConnectionsClick);
    OptionsRecursiveListing = options->addAction("&Recursive listing");
    OptionsRecursiveListing->setCheckable(true);
    connect(OptionsRecursiveListing, &QAction::triggered, this,
            &TFormMain::OptionsRecursiveListingClick);
    OptionsStatListing = options->addAction("List on the &control connection (STAT)");
    OptionsStatListing->setCheckable(true);
    connect(OptionsStatListing, &QAction::triggered, this, &TFormMain::OptionsStatListingClick);

    QMenu* view = menuBar()->addMenu("&View");
    MenuViewRefresh = view->addAction("&Refresh", this, &TFormMain::MenuViewRefreshClick);
    MenuViewRefresh->setShortcut(Qt::Key_F5);

    QMenu* help = menuBar()->addMenu("&Help");
    MenuHelpAbout = help->addAction("&About...", this, &TFormMain::MenuHelpAboutClick);
}

// One group of radio items, one per choice, into Items; a click reports the item, and the
// handler sets the marks.
void TFormMain::AddRadioItems(QMenu* Menu, std::span<const TOptionChoice> Choices, QAction** Items,
                              void (TFormMain::*Handler)(QAction*))
{
    auto* group = new QActionGroup(this);
    for (const TOptionChoice& choice : Choices) {
        QAction* item = Menu->addAction(choice.Caption);
        item->setCheckable(true);
        group->addAction(item);
        connect(item, &QAction::triggered, this, [this, item, Handler] { (this->*Handler)(item); });
        *Items++ = item;
    }
}

void TFormMain::FormCreate(const TVersionInfoResource& VI)
{
    RootList = std::make_unique<TFolderList>(nullptr, ".");
    // The application title names the error boxes; it is not appended to the window titles.
    QApplication::setApplicationName("Orvanta");
    Settings = std::make_unique<TMainSettings>();
    UpdateUnitsMenu();
    UpdateClusterSizeMenu();
    UpdateIncludeFolderSpaceMenu();
    UpdateConnectionsMenu();
    UpdateRecursiveListingMenu();
    UpdateStatListingMenu();
    TitlePrefix = "Keldor's Orvanta - ";
    setWindowTitle(TitlePrefix + VI.FileVersion());
}

// Each programmatic showing opens the site details once the window is on screen.
void TFormMain::showEvent(QShowEvent* Event)
{
    QMainWindow::showEvent(Event);
    if (!Event->spontaneous()) TimerRun->start();
}

// Closing during a scan stops the scan, cutting a listing under way short, and closes when
// the worker has returned.
void TFormMain::closeEvent(QCloseEvent* Event)
{
    if (!Scanning()) {
        Event->accept();
        return;
    }
    StopScan = true;
    CloseAfterScan = true;
    Event->ignore();
}

// Enter presses the focused button, or Close, the window's default button.
void TFormMain::keyPressEvent(QKeyEvent* Event)
{
    if (Event->key() != Qt::Key_Return && Event->key() != Qt::Key_Enter) {
        QMainWindow::keyPressEvent(Event);
        return;
    }
    auto* focused = qobject_cast<QPushButton*>(focusWidget());
    (focused && focused->isEnabled() ? focused : ButtonClose)->click();
}

void TFormMain::ButtonCloseClick() { close(); }

void TFormMain::MenuHelpAboutClick() { AboutBox->exec(); }

void TFormMain::SetPanel(TStatusPanel Panel, const QString& Text)
{
    StatusPanels[Panel]->setText(Text);
}

QString ErrorBoxText(const QString& Message)
{
    if (!Message.isEmpty() && Message.back() > QChar('.')) return Message + '.';
    return Message;
}
