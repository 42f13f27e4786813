// The "Compare with" dialog: the kept scans of the site shown, newest first, and a button that
// picks any saved scan file instead.
#pragma once

#include "FolderSummary.h"
#include "ScanArchive.h"

#include <QDialog>

#include <vector>

class QLabel;
class QPushButton;
class QTreeWidget;

// Owned by the main window and shown with exec(). The caller fills it with ShowScans; after
// QDialog::Accepted, ChosenFile names the scan to compare with and ChosenLabel says which it is
// for the status bar ("the scan of" its date, or "the scan in" the file).
class TFormCompare : public QDialog {
    Q_OBJECT
public:
    explicit TFormCompare(QWidget* Parent = nullptr);

    // Lists Scans with their totals in the unit and cluster allowance of Options; the newest
    // is chosen.
    void ShowScans(const std::vector<TArchivedScan>& Scans, const TSummaryOptions& Options);

    QString ChosenFile;
    QString ChosenLabel;

private:
    void ButtonCompareClick();
    void ButtonOtherFileClick();
    void ScanListChange();

    QLabel* LabelScans = nullptr;
    QTreeWidget* ScanList = nullptr;
    QPushButton* ButtonCompare = nullptr;
    QPushButton* ButtonOtherFile = nullptr;
    QPushButton* ButtonCancel = nullptr;
    std::vector<TArchivedScan> Scans;
};

// A kept scan's date as the dialog and the status bar write it: in the user's locale.
QString ScanDateText(int64_t Timestamp);
