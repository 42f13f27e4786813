// TFormMain: saved scans. File > Export scan writes the tree in ncdu's export format; File >
// Open scan and --open show one (ours, or ncdu's of a local folder) with no server involved.
#include "MainForm.h"

#include "FreedMemory.h"
#include "PieChart.h"
#include "SavedScan.h"
#include "WholeFile.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTimer>

namespace {

QString ScanFileFilter() { return TFormMain::tr("Saved scans (*.json);;All files (*)"); }

// Where an export goes unless the user says otherwise: the scanned site and the day, in the
// folder of the last saved scan opened, else the home folder.
QString SuggestedExportName(const TLogin& Login, const QString& OpenedFile)
{
    if (!OpenedFile.isEmpty()) return OpenedFile;
    QString site = QString::fromStdString(SiteAddress(Login));
    site.replace(QRegularExpression("[^A-Za-z0-9._-]"), "_");
    if (site.isEmpty()) site = "orvanta";
    return QDir::home().filePath(site + "-" + QDate::currentDate().toString(Qt::ISODate) + ".json");
}

} // namespace

void TFormMain::MenuFileOpenScanClick()
{
    TimerRun->stop();
    if (Scanning()) return;
    const QString file = QFileDialog::getOpenFileName(
        this, tr("Open scan"), OpenedScanFile.isEmpty() ? QDir::homePath() : OpenedScanFile,
        ScanFileFilter());
    if (!file.isEmpty()) ReadScanFile(file);
}

void TFormMain::MenuFileExportScanClick()
{
    if (Scanning() || !MenuFileExportScan->isEnabled()) return;
    const QString file = QFileDialog::getSaveFileName(
        this, tr("Export scan"), SuggestedExportName(OpenedSite, OpenedScanFile), ScanFileFilter());
    if (!file.isEmpty()) ExportScanFile(file);
}

void TFormMain::ReadScanFile(const QString& File)
{
    QFile in(File);
    if (!in.open(QIODevice::ReadOnly)) {
        ShowErrorBox(tr("Cannot read %1: %2").arg(File, in.errorString()));
        return;
    }
    setCursor(Qt::BusyCursor);
    // Read and checked while the tree shown stays, which it does if the file is no saved scan;
    // only then is it freed, before the new tree is built in its room.
    TSavedScan scan;
    try {
        scan = ParseSavedScan(in);
    } catch (const std::exception& error) {
        unsetCursor();
        ShowErrorBox(tr("Cannot open %1: %2").arg(File, QString::fromStdString(error.what())));
        return;
    }
    // Refresh keeps a comparison; another scan is not what the earlier one was compared with.
    if (File != OpenedScanFile) Comparison.Stop();
    LetGoOfTree();
    RootList = std::make_unique<TFolderList>(nullptr, ".");
    GiveBackFreedMemory();
    SiteQuota = scan.Quota();
    BuildSavedTree(std::move(scan), *RootList);
    GiveBackFreedMemory(); // the entries the file held, freed as the tree was built
    unsetCursor();
    // Its top is all that was measured: the allowance and the folders' own space apply to it
    // as they do to a site's root.
    RootList->IsRoot = true;
    OpenedScanFile = File;
    setWindowTitle(TitlePrefix + QFileInfo(File).fileName());
    ScanNotice.clear();
    const TScanOutcome outcome = DescribeScanOutcome(*RootList, false, {});
    ScanOutcome = outcome.Text;
    ScanOutcomeTip = outcome.Details;
    ShowOutcome();
    ShowQuota();
    EnableCommands(true);
    MenuViewRefresh->setEnabled(true);
    MenuFileExportScan->setEnabled(true);
    ShowFolder(RootList.get());
}

bool TFormMain::ExportScanFile(const QString& File)
{
    const TSavedScanHeader header{"orvanta", QCoreApplication::applicationVersion().toStdString(),
                                  QDateTime::currentSecsSinceEpoch(),
                                  double(Settings->ClusterSize.Value), SiteQuota};
    try {
        WriteFileWhole(QFile::encodeName(File).toStdString(),
                       [&](std::ostream& out) { WriteSavedScan(out, *RootList, header); });
        return true;
    } catch (const EFileWriteError& error) {
        ShowErrorBox(tr("Cannot write %1: %2").arg(File, QString::fromLocal8Bit(error.what())));
        return false;
    }
}
