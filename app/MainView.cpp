// TFormMain: showing a folder, the display options, and moving through the tree.
#include "MainForm.h"

#include "EntryHints.h"
#include "ExcludeForm.h"
#include "ExcludePatterns.h"
#include "FolderSummary.h"
#include "GrowthSummary.h"
#include "PieChart.h"
#include "QuotaBar.h"
#include "ShownText.h"
#include "SpaceForm.h"
#include "TextRules.h"

#include <QLabel>
#include <QListView>
#include <QPushButton>

// Shows List from now on; none leaves the folder shown as it is.
void TFormMain::ShowFolder(const TFolderList* List)
{
    if (!List) return;
    Navigation.Show(List);
    ShowCurrentFolder();
}

// The folder the navigation is at, again: after a move, or with other options.
void TFormMain::ShowCurrentFolder()
{
    ShowListHeading();
    ShowEmptyHint();
    const TFolderList* shown = Navigation.Shown();
    if (!shown) return;
    ShowPathBar();
    const TMainSettings& settings = *Settings;
    const TSummaryOptions options{settings.Units.Value, settings.ClusterSize.Value,
                                  settings.BytesAllowed.Value, settings.IncludeFolders.Value};
    if (Comparing()) {
        ShowComparison(*shown, options);
    } else {
        TFolderSummary summary =
            SummarizeFolder(*shown, options, SiteQuota ? &*SiteQuota : nullptr);
        PieChart->LoadSlices(std::move(summary.Lines));
        SetPanel(kBytesPanel, SumText(options, summary.Sum));
        StatusPanels[kBytesPanel]->setToolTip({});
    }
    ShowInChartViews(shown, options);
    ShowCounts(shown->FileCount, shown->FolderCount);
    QString where = ShownText(shown->Path()) + "....";
    if (const std::string error = ReadErrorText(*shown); !error.empty())
        where += tr(" (not read whole: %1)").arg(QString::fromStdString(error));
    if (Comparing()) where += tr(" beside %1").arg(Comparison.Label());
    SetPanel(kMessagePanel, where);
    BitBtnUp->setEnabled(Navigation.CanGoUp());
    ShowSpaceTables();
}

// The folder's total as the first panel shows it: in file counts the number of files.
QString TFormMain::SumText(const TSummaryOptions& Options, double Sum) const
{
    return (UnitCode(Options.Units) == kUnitFileCount ? tr("Files: %1") : tr("Bytes: %1"))
        .arg(GroupedNumber(Sum));
}

// What the list's values are, in the unit chosen; beside an earlier scan, with the change.
void TFormMain::ShowListHeading()
{
    const int unit = UnitCode(Settings->Units.Value);
    QString heading;
    switch (Comparing() || unit != kUnitGrowth ? unit : kUnitBytes) {
    case kUnitKB:
        heading = tr("Size in KB");
        break;
    case kUnitMB:
        heading = tr("Size in MB");
        break;
    case kUnitFileCount:
        heading = tr("Number of files");
        break;
    case kUnitGrowth:
        heading = tr("Size");
        break;
    default:
        heading = tr("Size in bytes");
    }
    if (Comparing()) heading = tr("%1, then the change").arg(heading);
    ListHeading->setText(heading);
}

// While nothing is shown and no scan runs, the empty list says how to fill it.
void TFormMain::ShowEmptyHint() { EmptyHint->setVisible(!Navigation.Shown() && !Scanning()); }

// The line of the entry that leads to Folder, made the current one: after a step up, the
// folder one came from.
void TFormMain::SelectLineOf(const TFolderList* Folder)
{
    const QAbstractItemModel& lines = *ListBoxFiles->model();
    for (int i = 0; i < lines.rowCount(); ++i) {
        const QModelIndex line = lines.index(i, 0);
        const auto* data = static_cast<const TFolderData*>(TPieChart::LineObject(line));
        if (data && data->ChildList() == Folder) {
            ListBoxFiles->setCurrentIndex(line);
            ListBoxFiles->scrollTo(line);
            return;
        }
    }
}

