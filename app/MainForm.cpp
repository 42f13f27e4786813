// TFormMain: creation, layout, menus, keys and closing. The scan commands are in MainScan.cpp,
// the folder view, options and navigation in MainView.cpp.
#include "MainForm.h"

#include "AboutForm.h"
#include "CompareForm.h"
#include "CredentialStore.h"
#include "ElidedLabel.h"
#include "ExcludeForm.h"
#include "FolderSummary.h"
#include "HistoryForm.h"
#include "NameOrder.h"
#include "NameText.h"
#include "NoticeBar.h"
#include "PathBar.h"
#include "PieChart.h"
#include "QuotaBar.h"
#include "ScanMeter.h"
#include "ShownText.h"
#include "SiteError.h"
#include "SpaceTablesForm.h"
#include "TreeChart.h"
#include "TrustedPeers.h"
#include "VersInfo.h"

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QListView>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>

#include <algorithm>

namespace {

// The inside of the window at its first start, and the least it may shrink to.
constexpr int kClientWidth = 553;
constexpr int kClientHeight = 349;
constexpr int kStatusBarHeight = 21;
constexpr QPoint kFirstPlace(193, 107);
// The least widths of the totals panels; a longer total widens its panel.
constexpr int kPanelWidths[TFormMain::kMessagePanel] = {100, 70, 70};

// The controls' places, in pixels: the chart at the left edge from the top, the list kGap to
// its right up to the right margin, the buttons in a row under the list from the right.
constexpr int kMargin = 8;
constexpr int kGap = 23;
constexpr int kChartBottomMargin = 15;
constexpr int kLeastListWidth = 193;
constexpr int kLeastChartWidth = 100;
constexpr int kButtonHeight = 25;
constexpr int kButtonRowFromBottom = 32;
constexpr int kButtonSpacing = 15;
constexpr int kCloseWidth = 65;
constexpr int kUpWidth = 65;
constexpr int kCancelWidth = 73;
// Between the notice bar and the chart.
constexpr int kNoticeGap = 4;

QPushButton* MakeButton(QWidget* parent, const QString& caption, int width)
{
    auto* button = new QPushButton(caption, parent);
    button->resize(width, kButtonHeight);
    button->setAutoDefault(false);
    return button;
}

} // namespace

TFormMain::TFormMain(std::unique_ptr<TCredentialStore> Credentials, const TVersionInfoResource& VI)
    : Scanner(std::make_unique<TScanController>())
{
    // Folders list their entries as the user's language sorts names.
    SetNameOrder(&SortNamesForPeople);
    setWindowTitle(tr("Keldor's Orvanta"));
    connect(Scanner.get(), &TScanController::Progress, this, &TFormMain::ShowScanProgress);
    connect(Scanner.get(), &TScanController::Notice, this, &TFormMain::ShowScanNotice);
    connect(Scanner.get(), &TScanController::Finished, this, &TFormMain::ScanFinished);
    connect(Scanner.get(), &TScanController::TrustRefused, this, &TFormMain::ScanRefusedTrust);
    CreateControls();
    CreateMenus();
    CreateKeys();
    FormCreate(VI);
    // A lasting notice: shown in the status bar for the rest of the run, where neither the
    // site dialog in front of the window nor the scan's progress texts can hide it.
    SavedPassword =
        std::make_unique<TSavedPassword>(std::move(Credentials), [this](const QString& text) {
            LastingNotice = text;
            ShowOutcome();
        });
    RestoreWindowPlace();
    ButtonClose->setFocus();
}

// A scan under way stops before its tree goes. Settings are written as the variables are
// destroyed, after the tree; the saved sites go into their settings texts before that.
TFormMain::~TFormMain()
{
    Scanner.reset();
    KeepWindowPlace();
    SiteBook.Keep(*Settings);
    SavedPassword.reset();
    RootList.reset();
    Settings.reset();
}

