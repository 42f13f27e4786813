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
constexpr int kPanelWidths[4] = {100, 70, 70, 999};
constexpr char kPieColours[] = "$00E0E0FF,$00E0FFFF,$00E0FFE0,$00FFFFE0,$00FFE0E0,$00FFE0FF";
constexpr char kDefaultHost[] = "ftp.example.com";
constexpr int32_t kDefaultConnections = 4;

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
        std::move(Credentials), *PW, [this](const QString& text) { SetPanel(3, text); });
    setFixedSize(kClientWidth, menuBar()->sizeHint().height() + kClientHeight);
    move(193, 107);
    ButtonClose->setFocus();
}

// Settings are written as the variables are destroyed, in the order they were made; the
// saved password's store goes before the "PW" variable it refers to.
TFormMain::~TFormMain()
{
    if (ScanThread) {
        StopScan = true;
        AbortScan = true;
        ScanThread->wait();
    }
    SavedPassword.reset();
    RootList.reset();
    Units.reset();
    Host.reset();
    User.reset();
    Root.reset();
    BytesAllowed.reset();
    ClusterSize.reset();
    IncludeFolders.reset();
    SavePW.reset();
    PW.reset();
    Proxy.reset();
    ProxyPort.reset();
    Connections.reset();
    RecursiveListing.reset();
    StatListing.reset();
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
    PieChart->SetNumColours(6);
    PieChart->SetColours(kPieColours);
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
    for (int i = 0; i < 4; ++i) {
        StatusPanels[i] = new QLabel(statusBar());
        // Sunken panels keep the totals apart when one of them outgrows its width.
        StatusPanels[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        StatusPanels[i]->setContentsMargins(2, 0, 2, 0);
        // A minimum, not a fixed width: a long total widens its panel rather than being cut.
        if (i < 3) StatusPanels[i]->setMinimumWidth(kPanelWidths[i]);
        statusBar()->addWidget(StatusPanels[i], i == 3 ? 1 : 0);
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
    QAction* units[4];
    AddRadioItems(options->addMenu("&Units..."), {"Bytes", "KB", "MB", "File count"}, units,
                  &TFormMain::MenuUnitsClick);
    MenuUnitsBytes = units[0];
    MenuUnitsKB = units[1];
    MenuUnitsMB = units[2];
    MenuUnitsCount = units[3];
    OptionsAllowedSpace =
        options->addAction("&Allowed space...", this, &TFormMain::OptionsAllowedSpaceClick);
    AddRadioItems(options->addMenu("&Cluster size"),
                  {"&0", "&1024", "&2048", "&4096", "&8192", "1638&4", "&32768"}, ClusterSizeItems,
                  &TFormMain::ClusterSizeClick);
    OptionsIncludeFolderSpace = options->addAction("&Include folder space");
    OptionsIncludeFolderSpace->setCheckable(true);
    connect(OptionsIncludeFolderSpace, &QAction::triggered, this,
            &TFormMain::OptionsIncludeFolderSpaceClick);
    AddRadioItems(options->addMenu("Co&nnections"), {"&1", "&2", "&4", "&8"}, ConnectionsItems,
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

// One group of radio items; a click reports the item, and the handler sets the marks.
void TFormMain::AddRadioItems(QMenu* Menu, std::initializer_list<const char*> Captions,
                              QAction** Items, void (TFormMain::*Handler)(QAction*))
{
    auto* group = new QActionGroup(this);
    for (const char* caption : Captions) {
        QAction* item = Menu->addAction(caption);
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
    Units = std::make_unique<TRegistryInteger>("Units", kUnitKB);
    UpdateUnitsMenu();
    Host = std::make_unique<TRegistryString>("Host", kDefaultHost);
    User = std::make_unique<TRegistryString>("User", "first.last");
    Root = std::make_unique<TRegistryString>("Root", "/");
    BytesAllowed = std::make_unique<TRegistryInteger>("BytesAllowed", 0);
    ClusterSize = std::make_unique<TRegistryInteger>("ClusterSize", 0);
    UpdateClusterSizeMenu();
    IncludeFolders = std::make_unique<TRegistryBoolean>("IncludeFolders", false);
    UpdateIncludeFolderSpaceMenu();
    SavePW = std::make_unique<TRegistryBoolean>("SavePW", false);
    PW = std::make_unique<TRegistryString>("PW", "");
    Proxy = std::make_unique<TRegistryString>("Proxy", "");
    ProxyPort = std::make_unique<TRegistryInteger>("ProxyPort", 80);
    Connections = std::make_unique<TRegistryInteger>("Connections", kDefaultConnections);
    UpdateConnectionsMenu();
    RecursiveListing = std::make_unique<TRegistryBoolean>("RecursiveListing", true);
    UpdateRecursiveListingMenu();
    StatListing = std::make_unique<TRegistryBoolean>("StatListing", true);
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
    AbortScan = true;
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

void TFormMain::SetPanel(int Index, const QString& Text) { StatusPanels[Index]->setText(Text); }

QString ErrorBoxText(const QString& Message)
{
    if (!Message.isEmpty() && Message.back() > QChar('.')) return Message + '.';
    return Message;
}
