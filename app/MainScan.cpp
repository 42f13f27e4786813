// TFormMain: opening a site and scanning it through the scan controller, with progress in the
// status bar.
#include "MainForm.h"

#include "AnonymousLogin.h"
#include "FolderSummary.h"
#include "FreedMemory.h"
#include "NetrcFile.h"
#include "OpenForm.h"
#include "PieChart.h"
#include "ReadErrors.h"
#include "ScanArchive.h"
#include "ShownText.h"
#include "SiteError.h"
#include "TextRules.h"
#include "TrustedPeers.h"

#include <QApplication>
#include <QDateTime>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <algorithm>

namespace {

// The site as the settings keep it, into the dialog; the password is not among them.
void ShowSiteIn(TFormOpenFTP& Dialog, const TMainSettings& Settings)
{
    Dialog.Site = QString::fromStdString(Settings.Host.Value);
    Dialog.UserName = QString::fromStdString(Settings.User.Value);
    Dialog.Directory = QString::fromStdString(Settings.Root.Value);
    Dialog.ProxyHost = QString::fromStdString(Settings.Proxy.Value);
    Dialog.ProxyPortNumber = Settings.ProxyPort.Value;
    Dialog.SavePassword = Settings.SavePW.Value;
    Dialog.KeyFile = QString::fromStdString(Settings.KeyFile.Value);
    Dialog.Endpoint = QString::fromStdString(Settings.Endpoint.Value);
    Dialog.Profile = QString::fromStdString(Settings.Profile.Value);
}

// The confirmed site back into the settings, for the next run.
void KeepSiteFrom(const TFormOpenFTP& Dialog, TMainSettings& Settings)
{
    Settings.Host.Value = Dialog.Site.toStdString();
    Settings.User.Value = Dialog.UserName.toStdString();
    Settings.Root.Value = Dialog.Directory.toStdString();
    Settings.Proxy.Value = Dialog.ProxyHost.toStdString();
    Settings.ProxyPort.Value = Dialog.ProxyPortNumber;
    Settings.SavePW.Value = Dialog.SavePassword;
    Settings.KeyFile.Value = Dialog.KeyFile.toStdString();
    Settings.Endpoint.Value = Dialog.Endpoint.toStdString();
    Settings.Profile.Value = Dialog.Profile.toStdString();
}

} // namespace

QString GroupedNumber(double Value)
{
    QString separator = QLocale().groupSeparator();
    if (separator.isEmpty()) separator = ",";
    return QString::fromStdString(FormatGrouped(Value, separator.toStdString()));
}

TScanOutcome DescribeScanOutcome(const TFolderList& Root, bool Cancelled, const QString& Notice)
{
    // A tooltip of a few dozen lines still fits on a screen.
    constexpr size_t kMostDetails = 30;
    const TReadErrors errors = CollectReadErrors(Root);
    TScanOutcome outcome;
    QStringList texts;
    const size_t unreadable = errors.Unreadable.size();
    const size_t partly = errors.WithUnreadLines.size();
    if (unreadable > 0)
        texts << (unreadable == 1 ? TFormMain::tr("%1 folder could not be read")
                                  : TFormMain::tr("%1 folders could not be read"))
                     .arg(GroupedNumber(double(unreadable)));
    if (partly > 0)
        texts << (partly == 1 ? TFormMain::tr("%1 folder was read in part")
                              : TFormMain::tr("%1 folders were read in part"))
                     .arg(GroupedNumber(double(partly)));
    if (Root.Partial) {
        if (Cancelled)
            texts << TFormMain::tr("Cancelled: only what was scanned is counted");
        else
            texts << (Notice.isEmpty()
                          ? TFormMain::tr("The scan ended before the tree was complete")
                          : Notice);
    }
    outcome.Text = texts.join("; ");

    QStringList details;
    for (const auto* group : {&errors.Unreadable, &errors.WithUnreadLines}) {
        for (const TFolderList* list : *group) {
            if (size_t(details.size()) == kMostDetails) break;
            details << ShownText(list->Path()) + ": " +
                           QString::fromStdString(ReadErrorText(*list));
        }
    }
    if (unreadable + partly > kMostDetails)
        details << TFormMain::tr("and %1 more")
                       .arg(GroupedNumber(double(unreadable + partly - kMostDetails)));
    if (Root.Partial) details << outcome.Text.section("; ", -1);
    outcome.Details = details.join("\n");
    return outcome;
}

// The window's first showing opens what the command line named, else the site dialog.
void TFormMain::TimerRunTimer()
{
    const QString scanFile = std::exchange(StartScanFile, {});
    const QString siteUrl = std::exchange(StartSiteUrl, {});
    if (!scanFile.isEmpty())
        ReadScanFile(scanFile);
    else if (!Scanning())
        OpenSite(siteUrl);
}

