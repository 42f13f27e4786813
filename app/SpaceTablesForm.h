// The window beside the main one that says what the space below the folder shown is: its
// largest files, or its space by type or by year of last change, each line with a bar of its
// share of the folder.
#pragma once

#include "SpaceTableRows.h"

#include <QDialog>

#include <vector>

class QLabel;
class QTreeWidget;

// Owned by the main window, shown beside it (not modal) and filled again whenever the main
// window shows another folder. It points into the tree shown, so the main window empties it
// (ShowTables with no folder) before that tree is freed.
class TFormSpaceTables : public QDialog {
    Q_OBJECT
public:
    explicit TFormSpaceTables(QWidget* Parent = nullptr);

    // Shows View of Folder (none: nothing), beside Then in a comparison; Now places the months.
    void ShowTables(TSpaceView View, const TFolderList* Folder, const TFolderList* Then,
                    int64_t Now);
    TSpaceView View() const { return ShownView; }

    QTreeWidget* TableSpace = nullptr;

signals:
    // A largest file was double-clicked: entry Index of Folder.
    void FileChosen(const TFolderList* Folder, size_t Index);

private:
    void TableSpaceDblClick();

    QLabel* LabelFolder = nullptr;
    TSpaceView ShownView = TSpaceView::LargestFiles;
    std::vector<TSpaceRow> Rows;
};