void TFormMain::CreateControls()
{
    auto* client = new QWidget(this);
    client->setMinimumSize(kClientWidth, kClientHeight - kStatusBarHeight);
    client->installEventFilter(this);
    setCentralWidget(client);

    // The chart and the list each in a pane of their own, the splitter's handle the gap
    // between them: a long name can be given room by moving it.
    Splitter = new QSplitter(Qt::Horizontal, client);
    Splitter->setObjectName("Splitter");
    Splitter->setHandleWidth(kGap);
    Splitter->setChildrenCollapsible(false);
    ChartPane = new QWidget(Splitter);
    ChartPane->setMinimumWidth(kLeastChartWidth);
    ChartPane->installEventFilter(this);
    ListPane = new QWidget(Splitter);
    ListPane->setMinimumWidth(kLeastListWidth);
    ListPane->installEventFilter(this);
    connect(Splitter, &QSplitter::splitterMoved, this,
            [this] { Settings->ChartWidth.Value = Splitter->sizes().constFirst(); });

    PieChart = new TPieChart(ChartPane);
    PieChart->SetNumColours(kDefaultNumColours);
    PieChart->SetColours(kStandardColoursText);
    PieChart->OnDblClick = [this](QObject*) { PieChartDblClick(); };
    PieChart->SliceHint = [this](size_t Slice) { return LineHint(Slice); };
    PieChart->setAccessibleName(tr("Chart of the folder shown"));

    // A view over the chart's own lines: a large folder costs no item per entry.
    ListBoxFiles = new QListView(ListPane);
    ListBoxFiles->setObjectName("ListBoxFiles");
    ListBoxFiles->setUniformItemSizes(true);
    ListBoxFiles->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListBoxFiles->setAccessibleName(tr("Entries of the folder shown"));
    PieChart->SetListBox(ListBoxFiles); // gives the view its model and selection model
    ListHeading = new QLabel(ListPane);
    ListHeading->setObjectName("ListHeading");
    EmptyHint = new QLabel(tr("Nothing is shown yet. Open a site to scan with File > Open "
                              "site..., or a scan saved before with File > Open scan..."),
                           ListPane);
    EmptyHint->setObjectName("EmptyHint");
    EmptyHint->setWordWrap(true);
    EmptyHint->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    EmptyHint->setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(ListBoxFiles, &QListView::doubleClicked, this, [this] { ListBoxFilesDblClick(); });

    ButtonCancel = MakeButton(client, tr("Cancel"), kCancelWidth);
    connect(ButtonCancel, &QPushButton::clicked, this, &TFormMain::ButtonCancelClick);
    BitBtnUp = MakeButton(client, tr("Up"), kUpWidth);
    BitBtnUp->setIcon(style()->standardIcon(QStyle::SP_FileDialogToParent));
    BitBtnUp->setIconSize({16, 16});
    BitBtnUp->setEnabled(false);
    connect(BitBtnUp, &QPushButton::clicked, this, &TFormMain::BitBtnUpClick);
    ButtonClose = MakeButton(client, tr("Close"), kCloseWidth);
    ButtonClose->setDefault(true);
    connect(ButtonClose, &QPushButton::clicked, this, &TFormMain::ButtonCloseClick);
    PathBar = new TPathBar(client);
    PathBar->setObjectName("PathBar");
    setTabOrder(PathBar, PieChart);
    setTabOrder(PieChart, ListBoxFiles);
    setTabOrder(ListBoxFiles, ButtonClose);
    setTabOrder(ButtonClose, BitBtnUp);
    setTabOrder(BitBtnUp, ButtonCancel);
    CreateChartViews();

    NoticeBar = new TNoticeBar(client);
    connect(NoticeBar, &TNoticeBar::Changed, this, &TFormMain::ArrangeControls);
    CreateStatusBar();
    FormCompare = new TFormCompare(this);
    FormSpaceTables = new TFormSpaceTables(this);
    connect(FormSpaceTables, &TFormSpaceTables::FileChosen, this, &TFormMain::ShowFileInFolder);
    CreateEntryMenu();
    FormExclude = new TFormExclude(this);
    FormHistory = new TFormHistory(this);

    TimerRun = new QTimer(this);
    TimerRun->setSingleShot(true);
    TimerRun->setInterval(1);
    connect(TimerRun, &QTimer::timeout, this, &TFormMain::TimerRunTimer);
}

