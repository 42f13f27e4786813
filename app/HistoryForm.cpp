// TFormHistory; see HistoryForm.h.
#include "HistoryForm.h"

#include "CompareForm.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr QSize kStartSize(640, 400);

} // namespace

TFormHistory::TFormHistory(QWidget* Parent) : QDialog(Parent)
{
    setWindowTitle(tr("Orvanta - history"));
    auto* layout = new QVBoxLayout(this);
    Heading = new QLabel(this);
    Heading->setWordWrap(true);
    layout->addWidget(Heading);
    Plot = new THistoryPlot(this);
    Plot->setObjectName("HistoryPlot");
    Plot->OnScanClick = [this](size_t scan) { ScanClick(scan); };
    layout->addWidget(Plot, 1);
    auto* buttons = new QDialogButtonBox(this);
    ButtonClose = buttons->addButton(QDialogButtonBox::Close);
    // Close has the reject role, so it raises rejected, not accepted; exec() then does not return
    // Accepted and the caller compares nothing.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(kStartSize);
}

void TFormHistory::ShowHistory(const QString& Site, THistorySeries Series,
                               std::optional<size_t> Shown)
{
    // The same dialog is shown again and again, so a choice from an earlier showing is dropped
    // first.
    ChosenFile.clear();
    ChosenLabel.clear();
    Heading->setText(
        Series.Scans.empty()
            ? tr("No scan of %1 is kept yet.").arg(Site)
            : tr("The total of %1 in each of its %n kept scans. Click a scan's point to compare "
                 "the scan shown with it.",
                 nullptr, int(Series.Scans.size()))
                  .arg(Site));
    // Moved only now, for the heading above still reads Series.Scans.
    Plot->SetSeries(std::move(Series), Shown);
}

// Scan counts from the oldest, as the series does, and must lie within the series last given to
// the plot. Both texts are set before accept(), since the caller reads them once exec() returns.
void TFormHistory::ScanClick(size_t Scan)
{
    const THistoryScan& scan = Plot->Series().Scans[Scan];
    ChosenFile = QString::fromStdString(scan.File);
    ChosenLabel = tr("the scan of %1").arg(ScanDateText(scan.Time));
    accept();
}
