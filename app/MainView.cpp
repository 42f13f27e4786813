// TFormMain: showing a folder, the display options, and moving through the tree.
#include "MainForm.h"

#include "FolderSummary.h"
#include "GrowthSummary.h"
#include "PieChart.h"
#include "ShownText.h"
#include "SpaceForm.h"
#include "TextRules.h"

#include <QLabel>
#include <QListView>
#include <QPushButton>

void TFormMain::ShowFolder(const TFolderList* List)
{
    if (!List) return;
    DisplayedList = List;
    const TMainSettings& settings = *Settings;
    const TSummaryOptions options{settings.Units.Value, settings.ClusterSize.Value,
                                  settings.BytesAllowed.Value, settings.IncludeFolders.Value};
    if (Comparing()) {
        ShowComparison(*List, options);
    } else {
        ComparisonHints.clear();
        TFolderSummary summary = SummarizeFolder(*List, options);
        PieChart->LoadSlices(std::move(summary.Lines));
        SetPanel(kBytesPanel, tr("Bytes: %1").arg(GroupedNumber(summary.Sum)));
        StatusPanels[kBytesPanel]->setToolTip({});
    }
    ShowCounts(List->FileCount, List->FolderCount);
    QString where = ShownText(List->Path()) + "....";
    if (const std::string error = ReadErrorText(*List); !error.empty())
        where += tr(" (not read whole: %1)").arg(QString::fromStdString(error));
    if (Comparing()) where += tr(" beside %1").arg(OlderLabel);
    SetPanel(kMessagePanel, where);
    BitBtnUp->setEnabled(List->Parent != nullptr);
}

// The entries by growth since the earlier scan, and the folder's change beside its total.
void TFormMain::ShowComparison(const TFolderList& List, const TSummaryOptions& Options)
{
    TGrowthSummary summary = SummarizeGrowth(List, SameFolderIn(*OlderRoot, List), Options);
    ComparisonHints = std::move(summary.Hints);
    PieChart->LoadSlices(std::move(summary.Lines), TSliceOrder::AsGiven);
    const QString change = (summary.Change > 0 ? "+" : "") + GroupedNumber(summary.Change);
    QString note = summary.NotCompared == 0
                       ? tr("(%1)").arg(change)
                       : tr("(%1; %n not compared)", nullptr, int(summary.NotCompared)).arg(change);
    SetPanel(kBytesPanel, tr("Bytes: %1").arg(GroupedNumber(summary.Sum)) + " " + note);
    StatusPanels[kBytesPanel]->setToolTip(
        tr("The change since %1, of the entries read whole in both scans").arg(OlderLabel));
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
    ShowFolder(DisplayedList);
}

void TFormMain::UpdateClusterSizeMenu()
{
    int checked = 0;
    for (size_t i = 1; i < std::size(kClusterSizeChoices); ++i)
        if (Settings->ClusterSize.Value == kClusterSizeChoices[i].Value) checked = int(i);
    ClusterSizeItems[checked]->setChecked(true);
    ShowFolder(DisplayedList);
}

void TFormMain::UpdateIncludeFolderSpaceMenu()
{
    OptionsIncludeFolderSpace->setChecked(Settings->IncludeFolders.Value);
    ShowFolder(DisplayedList);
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

// STAT is an FTP command: over SFTP the option does not apply, and the greyed item says so.
// The recursive listing applies to both: over SFTP it is one "find" on the server.
void TFormMain::UpdateSiteOptions(TSiteProtocol Protocol)
{
    OptionsStatListing->setEnabled(Protocol != TSiteProtocol::Sftp);
}

void TFormMain::OptionsStatListingClick()
{
    Settings->StatListing.Value = !Settings->StatListing.Value;
    UpdateStatListingMenu();
}

void TFormMain::OptionsAllowedSpaceClick()
{
    FormSpace->Allowance = Settings->BytesAllowed.Value;
    if (FormSpace->exec() != QDialog::Accepted) return;
    Settings->BytesAllowed.Value = FormSpace->Allowance;
    ShowFolder(DisplayedList);
}

void TFormMain::OpenEntry(const TFolderData* Data)
{
    if (!Data || Scanning()) return;
    // Any other line, ".." among them, leads out of the folder shown.
    if (Data->ChildList)
        ShowFolder(Data->ChildList.get());
    else if (DisplayedList)
        ShowFolder(DisplayedList->Parent);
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
    if (ListBoxFiles->model()->rowCount() > 0 && DisplayedList && !Scanning())
        ShowFolder(DisplayedList->Parent);
}

void TFormMain::ListBoxFilesClick() { ShowHint(ListBoxFiles->currentIndex()); }

// The hint names the line's entry (its text from the first blank on, trimmed) and, for a
// folder not read whole, the server's reply; the chart shows it for its current slice too.
void TFormMain::ShowHint(const QModelIndex& Line)
{
    if (!Line.isValid()) return;
    const auto* data = static_cast<const TFolderData*>(TPieChart::LineObject(Line));
    // A comparison's line holds its change between the value and the label.
    const auto row = size_t(Line.row());
    const QString hint = QString::fromStdString(
        row < ComparisonHints.size()
            ? ComparisonHints[row]
            : EntryHint(data, DropField(Line.data().toString().toStdString())));
    ListBoxFiles->setToolTip(hint);
    PieChart->setToolTip(hint);
}