void TFormMain::CreateStatusBar()
{
    statusBar()->setFixedHeight(kStatusBarHeight);
    MessagePanel = new TElidedLabel(Qt::ElideMiddle, statusBar());
    for (int i = 0; i < kStatusPanelCount; ++i) {
        QLabel* panel = i == kMessagePanel ? MessagePanel : new QLabel(statusBar());
        StatusPanels[i] = panel;
        // Sunken panels keep the totals apart; the message takes the room left.
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        panel->setContentsMargins(2, 0, 2, 0);
        if (i < kMessagePanel) panel->setMinimumWidth(kPanelWidths[i]);
        statusBar()->addWidget(panel, i < kMessagePanel ? 0 : 1);
    }
    QuotaBar = new TQuotaBar(statusBar());
    statusBar()->addPermanentWidget(QuotaBar);
    ScanMeter = new TScanMeter(statusBar());
    statusBar()->addPermanentWidget(ScanMeter);
}

// Shortcuts of the window as a whole; the menu commands carry their own.
void TFormMain::CreateKeys()
{
    for (const QKeySequence& key :
         {QKeySequence(Qt::Key_Backspace), QKeySequence(Qt::ALT | Qt::Key_Up)}) {
        auto* up = new QShortcut(key, this);
        connect(up, &QShortcut::activated, this, [this] {
            if (BitBtnUp->isEnabled()) BitBtnUpClick();
        });
    }
}

// The notice bar, while it shows, takes the top as its wrapped text needs; the chart pane is
// as wide as the user left the splitter, or else as the chart is tall.
void TFormMain::ArrangeControls()
{
    const QSize whole = centralWidget()->size();
    const int panes = whole.width() - 2 * kMargin;
    const int noticeHeight =
        NoticeBar->isVisibleTo(centralWidget()) ? NoticeBar->heightForWidth(panes) + kNoticeGap : 0;
    NoticeBar->setGeometry(kMargin, 0, panes, std::max(0, noticeHeight - kNoticeGap));
    const int pathHeight = PathBar->sizeHint().height();
    PathBar->setGeometry(kMargin, noticeHeight, panes, pathHeight);
    const int top = noticeHeight + pathHeight;
    const QSize room(whole.width(), whole.height() - top);
    const int chartRoom = panes - kGap - kLeastListWidth;
    const int stored = Settings ? Settings->ChartWidth.Value : 0;
    const int chartWidth =
        stored > 0 ? stored : std::min(room.height() - kChartBottomMargin, chartRoom);
    Splitter->setGeometry(kMargin, top, panes, room.height() - kChartBottomMargin);
    const int chartPane =
        std::clamp(chartWidth, kLeastChartWidth, std::max(kLeastChartWidth, chartRoom));
    Splitter->setSizes({chartPane, panes - kGap - chartPane});
    const int buttonTop = whole.height() - kButtonRowFromBottom;
    int right = room.width() - kMargin;
    for (QPushButton* button : {ButtonClose, BitBtnUp, ButtonCancel}) {
        right -= button->width();
        button->move(right, buttonTop);
        right -= kButtonSpacing;
    }
}

bool TFormMain::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Event->type() == QEvent::Resize) {
        if (Watched == centralWidget()) ArrangeControls();
        // The chart stays round; the list ends above the buttons.
        if (Watched == ChartPane) PlaceCharts();
        // The unit's heading over the list; the hint of an empty window across the list.
        if (Watched == ListPane) {
            const int heading = ListHeading->sizeHint().height();
            ListHeading->setGeometry(0, 0, ListPane->width(), heading);
            ListBoxFiles->setGeometry(0, heading, ListPane->width(),
                                      ListPane->height() + kChartBottomMargin -
                                          kButtonRowFromBottom - kMargin - kButtonSpacing -
                                          heading);
            EmptyHint->setGeometry(ListBoxFiles->geometry().marginsRemoved({6, 6, 6, 6}));
            PlaceCharts();
        }
    }
    return QMainWindow::eventFilter(Watched, Event);
}

