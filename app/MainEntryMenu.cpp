// TFormMain: the menu of an entry of the chart or the list (its path or URL to the clipboard,
// its folder beside an earlier scan, the largest files below it), and the path bar above the
// chart.
#include "MainForm.h"

#include "CompareForm.h"
#include "PathBar.h"
#include "PieChart.h"
#include "ScanArchive.h"
#include "ShownText.h"
#include "SpaceTablesForm.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QListView>
#include <QMenu>
#include <QTreeWidget>

#include <ctime>

namespace {

// What a folder's list of entries calls it: the last part of its path.
QString FolderName(const TFolderList& Folder)
{
    std::string path = Folder.Path();
    path.pop_back();
    return QString::fromStdString(Folder.Parent ? path.substr(path.rfind('/') + 1)
                                                : (path.empty() ? "/" : path));
}

} // namespace

void TFormMain::CreateEntryMenu()
{
    EntryMenu = new QMenu(this);
    EntryMenu->setObjectName("EntryMenu");
    MenuCopyPath = EntryMenu->addAction(tr("Copy &path"), this, [this] {
        QGuiApplication::clipboard()->setText(QString::fromStdString(MenuEntryPath));
    });
    MenuCopyUrl = EntryMenu->addAction(tr("Copy &URL"), this, &TFormMain::MenuCopyUrlClick);
    MenuCompareFolder =
        EntryMenu->addAction(tr("&Compare this folder"), this, &TFormMain::MenuCompareFolderClick);
    MenuCompareFolder->setToolTip(tr("Shows the folder beside its earlier scan: the one compared "
                                     "with, else the last one kept of the site"));
    // Beside the window, for the folder chosen; the tables follow the folder shown from then on.
    MenuLargestBelow = EntryMenu->addAction(tr("Show the &largest files below it"), this, [this] {
        if (!MenuEntryFolder) return;
        FormSpaceTables->ShowTables(TSpaceView::LargestFiles, MenuEntryFolder,
                                    Comparison.SameFolder(*MenuEntryFolder), std::time(nullptr));
        FormSpaceTables->show();
        FormSpaceTables->raise();
    });

    PieChart->OnRightClick = [this](QObject*) {
        ShowEntryMenu(static_cast<const TFolderData*>(PieChart->SelectedObject()),
                      PieChart->mapToGlobal(QPoint(PieChart->DownX(), PieChart->DownY())));
    };
    ListBoxFiles->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ListBoxFiles, &QListView::customContextMenuRequested, this, [this](QPoint Point) {
        const QModelIndex line = ListBoxFiles->indexAt(Point);
        if (!line.isValid()) return;
        ListBoxFiles->setCurrentIndex(line);
        ShowEntryMenu(static_cast<const TFolderData*>(TPieChart::LineObject(line)),
                      ListBoxFiles->viewport()->mapToGlobal(Point));
    });
    connect(PathBar, &TPathBar::PartChosen, this, &TFormMain::PathBarPartChosen);
}

// Entry is one of the folder shown, or none (a fixed line, an entry gone since the earlier
// scan), which has no menu. ".." stands for the folder above.
void TFormMain::ShowEntryMenu(const TFolderData* Entry, QPoint Where)
{
    const TFolderList* shown = Navigation.Shown();
    if (!Entry || !shown || Scanning()) return;
    MenuEntryFolder = Entry->ChildList();
    if (Entry->Kind == TEntryKind::Folder && !Entry->ChildList()) MenuEntryFolder = shown->Parent;
    if (MenuEntryFolder) {
        MenuEntryPath = MenuEntryFolder->Path();
    } else {
        MenuEntryPath = shown->Path();
        for (size_t i = 0; i < shown->Count(); ++i)
            if (shown->Objects(i) == Entry) MenuEntryPath += shown->Strings(i);
    }
    // A folder's path as people paste it, without the "/" the tree ends it with.
    if (MenuEntryPath.size() > 1 && MenuEntryPath.back() == '/') MenuEntryPath.pop_back();
    MenuCopyUrl->setEnabled(OpenedScanFile.isEmpty());
    MenuCompareFolder->setEnabled(MenuEntryFolder &&
                                  (Comparing() || !EarlierScansOfSite().empty()));
    MenuLargestBelow->setEnabled(MenuEntryFolder != nullptr);
    EntryMenu->popup(Where);
}

// The site's URL with the entry's path; a folder's ends in "/", as a folder's URL does.
void TFormMain::MenuCopyUrlClick()
{
    TSiteUrl site;
    site.Protocol = OpenedSite.Protocol;
    site.Host = OpenedSite.Host;
    site.Port = OpenedSite.Port;
    const std::string path =
        MenuEntryFolder && MenuEntryPath != "/" ? MenuEntryPath + "/" : MenuEntryPath;
    QGuiApplication::clipboard()->setText(QString::fromStdString(EntryUrl(site, path)));
}

// The kept scans of the site shown, newest first, but the one on screen.
std::vector<TArchivedScan> TFormMain::EarlierScansOfSite() const
{
    if (!OpenedScanFile.isEmpty()) return {};
    std::vector<TArchivedScan> scans = TScanArchive().List(KeptScanSite(OpenedSite, *RootList));
    std::erase_if(scans, [&](const TArchivedScan& scan) { return scan.File == KeptScanFile; });
    return scans;
}

// The comparison follows the folder shown, so comparing a folder is showing it beside the
// earlier scan: the one compared with, or else the newest kept.
void TFormMain::MenuCompareFolderClick()
{
    const TFolderList* folder = MenuEntryFolder;
    if (!folder || Scanning()) return;
    if (!Comparing()) {
        const std::vector<TArchivedScan> scans = EarlierScansOfSite();
        if (scans.empty() ||
            !CompareWithFile(
                QString::fromStdString(scans.front().File),
                TFormCompare::tr("the scan of %1").arg(ScanDateText(scans.front().Timestamp))))
            return;
    }
    ShowFolder(folder);
}

// From the top of the tree down to the folder shown.
void TFormMain::ShowPathBar()
{
    QStringList parts;
    for (const TFolderList* folder = Navigation.Shown(); folder; folder = folder->Parent)
        parts.prepend(ShownText(FolderName(*folder)));
    PathBar->SetParts(parts);
}

void TFormMain::PathBarPartChosen(int Index)
{
    const TFolderList* from = Navigation.Shown();
    if (!from || Scanning()) return;
    const TFolderList* to = from;
    for (int up = int(PathBar->Parts().size()) - 1 - Index; up > 0 && to->Parent; --up)
        to = to->Parent;
    if (to == from) return;
    const TFolderList* child = from;
    while (child->Parent != to)
        child = child->Parent;
    ShowFolder(to);
    SelectLineOf(child);
}