void TFormMain::MenuFileOpenClick()
{
    TimerRun->stop();
    if (!Scanning()) OpenSite();
}

void TFormMain::OpenSite(const QString& SiteUrl)
{
    MenuViewRefresh->setEnabled(false);
    TFormOpenFTP& dialog = *FormOpenFTP;
    ShowSiteIn(dialog, *Settings);
    dialog.Password =
        Settings->SavePW.Value ? QString::fromStdString(SavedPassword->Load()) : QString();
    if (!SiteUrl.isEmpty()) FillInFromUrl(dialog, SiteUrl);
    ConfirmSite();
}

// The site dialog as it is filled in, and the scan of the site it confirms.
void TFormMain::ConfirmSite()
{
    TFormOpenFTP& dialog = *FormOpenFTP;
    if (dialog.exec() != QDialog::Accepted) return;

    KeepSiteFrom(dialog, *Settings);
    Comparison.Stop(); // an earlier scan of the site shown before
    if (dialog.SavePassword)
        SavedPassword->Save(dialog.Password.toStdString());
    else
        SavedPassword->Forget();

    setWindowTitle(TitlePrefix + dialog.Site);
    TLogin site;
    try {
        site = SiteLoginFrom(dialog);
    } catch (const EProxyNotForProtocol& refusal) {
        ShowErrorBox(QString::fromStdString(ProxyRefusalText(refusal)));
        ConfirmSite();
        return;
    } catch (const ESiteError& error) {
        ShowErrorBox(QString::fromStdString(error.what()));
        ConfirmSite();
        return;
    }
    OpenedScanFile.clear();
    UpdateSiteOptions(site.Protocol);
    OpenedSite = std::move(site);
    TrustAsked = false;
    LetGoOfTree(); // SetRoot frees the old tree
    RootList->SetRoot(dialog.Directory.toStdString());
    StartScan(true);
}

// A site handed over on the command line, as a file manager hands an ftp:// location: what
// it names replaces the stored site. As in any FTP URL, one that names no user logs in
// anonymously, unless ~/.netrc keeps a login for the host; and the saved password goes only
// to the site and user it was saved for.
void TFormMain::FillInFromUrl(TFormOpenFTP& Dialog, const QString& SiteUrl)
{
    TSiteUrl url;
    try {
        url = ParseSiteUrl(SiteUrl.toStdString());
    } catch (const ESiteError&) {
        // Shown as given, so that "Open site" names what is wrong with it.
        Dialog.Site = SiteUrl;
        Dialog.Password.clear();
        return;
    }
    Dialog.Site = QString::fromStdString(SiteText(url));
    if (url.User)
        Dialog.UserName = QString::fromStdString(*url.User);
    else if (url.Protocol != TSiteProtocol::Sftp && url.Protocol != TSiteProtocol::S3 &&
             SiteUrl.contains(QLatin1String("://")))
        Dialog.UserName = NetrcLoginFor(url.Host, DefaultNetrcPath())
                              ? QString()
                              : QString::fromUtf8(kAnonymousUser);
    const bool savedFor = Dialog.Site.toStdString() == Settings->Host.Value &&
                          Dialog.UserName.toStdString() == Settings->User.Value;
    if (url.Password)
        Dialog.Password = QString::fromStdString(*url.Password);
    else if (!savedFor)
        Dialog.Password.clear();
    if (url.Folder) Dialog.Directory = QString::fromStdString(*url.Folder);
}

void TFormMain::MenuViewRefreshClick()
{
    if (Scanning()) return;
    TrustAsked = false;
    if (OpenedScanFile.isEmpty())
        StartScan(false);
    else
        ReadScanFile(OpenedScanFile);
}

void TFormMain::ButtonCancelClick() { Scanner->Stop(); }

void TFormMain::ShowScanProgress(const TScanProgress& Progress)
{
    ShowCounts(int32_t(Progress.Files), int32_t(Progress.Folders));
    ScanReadAny = Progress.Files > 0 || Progress.Folders > 0;
    ProgressText = tr("Scanning %1...").arg(ShownText(Progress.Folder));
    ShowProgress();
}

void TFormMain::ShowScanNotice(const QString& Text)
{
    ScanNotice = ShownText(Text);
    ShowOutcome();
}

void TFormMain::ShowProgress() { SetPanel(kMessagePanel, ProgressText); }

// Nothing may follow the old tree once it is freed: the chart and the list let go of it
// first, and the commands that show, navigate, open or refresh stay off until the scan ends.
void TFormMain::LetGoOfTree()
{
    PieChart->LoadSlices({});
    Navigation.Show(nullptr);
    EnableCommands(false);
    ShowEmptyHint();
}