// At the first start the window opens at its first size and place; after that where the
// last run left it, unless that place is on no screen now. Either way it is kept within the
// screen's available area, no larger than that and moved in until the whole of it shows: on
// a small or highly scaled screen (twice on 1280 pixels leaves 640) the first place alone
// would put Close off the screen.
void TFormMain::RestoreWindowPlace()
{
    const int menuHeight = menuBar()->sizeHint().height();
    const TMainSettings& settings = *Settings;
    const bool stored = settings.WindowWidth.Value > 0 && settings.WindowHeight.Value > 0;
    QSize size = stored ? QSize(settings.WindowWidth.Value, settings.WindowHeight.Value)
                        : QSize(kClientWidth, menuHeight + kClientHeight);
    QPoint place =
        stored ? QPoint(settings.WindowLeft.Value, settings.WindowTop.Value) : kFirstPlace;
    QScreen* screen = QGuiApplication::screenAt(place + QPoint(size.width() / 2, 20));
    if (!screen) {
        screen = QGuiApplication::primaryScreen();
        place = kFirstPlace;
    }
    const QRect available = screen ? screen->availableGeometry() : QRect(QPoint(), size);
    // The frame is known once the window's native one exists, where the platform says it
    // before the window is shown; else it counts as none.
    create();
    const QSize frame = frameGeometry().size() - geometry().size();
    const QSize room = available.size() - frame;
    centralWidget()->setMinimumSize(QSize(kClientWidth, kClientHeight - kStatusBarHeight)
                                        .boundedTo(room - QSize(0, menuHeight + kStatusBarHeight)));
    setMinimumSize(QSize(kClientWidth, menuHeight + kClientHeight).boundedTo(room));
    size = size.boundedTo(room);
    resize(size);
    move(std::clamp(place.x(), available.left(),
                    available.right() + 1 - size.width() - frame.width()),
         std::clamp(place.y(), available.top(),
                    available.bottom() + 1 - size.height() - frame.height()));
    if (settings.WindowMaximized.Value) setWindowState(windowState() | Qt::WindowMaximized);
}

void TFormMain::KeepWindowPlace()
{
    const QRect normal = isMaximized() || isMinimized() ? normalGeometry() : geometry();
    if (normal.isEmpty()) return;
    TMainSettings& settings = *Settings;
    // The frame's top left, as move() takes it; the normal geometry is the inside's.
    const QPoint frameOffset = geometry().topLeft() - frameGeometry().topLeft();
    settings.WindowLeft.Value = normal.left() - frameOffset.x();
    settings.WindowTop.Value = normal.top() - frameOffset.y();
    settings.WindowWidth.Value = normal.width();
    settings.WindowHeight.Value = normal.height();
    settings.WindowMaximized.Value = isMaximized();
}

