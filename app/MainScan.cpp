// TFormMain: opening a site and scanning it through the scan controller, with progress in the
// status bar.
#include "MainForm.h"

#include "AnonymousLogin.h"
#include "CpanelQuota.h"
#include "ExcludePatterns.h"
#include "FolderSummary.h"
#include "FreedMemory.h"
#include "NetrcFile.h"
#include "OpenForm.h"
#include "PathBar.h"
#include "PieChart.h"
#include "QuotaBar.h"
#include "ReadErrors.h"
#include "ScanArchive.h"
#include "ScanMeter.h"
#include "ShownText.h"
#include "SiteError.h"
#include "TextRules.h"
#include "TrustedPeers.h"

#include <QApplication>
#include <QDateTime>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <algorithm>

namespace {

// A site into the dialog's fields; the password is not among them.
void ShowSiteIn(TFormOpenFTP& Dialog, const TSavedSite& Site)
{
    Dialog.Site = QString::fromStdString(Site.Host);
    Dialog.UserName = QString::fromStdString(Site.User);
    Dialog.Directory = QString::fromStdString(Site.Root);
    Dialog.ProxyHost = QString::fromStdString(Site.Proxy);
    Dialog.ProxyPortNumber = Site.ProxyPort;
    Dialog.SavePassword = Site.SavePassword;
    Dialog.KeyFile = QString::fromStdString(Site.KeyFile);
    Dialog.AskCpanel = Site.AskCpanel;
    Dialog.CpanelAddress = QString::fromStdString(Site.CpanelAddress);
    Dialog.Endpoint = QString::fromStdString(Site.Endpoint);
    Dialog.Profile = QString::fromStdString(Site.Profile);
}

// The confirmed fields back into the site opened.
void KeepSiteFrom(const TFormOpenFTP& Dialog, TSavedSite& Site)
{
    Site.Host = Dialog.Site.toStdString();
    Site.User = Dialog.UserName.toStdString();
    Site.Root = Dialog.Directory.toStdString();
    Site.Proxy = Dialog.ProxyHost.toStdString();
    Site.ProxyPort = Dialog.ProxyPortNumber;
    Site.SavePassword = Dialog.SavePassword;
    Site.KeyFile = Dialog.KeyFile.toStdString();
    Site.AskCpanel = Dialog.AskCpanel;
    Site.CpanelAddress = Dialog.CpanelAddress.toStdString();
    Site.Endpoint = Dialog.Endpoint.toStdString();
    Site.Profile = Dialog.Profile.toStdString();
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
        texts << TFormMain::tr("%Ln folder(s) could not be read", nullptr, int(unreadable));
    if (partly > 0) texts << TFormMain::tr("%Ln folder(s) were read in part", nullptr, int(partly));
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

void TFormMain::OpenSite(const QString& SiteUrl, int Chosen)
{
    MenuViewRefresh->setEnabled(false);
    TFormOpenFTP& dialog = *FormOpenFTP;
    SiteBook.Keep(*Settings); // with the options changed since it was opened
    dialog.Sites = SiteBook.Sites;
    dialog.SiteIndex = Chosen >= 0 ? Chosen : SiteBook.LastOpened();
    const TSavedSite shown = dialog.SiteIndex >= 0 ? SiteBook.Sites[size_t(dialog.SiteIndex)]
                                                   : SiteFromSettings(*Settings, {});
    ShowSiteIn(dialog, shown);
    dialog.Password = shown.SavePassword ? SavedPasswordOf(shown) : QString();
    dialog.SavedPasswordOf = [this](const TSavedSite& site) { return SavedPasswordOf(site); };
    if (!SiteUrl.isEmpty()) FillInFromUrl(dialog, SiteUrl);
    ConfirmSite();
}

// The password saved for Site. The last site opened keeps its scrambled password in "PW", as
// the one site of an earlier version did, and finds the password that version saved.
QString TFormMain::SavedPasswordOf(const TSavedSite& Site)
{
    const std::string key = PasswordKey(Settings->PW.KeyPath, Site);
    const int last = SiteBook.LastOpened();
    const bool lastOpened =
        last >= 0 && PasswordKey(Settings->PW.KeyPath, SiteBook.Sites[size_t(last)]) == key;
    std::string scrambled = lastOpened ? Settings->PW.Value : Site.ScrambledPW;
    return QString::fromStdString(
        SavedPassword->Load({key, scrambled}, lastOpened ? Settings->PW.KeyPath : std::string()));
}

// The sites as the dialog left them; a saved password goes with the last site of its login.
void TFormMain::KeepSites(const std::vector<TSavedSite>& Before)
{
    const auto keyOf = [this](const TSavedSite& site) {
        return PasswordKey(Settings->PW.KeyPath, site);
    };
    for (const TSavedSite& removed : Before) {
        const bool kept =
            std::any_of(SiteBook.Sites.begin(), SiteBook.Sites.end(),
                        [&](const TSavedSite& s) { return keyOf(s) == keyOf(removed); });
        std::string scrambled;
        if (!kept && removed.SavePassword) SavedPassword->Forget({keyOf(removed), scrambled});
    }
}

void TFormMain::ShowRecentSites()
{
    MenuFileRecent->clear();
    for (const std::string& name : SiteBook.Recent) {
        const int index = SiteBook.IndexOf(name);
        QAction* item = MenuFileRecent->addAction(QString::fromStdString(name).replace('&', "&&"));
        item->setEnabled(!Scanning());
        connect(item, &QAction::triggered, this, [this, index] {
            TimerRun->stop();
            if (!Scanning()) OpenSite({}, index);
        });
    }
    if (SiteBook.Recent.empty()) MenuFileRecent->addAction(tr("(none)"))->setEnabled(false);
}

// The site dialog as it is filled in, and the scan of the site it confirms.
void TFormMain::ConfirmSite()
{
    TFormOpenFTP& dialog = *FormOpenFTP;
    if (dialog.exec() != QDialog::Accepted) return;

    const std::vector<TSavedSite> before = std::exchange(SiteBook.Sites, dialog.Sites);
    SiteBook.Rename(dialog.Renamed);
    if (dialog.SiteIndex < 0) {
        // A site opened while none of the list was chosen joins the list, named after its host.
        TSavedSite added = SiteFromSettings(*Settings, {});
        added.Name =
            UniqueSiteName(SiteBook.Sites, dialog.Site.isEmpty() ? tr("New site").toStdString()
                                                                 : dialog.Site.toStdString());
        SiteBook.Sites.push_back(std::move(added));
        dialog.Sites = SiteBook.Sites;
        dialog.SiteIndex = int(SiteBook.Sites.size()) - 1;
    }
    TSavedSite& opened = SiteBook.Sites[size_t(dialog.SiteIndex)];
    KeepSiteFrom(dialog, opened);
    KeepSites(before);
    Comparison.Stop(); // an earlier scan of the site shown before
    const TPasswordPlace place{PasswordKey(Settings->PW.KeyPath, opened), opened.ScrambledPW};
    if (dialog.SavePassword)
        SavedPassword->Save(place, dialog.Password.toStdString());
    else
        SavedPassword->Forget(place);
    SiteBook.Opened(opened, *Settings);
    UpdateConnectionsMenu();
    UpdateRecursiveListingMenu();
    UpdateStatListingMenu();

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
    else if (IsFtp(url.Protocol) && SiteUrl.contains(QLatin1String("://")))
        Dialog.UserName = NetrcLoginFor(url.Host, DefaultNetrcPath())
                              ? QString()
                              : QString::fromUtf8(kAnonymousUser);
    const auto savedFor =
        std::find_if(SiteBook.Sites.begin(), SiteBook.Sites.end(), [&](const TSavedSite& site) {
            return Dialog.Site.toStdString() == site.Host &&
                   Dialog.UserName.toStdString() == site.User;
        });
    Dialog.SiteIndex =
        savedFor == SiteBook.Sites.end() ? -1 : int(savedFor - SiteBook.Sites.begin());
    if (url.Password)
        Dialog.Password = QString::fromStdString(*url.Password);
    else if (Dialog.SiteIndex < 0)
        Dialog.Password.clear();
    else if (Dialog.SiteIndex != SiteBook.LastOpened())
        Dialog.Password = savedFor->SavePassword ? SavedPasswordOf(*savedFor) : QString();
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
    SetPanel(kBytesPanel, tr("Bytes: %1").arg(GroupedNumber(Progress.Bytes)));
    ShowCounts(int32_t(Progress.Files), int32_t(Progress.Folders));
    ScanMeter->Show(Progress);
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
    ShowInChartViews(nullptr, {});
    Navigation.Show(nullptr);
    ShowSpaceTables();
    PathBar->SetParts({});
    MenuEntryFolder = nullptr;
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
    // Over plain HTTP the login goes as the server asks, Basic included: readable by anyone
    // on the way, which the user is told as long as the scan's outcome shows.
    if (OpenedSite.Protocol == TSiteProtocol::Dav && !OpenedSite.Password.empty())
        ScanNotice = tr("The password crosses the network in the clear: dav:// is not "
                        "encrypted (davs:// is)");
    ShowOutcome();
    ScanFromOpenSite = FromOpenSite;
    LetGoOfTree();
    RootList->Clear();
    GiveBackFreedMemory(); // before the new tree is built, so that it can take that room
    ProgressText.clear();
    ScanReadAny = false;
    SiteQuota.reset();
    ShowQuota();
    TScanOptions options;
    options.Connections = Settings->Connections.Value == kAutomaticConnections
                              ? kAutomaticConnections
                              : std::clamp(Settings->Connections.Value, 1, kMaxConnections);
    options.RecursiveListing = Settings->RecursiveListing.Value;
    options.StatListing = Settings->StatListing.Value;
    options.OnQuota = Scanner->QuotaEvent();
    options.Exclude = TExcludePatterns(PatternLines(Settings->Exclude.Value));
    TLogin site = OpenedSite;
    if (site.Protocol != TSiteProtocol::Ftp)
        site.TrustedFingerprint = TrustedPeers->FingerprintFor(TrustedSiteName(site));
    options.Lister = MakeListers(site, options, Scanner->StopFlag());
    // The index of kept scans is small: read here, it tells how long this scan may take.
    ScanMeter->Start(EarlierScanOf(TScanArchive().List(KeptScanSite(OpenedSite, *RootList))));
    Scanner->Start(
        *RootList, std::move(options),
        [this](const TFolderList& Root, const std::optional<TSiteQuota>& Quota, double Seconds) {
            return KeepScan(Root, Quota, Seconds);
        },
        PanelQuestion());
    if (Settings->Cpanel.Value && !OpenedSite.HasPassword)
        ShowScanNotice(tr("The cPanel logs in with the site's password, and none was given"));
    ShowEmptyHint();
}

// The site's cPanel, where the user chose to ask it: its address, and the certificate taken on
// trust for it.
std::string TFormMain::CpanelAddress() const
{
    return Settings->CpanelAddress.Value.empty() ? DefaultCpanelAddress(OpenedSite.Host)
                                                 : Settings->CpanelAddress.Value;
}

TScanController::TPanelQuestion TFormMain::PanelQuestion() const
{
    if (!Settings->Cpanel.Value || !OpenedSite.HasPassword) return {};
    const TCpanelRequest request{CpanelAddress(), OpenedSite.User, OpenedSite.Password,
                                 TrustedPeers->FingerprintFor(CpanelAddress())};
    const std::atomic<bool>* stop = &Scanner->StopFlag();
    return [request, stop] { return AskCpanelQuota(request, stop); };
}

// Runs on the worker, after a scan: every scan that read anything is kept, so that a later one
// can be compared with it. A failed scan, or one cancelled before anything was read, is not.
// Returns a notice when it could not be kept.
QString TFormMain::KeepScan(const TFolderList& Root, const std::optional<TSiteQuota>& Quota,
                            double Seconds)
{
    KeptScanFile.clear();
    if (!TScanArchive::WorthKeeping(Root)) return {};
    try {
        TScanArchive archive;
        archive.ProgramVersion = QCoreApplication::applicationVersion().toStdString();
        KeptScanFile = archive
                           .Save(KeptScanSite(OpenedSite, Root), Root,
                                 QDateTime::currentSecsSinceEpoch(), Seconds, Quota)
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
    ScanMeter->Stop();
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
        SetPanel(kBytesPanel, {});
        ShowErrorBox(*Result.Error);
        emit ScanEnded();
        // A first scan that counted nothing failed on what the dialog holds (the password,
        // most often): it is offered again as the user typed it, to be put right.
        if (ScanFromOpenSite && !ScanReadAny) ConfirmSite();
        return;
    }
    SetPanel(kMessagePanel, tr("Done"));
    SiteQuota = Result.Quota;
    ShowQuota();
    const TScanOutcome outcome = DescribeScanOutcome(*RootList, Result.Stopped, ScanNotice);
    ScanOutcome = outcome.Text;
    ScanOutcomeTip = outcome.Details;
    ShowOutcome();
    ShowFolder(RootList.get());
    MenuFileExportScan->setEnabled(true);
    if (ScanFromOpenSite) MenuViewRefresh->setEnabled(true);
    // A panel whose certificate is taken on trust is asked with a new scan, at once.
    if (Result.PanelRefusal && AnswerPeerRefusal(Result.PanelRefusal->Message,
                                                 Result.PanelRefusal->Refusal, CpanelAddress()))
        return;
    emit ScanEnded();
}

void TFormMain::ScanRefusedTrust(const QString& Message, const TTrustRefusal& Refusal)
{
    if (!EndScan()) return;
    if (ScanFromOpenSite) MenuViewRefresh->setEnabled(false);
    SetPanel(kMessagePanel, {});
    if (!AnswerPeerRefusal(Message, Refusal, TrustedSiteName(OpenedSite))) emit ScanEnded();
}

void TFormMain::ShowErrorBox(const QString& Message)
{
    QMessageBox box(QMessageBox::Critical, QApplication::applicationName(), ErrorBoxText(Message),
                    QMessageBox::Ok, this);
    box.exec();
}

void TFormMain::EnableCommands(bool Enabled)
{
    for (QAction* action : {MenuFileOpen, MenuFileOpenScan, MenuFileRecent->menuAction(),
                            MenuViewRefresh, OptionsAllowedSpace, OptionsIncludeFolderSpace,
                            MenuUnitsBytes, MenuUnitsKB, MenuUnitsMB, MenuUnitsCount})
        action->setEnabled(Enabled);
    for (QAction* action : ClusterSizeItems)
        action->setEnabled(Enabled);
    if (Enabled) return;
    BitBtnUp->setEnabled(false);
    MenuFileExportScan->setEnabled(false);
}
