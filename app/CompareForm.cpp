// The "Compare with" dialog; see CompareForm.h.
#include "CompareForm.h"

#include "ByteUnits.h"
#include "GrowthSummary.h"

#include <QDateTime>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The order here is also the order of the heading labels in ShowScans. The partial mark stays last
// because the last section stretches and the resizing loop stops just before it.
enum TColumn { kDateColumn, kTotalColumn, kFilesColumn, kPartialColumn, kColumnCount };

constexpr QSize kFirstSize(460, 300);

// The totals column's heading and a total in it: the unit the window shows, in bytes where
// that unit counts files.
QString TotalHeading(int Unit)
{
    switch (Unit) {
    case kUnitKB:
        return TFormCompare::tr("Total (KB)");
    case kUnitMB:
        return TFormCompare::tr("Total (MB)");
    case kUnitGrowth:
        return TFormCompare::tr("Total");
    default:
        return TFormCompare::tr("Total (bytes)");
    }
}

QString TotalText(const TArchivedScan& Scan, const TSummaryOptions& Options)
{
    const int unit = UnitCode(Options.Units);
    // Each file adds half a cluster, as EntryValue does for the summary lines, so the totals here
    // match those of the main view: 10 files of 100,000 bytes in all with 4,096-byte clusters give
    // 120,480.
    const double bytes = Scan.Total + Scan.Files * (Options.ClusterSize * 0.5);
    switch (unit) {
    case kUnitKB:
        return QLocale().toString(bytes / kKilobyte, 'f', 1);
    case kUnitMB:
        return QLocale().toString(bytes / kMegabyte, 'f', 3);
    case kUnitGrowth:
        return QString::fromStdString(HumanSizeText(bytes));
    // Takes the file count unit as well as bytes, since the number of files already has its own
    // column.
    default:
        return QLocale().toString(bytes, 'f', 0);
    }
}

} // namespace

QString ScanDateText(int64_t Timestamp)
{
    return QLocale().toString(QDateTime::fromSecsSinceEpoch(Timestamp), QLocale::ShortFormat);
}

TFormCompare::TFormCompare(QWidget* Parent) : QDialog(Parent)
{
    setWindowTitle(tr("Compare with"));
    LabelScans = new QLabel(this);
    LabelScans->setWordWrap(true);
    ScanList = new QTreeWidget(this);
    ScanList->setObjectName(QStringLiteral("ScanList"));
    ScanList->setAccessibleName(tr("Earlier scans"));
    ScanList->setRootIsDecorated(false);
    ScanList->setColumnCount(kColumnCount);
    ScanList->header()->setStretchLastSection(true);
    // The "&" in the label's text gives a shortcut key that moves the focus to the list.
    LabelScans->setBuddy(ScanList);
    connect(ScanList, &QTreeWidget::currentItemChanged, this, &TFormCompare::ScanListChange);
    connect(ScanList, &QTreeWidget::itemDoubleClicked, this, &TFormCompare::ButtonCompareClick);

    ButtonCompare = new QPushButton(tr("Compare"), this);
    ButtonCompare->setObjectName(QStringLiteral("ButtonCompare"));
    ButtonCompare->setDefault(true);
    connect(ButtonCompare, &QPushButton::clicked, this, &TFormCompare::ButtonCompareClick);
    ButtonOtherFile = new QPushButton(tr("Other file..."), this);
    ButtonOtherFile->setObjectName(QStringLiteral("ButtonOtherFile"));
    connect(ButtonOtherFile, &QPushButton::clicked, this, &TFormCompare::ButtonOtherFileClick);
    ButtonCancel = new QPushButton(tr("Cancel"), this);
    ButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ButtonOtherFile);
    buttons->addStretch();
    buttons->addWidget(ButtonCompare);
    buttons->addWidget(ButtonCancel);
    auto* whole = new QVBoxLayout(this);
    whole->addWidget(LabelScans);
    whole->addWidget(ScanList, 1);
    whole->addLayout(buttons);
    resize(kFirstSize);
}

void TFormCompare::ShowScans(const std::vector<TArchivedScan>& NewScans,
                             const TSummaryOptions& Options)
{
    // Kept as a copy in row order, because ButtonCompareClick uses a row's index to find its scan.
    // Sorting the tree by itself would break that match.
    Scans = NewScans;
    // The dialog is filled again for each use, so the choice of the last run must not linger.
    ChosenFile.clear();
    ChosenLabel.clear();
    ScanList->clear();
    ScanList->setHeaderLabels(
        {tr("Scanned"), TotalHeading(UnitCode(Options.Units)), tr("Files"), QString()});
    for (const TArchivedScan& scan : Scans) {
        auto* item = new QTreeWidgetItem(ScanList);
        item->setText(kDateColumn, ScanDateText(scan.Timestamp));
        item->setText(kTotalColumn, TotalText(scan, Options));
        item->setText(kFilesColumn, QLocale().toString(scan.Files));
        if (scan.Partial) item->setText(kPartialColumn, tr("partial"));
        for (int column : {kTotalColumn, kFilesColumn})
            item->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
    }
    // The partial column is left out, as it takes whatever width remains.
    for (int column = 0; column < kPartialColumn; ++column)
        ScanList->resizeColumnToContents(column);
    LabelScans->setText(Scans.empty() ? tr("No earlier scan of this site is kept. Other file... "
                                           "compares the folder shown with any saved scan.")
                                      : tr("Earlier &scans of this site:"));
    // Row 0 is the newest scan only if the caller passes the scans newest first; nothing is sorted
    // here.
    if (!Scans.empty()) ScanList->setCurrentItem(ScanList->topLevelItem(0));
    // Called directly because a list that was empty and stays empty changes no current item and
    // sends no signal, which would leave Compare enabled with nothing to compare.
    ScanListChange();
    (Scans.empty() ? ButtonOtherFile : static_cast<QWidget*>(ScanList))->setFocus();
}

void TFormCompare::ScanListChange() { ButtonCompare->setEnabled(ScanList->currentItem()); }

void TFormCompare::ButtonCompareClick()
{
    // Without a current item the index is -1, and the dialog stays open. Double-clicking a row
    // arrives here too.
    const int row = ScanList->indexOfTopLevelItem(ScanList->currentItem());
    if (row < 0) return;
    ChosenFile = QString::fromStdString(Scans[size_t(row)].File);
    ChosenLabel = tr("the scan of %1").arg(ScanDateText(Scans[size_t(row)].Timestamp));
    accept();
}

void TFormCompare::ButtonOtherFileClick()
{
    const QString file =
        QFileDialog::getOpenFileName(this, tr("Compare with a saved scan"), QString(),
                                     tr("Saved scans (*.json);;All files (*)"));
    // Cancelling the file dialog gives an empty name and returns to this dialog with the earlier
    // choice untouched. The file is not opened here: CompareWithFile reads it after the dialog
    // closes and reports any failure.
    if (file.isEmpty()) return;
    ChosenFile = file;
    ChosenLabel = tr("the scan in %1").arg(QFileInfo(file).fileName());
    accept();
}