void TFormMain::CreateMenus()
{
    QMenu* file = menuBar()->addMenu(tr("&File"));
    MenuFileOpen = file->addAction(tr("&Open site..."), this, &TFormMain::MenuFileOpenClick);
    MenuFileOpen->setShortcut(Qt::CTRL | Qt::Key_O);
    MenuFileOpenScan =
        file->addAction(tr("Open &scan..."), this, &TFormMain::MenuFileOpenScanClick);
    MenuFileOpenScan->setShortcut(Qt::CTRL | Qt::SHIFT | Qt::Key_O);
    MenuFileRecent = file->addMenu(tr("&Recent sites"));
    MenuFileRecent->setObjectName("MenuFileRecent");
    connect(MenuFileRecent, &QMenu::aboutToShow, this, &TFormMain::ShowRecentSites);
    MenuFileExportScan =
        file->addAction(tr("&Export scan..."), this, &TFormMain::MenuFileExportScanClick);
    MenuFileExportScan->setShortcut(Qt::CTRL | Qt::Key_E);
    MenuFileExportScan->setEnabled(false);
    file->addSeparator();
    Exit1 = file->addAction(tr("E&xit"), this, &TFormMain::ButtonCloseClick);
    Exit1->setShortcut(Qt::CTRL | Qt::Key_Q);

    QMenu* options = menuBar()->addMenu(tr("&Options"));
    QAction* units[std::size(kUnitChoices)];
    QMenu* unitsMenu = options->addMenu(tr("&Units..."));
    AddRadioItems(unitsMenu, kUnitChoices, units, &TFormMain::MenuUnitsClick);
    MenuUnitsBytes = units[kUnitBytes];
    MenuUnitsKB = units[kUnitKB];
    MenuUnitsMB = units[kUnitMB];
    MenuUnitsCount = units[kUnitFileCount];
    MenuUnitsGrowth = units[kUnitGrowth];
    // Growth needs an earlier scan to grow from.
    connect(unitsMenu, &QMenu::aboutToShow, this,
            [this] { MenuUnitsGrowth->setEnabled(Comparing()); });
    OptionsAllowedSpace =
        options->addAction(tr("&Allowed space..."), this, &TFormMain::OptionsAllowedSpaceClick);
    AddRadioItems(options->addMenu(tr("&Cluster size")), kClusterSizeChoices, ClusterSizeItems,
                  &TFormMain::ClusterSizeClick);
    OptionsIncludeFolderSpace = options->addAction(tr("&Include folder space"));
    OptionsIncludeFolderSpace->setCheckable(true);
    connect(OptionsIncludeFolderSpace, &QAction::triggered, this,
            &TFormMain::OptionsIncludeFolderSpaceClick);
    AddRadioItems(options->addMenu(tr("Co&nnections")), kConnectionChoices, ConnectionsItems,
                  &TFormMain::ConnectionsClick);
    OptionsRecursiveListing = options->addAction(tr("&Recursive listing"));
    OptionsRecursiveListing->setCheckable(true);
    connect(OptionsRecursiveListing, &QAction::triggered, this,
            &TFormMain::OptionsRecursiveListingClick);
    OptionsStatListing = options->addAction(tr("List on the &control connection (STAT)"));
    OptionsStatListing->setCheckable(true);
    connect(OptionsStatListing, &QAction::triggered, this, &TFormMain::OptionsStatListingClick);
    OptionsExclude = options->addAction(tr("&Exclude..."), this, &TFormMain::OptionsExcludeClick);

    QMenu* view = menuBar()->addMenu(tr("&View"));
    MenuViewRefresh = view->addAction(tr("&Refresh"), this, &TFormMain::MenuViewRefreshClick);
    MenuViewRefresh->setShortcut(Qt::Key_F5);
    view->addSeparator();
    MenuViewCompare =
        view->addAction(tr("&Compare with..."), this, &TFormMain::MenuViewCompareClick);
    MenuViewNoComparison =
        view->addAction(tr("&No comparison"), this, &TFormMain::MenuViewNoComparisonClick);
    MenuViewHistory = view->addAction(tr("&History..."), this, &TFormMain::MenuViewHistoryClick);
    view->addSeparator();
    AddRadioItems(view, kChartViewChoices, ChartViewItems, &TFormMain::ChartViewClick);
    view->addSeparator();
    MenuViewLargestFiles = view->addAction(tr("&Largest files"));
    MenuViewByType = view->addAction(tr("By t&ype"));
    MenuViewByAge = view->addAction(tr("By &age"));
    for (QAction* item : {MenuViewLargestFiles, MenuViewByType, MenuViewByAge})
        connect(item, &QAction::triggered, this, [this, item] { MenuViewSpaceClick(item); });
    // A comparison needs a folder on screen, and no scan under way that would free its tree.
    connect(view, &QMenu::aboutToShow, this, [this] {
        MenuViewCompare->setEnabled(DisplayedList() && !Scanning());
        MenuViewHistory->setEnabled(DisplayedList() && !Scanning());
        MenuViewNoComparison->setEnabled(Comparing());
        for (QAction* item : {MenuViewLargestFiles, MenuViewByType, MenuViewByAge})
            item->setEnabled(DisplayedList() != nullptr);
    });

    QMenu* help = menuBar()->addMenu(tr("&Help"));
    MenuHelpAbout = help->addAction(tr("&About..."), this, &TFormMain::MenuHelpAboutClick);
}

