// The main window: menus, the pie chart beside the list of the folder shown, the status bar,
// and the commands that open a site, scan it, and move through the scanned tree.
#pragma once

#include "Comparison.h"
#include "FolderNavigation.h"
#include "FolderSummary.h"
#include "FolderTree.h"
#include "ListerFor.h"
#include "MainSettings.h"
#include "OptionChoices.h"
#include "SavedPassword.h"
#include "ScanArchive.h"
#include "ScanController.h"
#include "SiteBook.h"
#include "SiteLogin.h"

#include <QMainWindow>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <span>

class QAction;
class QActionGroup;
class QLabel;
class QListView;
class QModelIndex;
class QMenu;
class QPushButton;
class QSplitter;
class QTimer;
class TAboutBoxKeldor1;
class TElidedLabel;
class TCredentialStore;
class TFormCompare;
class TFormExclude;
class TFormHistory;
class TFormOpenFTP;
class TFormSpace;
class TFormSpaceTables;
class TNoticeBar;
class TPathBar;
class TPieChart;
class TQuotaBar;
class TRingsChart;
class TTreeChart;
class TTreemapChart;
class TScanMeter;
class TTrustedPeers;
class TVersionInfoResource;

// Owns the root of the scanned tree and the settings variables; the dialogs belong to the
// program (see ProgramForms.h) and are only shown from here. The scan controller runs each
// scan on a worker thread: while it runs, nothing here touches the tree, and the commands that
// would are disabled. The navigation and the comparison say what to show; this shows it.
class TFormMain : public QMainWindow {
    Q_OBJECT
public:
    TFormMain(std::unique_ptr<TCredentialStore> Credentials, const TVersionInfoResource& VI);
    ~TFormMain() override;

    // The status bar's panels, left to right. The totals keep their whole texts; the message
    // (progress or the path shown) takes the rest, cut to fit and whole in its tooltip. What
    // the user should read in full goes to the notice bar instead.
    enum TStatusPanel { kBytesPanel, kFilesPanel, kFoldersPanel, kMessagePanel, kStatusPanelCount };

    // The other forms, made after this one.
    TFormOpenFTP* FormOpenFTP = nullptr;
    TAboutBoxKeldor1* AboutBox = nullptr;
    TFormSpace* FormSpace = nullptr;
    TFormCompare* FormCompare = nullptr;         // the window's own
    TFormSpaceTables* FormSpaceTables = nullptr; // the window's own
    TFormExclude* FormExclude = nullptr;         // the window's own
    TFormHistory* FormHistory = nullptr;         // the window's own

    // Controls.
    QSplitter* Splitter = nullptr; // between the chart's pane and the list's
    TPieChart* PieChart = nullptr;
    // The views of several levels, in the pie's place when chosen (View > Rings, Treemap).
    TRingsChart* RingsChart = nullptr;
    TTreemapChart* TreemapChart = nullptr;
    QListView* ListBoxFiles = nullptr;
    QLabel* ListHeading = nullptr; // what the list's values are: the unit chosen
    QLabel* EmptyHint = nullptr;   // over the list while nothing is shown: what to do next
    QLabel* StatusPanels[kStatusPanelCount] = {};
    TElidedLabel* MessagePanel = nullptr; // StatusPanels[kMessagePanel]
    TQuotaBar* QuotaBar = nullptr;        // at the status bar's right, where the site tells
    TScanMeter* ScanMeter = nullptr;      // at the status bar's end while a scan runs
    // Above the chart and the list: what the last scan could not read or that it is partial,
    // the scan's notices, and the notices that last for the run.
    TNoticeBar* NoticeBar = nullptr;
    TPathBar* PathBar = nullptr; // above the chart: the folder shown, each part a step up
    // The menu of an entry of the chart or the list.
    QMenu* EntryMenu = nullptr;
    QAction* MenuCopyPath = nullptr;
    QAction* MenuCopyUrl = nullptr;
    QAction* MenuCompareFolder = nullptr;
    QAction* MenuLargestBelow = nullptr;
    QPushButton* ButtonClose = nullptr;
    QPushButton* BitBtnUp = nullptr;
    QPushButton* ButtonCancel = nullptr;
    QAction* MenuFileOpen = nullptr;
    QAction* MenuFileOpenScan = nullptr;
    QMenu* MenuFileRecent = nullptr;       // the sites last opened, most recent first
    QAction* MenuFileExportScan = nullptr; // enabled while a scanned tree is shown
    QAction* Exit1 = nullptr;
    QAction* MenuUnitsBytes = nullptr;
    QAction* MenuUnitsKB = nullptr;
    QAction* MenuUnitsMB = nullptr;
    QAction* MenuUnitsCount = nullptr;
    QAction* MenuUnitsGrowth = nullptr;
    QAction* OptionsAllowedSpace = nullptr;
    QAction* OptionsExclude = nullptr;
    QAction* ClusterSizeItems[std::size(kClusterSizeChoices)] = {}; // ClusterSize0 ... 32768
    QAction* OptionsIncludeFolderSpace = nullptr;
    QAction* ConnectionsItems[std::size(kConnectionChoices)] = {}; // Connections1 ... 8
    QAction* OptionsRecursiveListing = nullptr;
    QAction* OptionsStatListing = nullptr;
    QAction* MenuViewRefresh = nullptr;
    QAction* MenuViewCompare = nullptr;
    QAction* MenuViewNoComparison = nullptr;
    QAction* MenuViewLargestFiles = nullptr;
    QAction* MenuViewByType = nullptr;
    QAction* MenuViewByAge = nullptr;
    QAction* ChartViewItems[std::size(kChartViewChoices)] = {}; // MenuViewPie, Rings, Treemap
    QAction* MenuViewHistory = nullptr;
    QAction* MenuHelpAbout = nullptr;
    QTimer* TimerRun = nullptr;

