// TFormMain: the space tables beside the window (the largest files, space by type and by age)
// for the folder shown, and a largest file shown in its folder.
#include "MainForm.h"

#include "PieChart.h"
#include "SpaceTablesForm.h"

#include <QListView>

#include <ctime>

// Fills the separate window of space tables from the folder displayed here, and leads back from
// one of a folder's entries to its line in the list. The menu click chooses the view and opens the
// window, while the refresh keeps the view already chosen there and does nothing unless the window
// is visible. Both pass the folder displayed, its counterpart from Comparison and the present
// time.
void TFormMain::MenuViewSpaceClick(QAction* Sender)
{
    const TSpaceView view = Sender == MenuViewByType  ? TSpaceView::ByType
                            : Sender == MenuViewByAge ? TSpaceView::ByAge
                                                      : TSpaceView::LargestFiles;
    const TFolderList* shown = DisplayedList();
    if (!shown) return;
    FormSpaceTables->ShowTables(view, shown, Comparison.SameFolder(*shown), std::time(nullptr));
    FormSpaceTables->show();
    FormSpaceTables->raise();
}

void TFormMain::ShowSpaceTables()
{
    if (!FormSpaceTables->isVisible()) return;
    const TFolderList* shown = DisplayedList();
    // With no folder displayed the tables are given null, and Comparison is not asked, as
    // SameFolder needs a folder.
    FormSpaceTables->ShowTables(FormSpaceTables->View(), shown,
                                shown ? Comparison.SameFolder(*shown) : nullptr,
                                std::time(nullptr));
}

void TFormMain::ShowFileInFolder(const TFolderList* Folder, size_t Index)
{
    ShowFolder(Folder);
    // Index counts the folder's own entries, which the list may show in another order, so the line
    // is found by comparing entry pointers.
    const TFolderData* entry = Folder->Objects(Index);
    const QAbstractItemModel& lines = *ListBoxFiles->model();
    for (int i = 0; i < lines.rowCount(); ++i) {
        const QModelIndex line = lines.index(i, 0);
        if (TPieChart::LineObject(line) == entry) {
            ListBoxFiles->setCurrentIndex(line);
            ListBoxFiles->scrollTo(line);
            break;
        }
    }
    activateWindow();
    raise();
}