void TFormMain::StartScan(bool FromOpenSite)
{
    setCursor(Qt::BusyCursor);
    SetPanel(kMessagePanel, "");
    // The totals of the last folder shown go with its tree.
    SetPanel(kBytesPanel, "");
    ScanOutcome.clear();
    ScanOutcomeTip.clear();
    ScanNotice.clear();
    ShowOutcome();
    ScanFromOpenSite = FromOpenSite;
    LetGoOfTree();
    RootList->Clear();
    GiveBackFreedMemory(); // before the new tree is built, so that it can take that room
    ProgressText.clear();
    ScanReadAny = false;
    TScanOptions options;
    options.Connections = Settings->Connections.Value == kAutomaticConnections
                              ? kAutomaticConnections
                              : std::clamp(Settings->Connections.Value, 1, kMaxConnections);
    options.RecursiveListing = Settings->RecursiveListing.Value;
    options.StatListing = Settings->StatListing.Value;
    TLogin site = OpenedSite;
    if (site.Protocol != TSiteProtocol::Ftp)
        site.TrustedFingerprint = TrustedPeers->FingerprintFor(TrustedSiteName(site));
    options.Lister = MakeListers(site, options, Scanner->StopFlag());
    Scanner->Start(*RootList, std::move(options),
                   [this](const TFolderList& Root) { return KeepScan(Root); });
    ShowEmptyHint();
}

// Runs on the worker, after a scan: every scan that read anything is kept, so that a later one
// can be compared with it. A failed scan, or one cancelled before anything was read, is not.
// Returns a notice when it could not be kept.
QString TFormMain::KeepScan(const TFolderList& Root)
{
    KeptScanFile.clear();
    if (Root.Partial && Root.Count() == 0) return {};
    try {
        TScanArchive archive;
        archive.ProgramVersion = QCoreApplication::applicationVersion().toStdString();
        KeptScanFile =
            archive.Save(KeptScanSite(OpenedSite, Root), Root, QDateTime::currentSecsSinceEpoch())
                .File;
    } catch (const std::exception& error) {
        return tr("This scan could not be kept: %1").arg(QString::fromUtf8(error.what()));
    }
    return {};
}

// What every end of a scan does first; false when the window closes instead, as asked for
// during the scan.
bool TFormMain::EndScan()
{
    GiveBackFreedMemory(); // the listings the scan's threads held
    unsetCursor();
    EnableCommands(true);
    ShowEmptyHint();
    if (!CloseAfterScan) return true;
    close();
    emit ScanEnded();
    return false;
}

void TFormMain::ScanFinished(const TScanResult& Result)
{
    if (!EndScan()) return;
    if (Result.Error) {
        // Refresh stays off after a failed first scan of a site, as it was during the scan.
        if (ScanFromOpenSite) MenuViewRefresh->setEnabled(false);
        // The progress of a scan that failed says nothing true any more.
        SetPanel(kMessagePanel, {});
        ShowErrorBox(*Result.Error);
        emit ScanEnded();
        // A first scan that counted nothing failed on what the dialog holds (the password,
        // most often): it is offered again as the user typed it, to be put right.
        if (ScanFromOpenSite && !ScanReadAny) ConfirmSite();
        return;
    }
    SetPanel(kMessagePanel, tr("Done"));
    const TScanOutcome outcome = DescribeScanOutcome(*RootList, Result.Stopped, ScanNotice);
    ScanOutcome = outcome.Text;
    ScanOutcomeTip = outcome.Details;
    ShowOutcome();
    ShowFolder(RootList.get());
    MenuFileExportScan->setEnabled(true);
    if (ScanFromOpenSite) MenuViewRefresh->setEnabled(true);
    emit ScanEnded();
}

void TFormMain::ScanRefusedTrust(const QString& Message, const TTrustRefusal& Refusal)
{
    if (!EndScan()) return;
    if (ScanFromOpenSite) MenuViewRefresh->setEnabled(false);
    SetPanel(kMessagePanel, {});
    if (!AnswerPeerRefusal(Message, Refusal)) emit ScanEnded();
}

void TFormMain::ShowErrorBox(const QString& Message)
{
    QMessageBox box(QMessageBox::Critical, QApplication::applicationName(), ErrorBoxText(Message),
                    QMessageBox::Ok, this);
    box.exec();
}

void TFormMain::EnableCommands(bool Enabled)
{
    for (QAction* action :
         {MenuFileOpen, MenuFileOpenScan, MenuViewRefresh, OptionsAllowedSpace,
          OptionsIncludeFolderSpace, MenuUnitsBytes, MenuUnitsKB, MenuUnitsMB, MenuUnitsCount})
        action->setEnabled(Enabled);
    for (QAction* action : ClusterSizeItems)
        action->setEnabled(Enabled);
    if (Enabled) return;
    BitBtnUp->setEnabled(false);
    MenuFileExportScan->setEnabled(false);
}