    // Loaded in FormCreate, saved when the window is destroyed.
    std::unique_ptr<TMainSettings> Settings;

    std::unique_ptr<TFolderList> RootList;
    TLogin OpenedSite; // the site scanned; its trusted fingerprint is looked up for each scan
    const TFolderList* DisplayedList() const { return Navigation.Shown(); }
    // What the site of the tree shown said of the account's space, or its saved scan kept.
    std::optional<TSiteQuota> SiteQuota;

    // Makes the listers of each scan of the site opened (ListerFor); a test puts a site of its
    // own in their place.
    std::function<TListerFactory(const TLogin&, const TScanOptions&, const std::atomic<bool>&)>
        MakeListers = ListerFor;
    // The keys and certificates the user took on trust, kept beside the settings.
    std::unique_ptr<TTrustedPeers> TrustedPeers;

    bool Scanning() const { return Scanner->Running(); }
    bool Comparing() const { return Comparison.Active(); }

    // What the command line asks the window to show when it first opens, in place of the
    // site of the last run: a saved scan, or the site dialog filled in from a site URL.
    QString StartScanFile;
    QString StartSiteUrl;

    // Commands.
    void MenuFileOpenClick();
    // The site dialog with the site last opened, the saved site Chosen, or the one SiteUrl names.
    void OpenSite(const QString& SiteUrl = {}, int Chosen = -1);
    void ShowRecentSites();
    void MenuFileOpenScanClick();
    void MenuFileExportScanClick();
    // Shows the saved scan in File (ours, or one ncdu wrote) in place of the tree shown; the
    // tree shown stays when File cannot be read, and an error box says why.
    void ReadScanFile(const QString& File);
    // Writes the tree in ncdu's export format; false, after an error box, when it could not.
    bool ExportScanFile(const QString& File);
    void MenuViewRefreshClick();
    void ButtonCancelClick();
    void ButtonCloseClick();
    void MenuHelpAboutClick();
    void ShowFolder(const TFolderList* List);
    void MenuUnitsClick(QAction* Sender);
    void ClusterSizeClick(QAction* Sender);
    void OptionsIncludeFolderSpaceClick();
    void ConnectionsClick(QAction* Sender);
    void OptionsRecursiveListingClick();
    void OptionsStatListingClick();
    void OptionsAllowedSpaceClick();
    void OptionsExcludeClick();
    void OpenEntry(const TFolderData* Data);
    void ListBoxFilesDblClick();
    void PieChartDblClick();
    void BitBtnUpClick();
    // The entry menu for Entry, a line of the folder shown, at Where on the screen.
    void ShowEntryMenu(const TFolderData* Entry, QPoint Where);
    void MenuCopyUrlClick();
    void MenuCompareFolderClick();
    void PathBarPartChosen(int Index);
    void MenuViewCompareClick();
    void MenuViewNoComparisonClick();
    // Opens the space tables beside the window, in the view of the item chosen.
    void MenuViewSpaceClick(QAction* Sender);
    // Shows Folder with its entry Index as the line chosen.
    void ShowFileInFolder(const TFolderList* Folder, size_t Index);
    void ChartViewClick(QAction* Sender);
    void MenuViewHistoryClick();
    // From now on every folder is shown beside the same folder of Older, until the comparison
    // is turned off. Label names Older for the status bar: "the scan of <date>", say.
    void CompareWith(std::unique_ptr<TFolderList> Older, const QString& Label);
    // The same with a saved scan read from File; an error box says why one cannot be read.
    bool CompareWithFile(const QString& File, const QString& Label);

signals:
    // Emitted when a scan has ended and its outcome is on screen: the folder, the answered
    // error box, or the window closed by a close asked for during the scan.
    void ScanEnded();

protected:
    void showEvent(QShowEvent* Event) override;
    void closeEvent(QCloseEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void CreateControls();
    void CreateStatusBar();
    void CreateKeys();
    void CreateEntryMenu();
    void ShowPathBar();
    std::vector<TArchivedScan> EarlierScansOfSite() const;
    // Places the chart, the list and the buttons in the window's inside: the chart round and
    // as tall as the room allows, the list beside it taking the width left over.
    void ArrangeControls();
    void RestoreWindowPlace();
    void KeepWindowPlace();
    void CreateMenus();
    void AddRadioItems(QMenu* Menu, std::span<const TOptionChoice> Choices, QAction** Items,
                       void (TFormMain::*Handler)(QAction*));
    void FormCreate(const TVersionInfoResource& VI);
    void UpdateUnitsMenu();
    void UpdateClusterSizeMenu();
    void UpdateIncludeFolderSpaceMenu();
    void UpdateConnectionsMenu();
    void UpdateRecursiveListingMenu();
    void UpdateStatListingMenu();
    void UpdateChartViewMenu();
    // The views of several levels (MainChartViews.cpp): made beside the pie, given the folder
    // shown, placed in the chart's pane, and what their clicks and hovers do.
    void CreateChartViews();
    void ShowInChartViews(const TFolderList* List, const TSummaryOptions& Options);
    void PlaceCharts();
    QWidget* ShownChart() const;
    void TreeChartClick(const TTreeChart& Chart);
    void TreeChartDblClick(const TTreeChart& Chart);
    QString NodeHint(const TTreeChart& Chart, uint32_t Node) const;
    QString OtherSliceHint(size_t First) const;
    void UpdateSiteOptions(TSiteProtocol Protocol);
    void TimerRunTimer();
    void FillInFromUrl(TFormOpenFTP& Dialog, const QString& SiteUrl);
    void ConfirmSite();
    void ShowErrorBox(const QString& Message);
    void ShowScanProgress(const TScanProgress& Progress);
    void ShowScanNotice(const QString& Text);
    void ShowCounts(int32_t Files, int32_t Folders);
    void ShowProgress();
    void ShowCurrentFolder();
    void ShowListHeading();
    void ShowEmptyHint();
    void SelectLineOf(const TFolderList* Folder);
    void LetGoOfTree();
    void StartScan(bool FromOpenSite);
    bool EndScan();
    void ScanFinished(const TScanResult& Result);
    void ScanRefusedTrust(const QString& Message, const TTrustRefusal& Refusal);
    bool AnswerPeerRefusal(const QString& Message, const TTrustRefusal& Refusal,
                           const std::string& Site);
    std::string CpanelAddress() const;
    TScanController::TPanelQuestion PanelQuestion() const;
    QString KeepScan(const TFolderList& Root, const std::optional<TSiteQuota>& Quota,
                     double Seconds);
    void ShowQuota();
    void EnableCommands(bool Enabled);
    void SetPanel(TStatusPanel Panel, const QString& Text);
    void ShowOutcome();
    QString LineHint(size_t Line) const;
    void ShowComparison(const TFolderList& List, const TSummaryOptions& Options);
    // Fills the space tables, where they are open, for the folder shown (or none).
    void ShowSpaceTables();
    QString SumText(const TSummaryOptions& Options, double Sum) const;

    QWidget* ChartPane = nullptr;
    QWidget* ListPane = nullptr;
    QString TitlePrefix;
    std::unique_ptr<TSavedPassword> SavedPassword;
    TSiteBook SiteBook;
    QString SavedPasswordOf(const TSavedSite& Site);
    void KeepSites(const std::vector<TSavedSite>& Before);
    std::unique_ptr<TScanController> Scanner;
    TFolderNavigation Navigation;
    TComparison Comparison;  // the earlier scan shown beside, while one is
    bool TrustAsked = false; // since the user last asked for a scan: asked once, never again
    bool ScanFromOpenSite = false;
    std::string MenuEntryPath;                    // the entry of the entry menu
    const TFolderList* MenuEntryFolder = nullptr; // the same, when it is a folder
    QString OpenedScanFile;   // the saved scan shown, which Refresh reads again; empty for a site
    QString ProgressText;     // the scan's latest progress text
    bool ScanReadAny = false; // the scan's progress has counted a file or a folder
    QString ScanNotice;     // the latest notice of the scan: fewer connections, or its entry limit
    QString ScanOutcome;    // what the last scan could not read, or that it stopped early
    QString ScanOutcomeTip; // the same with the folders and the server's replies
    QString LastingNotice;  // said once and kept for the run: where the password went, or that a
                            // trust could not be kept
    bool CloseAfterScan = false;
    // The file the scan on screen was kept in, or empty: the scan's thread writes it, the
    // window reads it once that thread has ended. The comparison dialog leaves it out.
    std::string KeptScanFile;
};

// A number as the status bar shows it: whole, grouped in threes by the user's locale.
QString GroupedNumber(double Value);

// What the status bar says of a finished scan's tree: how many folders could not be read
// (or were read in part), and why it is partial when it is: Cancelled, or the engine's
// Notice (its entry limit). Empty for a whole tree read without trouble.
struct TScanOutcome {
    QString Text;
    QString Details; // each folder not read whole, with what kept it from being read
};
TScanOutcome DescribeScanOutcome(const TFolderList& Root, bool Cancelled, const QString& Notice);

// The text of an error box: the message with a full stop added unless it ends in one, or in
// a character that sorts before it (a blank, "!", ")" and the like).
QString ErrorBoxText(const QString& Message);
