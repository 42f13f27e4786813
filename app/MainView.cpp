// TFormMain: showing a folder, the display options, and moving through the tree.
#include "MainForm.h"

#include "FolderSummary.h"
#include "NameText.h"
#include "PieChart.h"
#include "SpaceForm.h"
#include "TextRules.h"

#include <QListWidget>
#include <QPushButton>

namespace {

constexpr int32_t kClusterSizes[7] = {0, 1024, 2048, 4096, 8192, 16384, 32768};
constexpr int32_t kConnectionCounts[4] = {1, 2, 4, 8};

} // namespace

void TFormMain::ShowFolder(const TFolderList* List)
{
    if (!List) return;
    DisplayedList = List;
    const TFolderSummary summary = SummarizeFolder(
        *List, {Units->Value, ClusterSize->Value, BytesAllowed->Value, IncludeFolders->Value});
    PieChart->LoadSlices(summary.Lines);
    SetPanel(0, "Bytes: " + GroupedNumber(summary.Sum));
    SetPanel(1, "Files: " + GroupedNumber(List->FileCount));
    SetPanel(2, "Folders: " + GroupedNumber(List->FolderCount));
    SetPanel(3, NameToDisplay(List->Path()) + "....");
    BitBtnUp->setEnabled(List->Parent != nullptr);
}

void TFormMain::UpdateUnitsMenu()
{
    QAction* const items[] = {MenuUnitsBytes, MenuUnitsKB, MenuUnitsMB, MenuUnitsCount};
    const int unit = UnitCode(Units->Value);
    if (unit <= kUnitFileCount) items[unit]->setChecked(true);
    ShowFolder(DisplayedList);
}

void TFormMain::UpdateClusterSizeMenu()
{
    int checked = 0;
    for (int i = 1; i < 7; ++i)
        if (ClusterSize->Value == kClusterSizes[i]) checked = i;
    ClusterSizeItems[checked]->setChecked(true);
    ShowFolder(DisplayedList);
}

void TFormMain::UpdateIncludeFolderSpaceMenu()
{
    OptionsIncludeFolderSpace->setChecked(IncludeFolders->Value);
    ShowFolder(DisplayedList);
}

void TFormMain::MenuUnitsClick(QAction* Sender)
{
    QAction* const items[] = {MenuUnitsBytes, MenuUnitsKB, MenuUnitsMB, MenuUnitsCount};
    for (int unit = 0; unit < 4; ++unit)
        if (items[unit] == Sender) Units->Value = unit;
    UpdateUnitsMenu();
}

void TFormMain::ClusterSizeClick(QAction* Sender)
{
    for (int i = 0; i < 7; ++i)
        if (ClusterSizeItems[i] == Sender) ClusterSize->Value = kClusterSizes[i];
    UpdateClusterSizeMenu();
}

void TFormMain::OptionsIncludeFolderSpaceClick()
{
    IncludeFolders->Value = !IncludeFolders->Value;
    UpdateIncludeFolderSpaceMenu();
}

// A count the menu does not offer (set in the settings file) keeps being used, unmarked.
void TFormMain::UpdateConnectionsMenu()
{
    for (int i = 0; i < 4; ++i)
        if (Connections->Value == kConnectionCounts[i]) ConnectionsItems[i]->setChecked(true);
}

void TFormMain::ConnectionsClick(QAction* Sender)
{
    for (int i = 0; i < 4; ++i)
        if (ConnectionsItems[i] == Sender) Connections->Value = kConnectionCounts[i];
    UpdateConnectionsMenu();
}

void TFormMain::UpdateRecursiveListingMenu()
{
    OptionsRecursiveListing->setChecked(RecursiveListing->Value);
}

void TFormMain::OptionsRecursiveListingClick()
{
    RecursiveListing->Value = !RecursiveListing->Value;
    UpdateRecursiveListingMenu();
}

void TFormMain::UpdateStatListingMenu() { OptionsStatListing->setChecked(StatListing->Value); }

void TFormMain::OptionsStatListingClick()
{
    StatListing->Value = !StatListing->Value;
    UpdateStatListingMenu();
}

void TFormMain::OptionsAllowedSpaceClick()
{
    FormSpace->Allowance = BytesAllowed->Value;
    if (FormSpace->exec() != QDialog::Accepted) return;
    BytesAllowed->Value = FormSpace->Allowance;
    ShowFolder(DisplayedList);
}

void TFormMain::OpenEntry(const TFolderData* Data)
{
    if (!Data || Scanning()) return;
    if (Data->ChildList)
        ShowFolder(Data->ChildList.get());
    else
        ShowFolder(Data->ParentList());
}

void TFormMain::ListBoxFilesDblClick()
{
    const QListWidgetItem* item = ListBoxFiles->currentItem();
    if (!item) return;
    OpenEntry(static_cast<const TFolderData*>(TPieChart::ItemObject(*item)));
}

void TFormMain::PieChartDblClick()
{
    OpenEntry(static_cast<const TFolderData*>(PieChart->SelectedObject()));
}

void TFormMain::BitBtnUpClick()
{
    if (ListBoxFiles->count() > 0 && DisplayedList && !Scanning())
        ShowFolder(DisplayedList->Parent);
}

// The hint names the line's entry: its text from the first blank on, trimmed.
void TFormMain::ListBoxFilesClick()
{
    const QListWidgetItem* item = ListBoxFiles->currentItem();
    if (!item) return;
    ListBoxFiles->setToolTip(QString::fromStdString(DropField(item->text().toStdString())));
}
