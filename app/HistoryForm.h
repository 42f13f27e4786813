// The "History" dialog: the plot of the site's total over its kept scans, its largest top
// folders stacked; a click on a scan's point chooses that scan to compare the one shown with.
#pragma once

#include "HistoryPlot.h"

#include <QDialog>

#include <optional>

class QLabel;
class QPushButton;

// Owned by the main window and shown with exec(). After QDialog::Accepted, ChosenFile names
// the scan clicked and ChosenLabel says which it is for the status bar.
class TFormHistory : public QDialog {
    Q_OBJECT
public:
    explicit TFormHistory(QWidget* Parent = nullptr);

    // Site names the site for the heading; Shown is the scan on screen, marked in the plot.
    void ShowHistory(const QString& Site, THistorySeries Series, std::optional<size_t> Shown);

    THistoryPlot* Plot = nullptr;
    QString ChosenFile;
    QString ChosenLabel;

private:
    void ScanClick(size_t Scan);

    QLabel* Heading = nullptr;
    QPushButton* ButtonClose = nullptr;
};
