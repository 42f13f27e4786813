// TFormMain: comparing the tree shown with an earlier scan, kept by the window or saved in a
// file. The folder view follows the comparison in MainView.cpp.
#include "MainForm.h"

#include "CompareForm.h"
#include "HistoryForm.h"
#include "HistorySeries.h"
#include "SavedScan.h"
#include "ScanArchive.h"
#include "ShownText.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>

#include <algorithm>

void TFormMain::MenuViewCompareClick()
{
    if (!DisplayedList() || Scanning()) return;
    std::vector<TArchivedScan> scans = TScanArchive().List(KeptScanSite(OpenedSite, *RootList));
    // The scan on screen would show no change at all.
    std::erase_if(scans, [&](const TArchivedScan& scan) { return scan.File == KeptScanFile; });
    const TMainSettings& settings = *Settings;
    FormCompare->ShowScans(scans, {settings.Units.Value, settings.ClusterSize.Value,
                                   settings.BytesAllowed.Value, settings.IncludeFolders.Value});
    if (FormCompare->exec() != QDialog::Accepted) return;
    CompareWithFile(FormCompare->ChosenFile, FormCompare->ChosenLabel);
}

// The site's total over its kept scans; a click on a scan compares the tree shown with it.
void TFormMain::MenuViewHistoryClick()
{
    if (!DisplayedList() || Scanning()) return;
    const std::string site = KeptScanSite(OpenedSite, *RootList);
    const std::vector<TArchivedScan> scans = TScanArchive().List(site);
    THistorySeries series = HistorySeriesOf(scans);
    std::optional<size_t> shown;
    for (size_t i = 0; i < series.Scans.size(); ++i)
        if (series.Scans[i].File == KeptScanFile) shown = i;
    FormHistory->ShowHistory(ShownText(site), std::move(series), shown);
    if (FormHistory->exec() != QDialog::Accepted) return;
    CompareWithFile(FormHistory->ChosenFile, FormHistory->ChosenLabel);
}

bool TFormMain::CompareWithFile(const QString& File, const QString& Label)
{
    auto older = std::make_unique<TFolderList>(nullptr, "");
    QString error;
    QFile file(File);
    if (!file.open(QIODevice::ReadOnly)) {
        error = file.errorString();
    } else {
        try {
            ReadSavedScan(file, *older);
        } catch (const std::exception& failure) {
            error = QString::fromUtf8(failure.what());
        }
    }
    if (!error.isEmpty()) {
        QMessageBox box(QMessageBox::Critical, QApplication::applicationName(),
                        ErrorBoxText(tr("%1 cannot be compared: %2").arg(File, error)),
                        QMessageBox::Ok, this);
        box.exec();
        return false;
    }
    CompareWith(std::move(older), Label);
    return true;
}

void TFormMain::CompareWith(std::unique_ptr<TFolderList> Older, const QString& Label)
{
    Comparison.Start(std::move(Older), Label);
    ShowCurrentFolder();
}

void TFormMain::MenuViewNoComparisonClick()
{
    Comparison.Stop();
    ShowCurrentFolder();
}