// The entries by growth since the earlier scan, and the folder's change beside its total.
void TFormMain::ShowComparison(const TFolderList& List, const TSummaryOptions& Options)
{
    TGrowthSummary summary = Comparison.Follow(List, Options);
    PieChart->LoadSlices(std::move(summary.Lines), TSliceOrder::AsGiven);
    const QString change = (summary.Change > 0 ? "+" : "") + GroupedNumber(summary.Change);
    QString note = summary.NotCompared == 0
                       ? tr("(%1)").arg(change)
                       : tr("(%1; %n not compared)", nullptr, int(summary.NotCompared)).arg(change);
    SetPanel(kBytesPanel, SumText(Options, summary.Sum) + " " + note);
    StatusPanels[kBytesPanel]->setToolTip(
        tr("The change since %1, of the entries read whole in both scans").arg(Comparison.Label()));
}

// The counts of a folder shown, or of the scan so far.
void TFormMain::ShowCounts(int32_t Files, int32_t Folders)
{
    SetPanel(kFilesPanel, tr("Files: %1").arg(GroupedNumber(Files)));
    SetPanel(kFoldersPanel, tr("Folders: %1").arg(GroupedNumber(Folders)));
}

void TFormMain::UpdateUnitsMenu()
{
    QAction* const items[] = {MenuUnitsBytes, MenuUnitsKB, MenuUnitsMB, MenuUnitsCount,
                              MenuUnitsGrowth};
    const int unit = UnitCode(Settings->Units.Value);
    if (unit < int(std::size(items))) items[unit]->setChecked(true);
    ShowCurrentFolder();
}

void TFormMain::UpdateClusterSizeMenu()
{
    int checked = 0;
    for (size_t i = 1; i < std::size(kClusterSizeChoices); ++i)
        if (Settings->ClusterSize.Value == kClusterSizeChoices[i].Value) checked = int(i);
    ClusterSizeItems[checked]->setChecked(true);
    ShowCurrentFolder();
}

void TFormMain::UpdateIncludeFolderSpaceMenu()
{
    OptionsIncludeFolderSpace->setChecked(Settings->IncludeFolders.Value);
    ShowCurrentFolder();
}

void TFormMain::MenuUnitsClick(QAction* Sender)
{
    QAction* const items[] = {MenuUnitsBytes, MenuUnitsKB, MenuUnitsMB, MenuUnitsCount,
                              MenuUnitsGrowth};
    for (size_t i = 0; i < std::size(items); ++i)
        if (items[i] == Sender) Settings->Units.Value = kUnitChoices[i].Value;
    UpdateUnitsMenu();
}

void TFormMain::ClusterSizeClick(QAction* Sender)
{
    for (size_t i = 0; i < std::size(ClusterSizeItems); ++i)
        if (ClusterSizeItems[i] == Sender)
            Settings->ClusterSize.Value = kClusterSizeChoices[i].Value;
    UpdateClusterSizeMenu();
}

void TFormMain::OptionsIncludeFolderSpaceClick()
{
    Settings->IncludeFolders.Value = !Settings->IncludeFolders.Value;
    UpdateIncludeFolderSpaceMenu();
}

// A count the menu does not offer (set in the settings file) keeps being used, unmarked.
void TFormMain::UpdateConnectionsMenu()
{
    for (size_t i = 0; i < std::size(ConnectionsItems); ++i)
        if (Settings->Connections.Value == kConnectionChoices[i].Value)
            ConnectionsItems[i]->setChecked(true);
}

void TFormMain::ConnectionsClick(QAction* Sender)
{
    for (size_t i = 0; i < std::size(ConnectionsItems); ++i)
        if (ConnectionsItems[i] == Sender)
            Settings->Connections.Value = kConnectionChoices[i].Value;
    UpdateConnectionsMenu();
}