// One group of radio items, one per choice, into Items; a click reports the item, and the
// handler sets the marks.
void TFormMain::AddRadioItems(QMenu* Menu, std::span<const TOptionChoice> Choices, QAction** Items,
                              void (TFormMain::*Handler)(QAction*))
{
    auto* group = new QActionGroup(this);
    for (const TOptionChoice& choice : Choices) {
        QAction* item = Menu->addAction(tr(choice.Caption));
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
    SiteBook.Load(*Settings);
    UpdateUnitsMenu();
    UpdateClusterSizeMenu();
    UpdateIncludeFolderSpaceMenu();
    UpdateConnectionsMenu();
    UpdateRecursiveListingMenu();
    UpdateStatListingMenu();
    UpdateChartViewMenu();
    try {
        UpdateSiteOptions(ParseSiteUrl(Settings->Host.Value).Protocol);
    } catch (const ESiteError&) {
        // A stored site that does not read is refused when it is opened.
    }
    TrustedPeers = std::make_unique<TTrustedPeers>(TTrustedPeers::DefaultFile());
    TitlePrefix = tr("Keldor's Orvanta - ");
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
    Scanner->Stop();
    CloseAfterScan = true;
    Event->ignore();
}

// Enter on the list or the chart opens the current line, as a double-click does; on a button
// it presses that button, elsewhere Close, the window's default button.
void TFormMain::keyPressEvent(QKeyEvent* Event)
{
    if (Event->key() != Qt::Key_Return && Event->key() != Qt::Key_Enter) {
        QMainWindow::keyPressEvent(Event);
        return;
    }
    QWidget* focus = focusWidget();
    if (focus == ListBoxFiles || focus == PieChart) {
        ListBoxFilesDblClick();
        return;
    }
    if (auto* chart = dynamic_cast<TTreeChart*>(focus); chart && chart->CurrentNode()) {
        TreeChartDblClick(*chart);
        return;
    }
    auto* focused = qobject_cast<QPushButton*>(focus);
    (focused && focused->isEnabled() ? focused : ButtonClose)->click();
}

void TFormMain::ButtonCloseClick() { close(); }

void TFormMain::MenuHelpAboutClick() { AboutBox->exec(); }

void TFormMain::SetPanel(TStatusPanel Panel, const QString& Text)
{
    if (Panel == kMessagePanel) {
        MessagePanel->SetFullText(Text);
        return;
    }
    // A total is never cut: its panel is at least as wide as its text.
    QLabel& panel = *StatusPanels[Panel];
    panel.setText(Text);
    panel.setMinimumWidth(std::max(kPanelWidths[Panel], panel.sizeHint().width()));
}

// The outcome of the last scan, a notice of the scan it does not already say, then the
// lasting notice, each on a line of its own.
void TFormMain::ShowOutcome()
{
    QStringList texts;
    QStringList tips;
    if (!ScanOutcome.isEmpty()) texts << ScanOutcome;
    if (!ScanOutcomeTip.isEmpty()) tips << ScanOutcomeTip;
    if (!ScanNotice.isEmpty() && !ScanOutcome.contains(ScanNotice)) texts << ScanNotice;
    if (!LastingNotice.isEmpty()) texts << LastingNotice;
    NoticeBar->SetNotice(texts.join('\n'), tips.join("\n\n"));
}

QString ErrorBoxText(const QString& Message)
{
    // The message may carry a server's reply.
    const QString text = ShownText(Message);
    if (!text.isEmpty() && text.back() > QChar('.')) return text + '.';
    return text;
}