void TFormMain::UpdateRecursiveListingMenu()
{
    OptionsRecursiveListing->setChecked(Settings->RecursiveListing.Value);
}

void TFormMain::OptionsRecursiveListingClick()
{
    Settings->RecursiveListing.Value = !Settings->RecursiveListing.Value;
    UpdateRecursiveListingMenu();
}

void TFormMain::UpdateStatListingMenu()
{
    OptionsStatListing->setChecked(Settings->StatListing.Value);
}

// STAT is an FTP command: over SFTP, WebDAV and S3 the option does not apply, and the greyed
// item says so. The recursive listing applies to all: over SFTP it is one "find" on the server,
// over WebDAV one PROPFIND of "Depth: infinity", over S3 the bucket's pages without a delimiter.
void TFormMain::UpdateSiteOptions(TSiteProtocol Protocol)
{
    OptionsStatListing->setEnabled(IsFtp(Protocol));
}

void TFormMain::OptionsStatListingClick()
{
    Settings->StatListing.Value = !Settings->StatListing.Value;
    UpdateStatListingMenu();
}

// The bar shows the whole site's figures beside the files of the tree scanned.
void TFormMain::ShowQuota() { QuotaBar->ShowQuota(SiteQuota, RootList ? RootList->Total : 0); }

void TFormMain::OptionsAllowedSpaceClick()
{
    FormSpace->Allowance = Settings->BytesAllowed.Value;
    FormSpace->ServerReport = SiteQuota ? ServerReport(*SiteQuota) : QString();
    if (FormSpace->exec() != QDialog::Accepted) return;
    Settings->BytesAllowed.Value = FormSpace->Allowance;
    ShowCurrentFolder();
}

// Kept as the scan reads them, one pattern a line, so that the file shows what applies.
void TFormMain::OptionsExcludeClick()
{
    FormExclude->Patterns = QString::fromStdString(Settings->Exclude.Value);
    if (FormExclude->exec() != QDialog::Accepted) return;
    QStringList patterns;
    for (const std::string& pattern : PatternLines(FormExclude->Patterns.toStdString()))
        patterns << QString::fromStdString(pattern);
    Settings->Exclude.Value = patterns.join('\n').toStdString();
}

void TFormMain::OpenEntry(const TFolderData* Data)
{
    const TFolderList* from = Navigation.Shown();
    if (Scanning() || !Navigation.Open(Data)) return;
    ShowCurrentFolder();
    if (from && Navigation.Shown() == from->Parent) SelectLineOf(from);
}

void TFormMain::ListBoxFilesDblClick()
{
    const QModelIndex line = ListBoxFiles->currentIndex();
    if (!line.isValid()) return;
    OpenEntry(static_cast<const TFolderData*>(TPieChart::LineObject(line)));
}

void TFormMain::PieChartDblClick()
{
    OpenEntry(static_cast<const TFolderData*>(PieChart->SelectedObject()));
}

void TFormMain::BitBtnUpClick()
{
    const TFolderList* from = Navigation.Shown();
    if (ListBoxFiles->model()->rowCount() == 0 || Scanning() || !Navigation.Up()) return;
    ShowCurrentFolder();
    SelectLineOf(from);
}

// The hint names the line's entry (its text from the first blank on, trimmed), for a folder
// not read whole with the server's reply, then its details; the line and its slice show it
// as their tooltip.
QString TFormMain::LineHint(size_t Line) const
{
    const TStringListWithDouble& lines = PieChart->Slices();
    const auto* data = static_cast<const TFolderData*>(lines.Objects(Line).SourceObject);
    // A comparison's line holds its change between the value and the label.
    const std::string* comparisonHint = Comparison.Hint(Line);
    if (comparisonHint) return QString::fromStdString(*comparisonHint);
    const TFolderList* shown = Navigation.Shown();
    return EntryDetails(data, DropField(lines.Strings(Line)), shown ? shown->Total : 0);
}
