// Sites of other protocols than plain FTP in the window: an SFTP site scanned on OpenSSH's sshd
// and an FTPS site on vsftpd, a host key or certificate that nothing vouched for put to the
// user, the option that does not apply greyed, the proxy kept to plain FTP, and the login of
// ~/.netrc.
#include "DavFixture.h"
#include "FtpError.h"
#include "MainForm.h"
#include "MemorySite.h"
#include "ModalSteps.h"
#include "ScanArchive.h"
#include "ScanFixture.h"
#include "SftpError.h"
#include "SshdFixture.h"
#include "TlsFixture.h"
#include "TrustedPeers.h"
#include "WindowTestKit.h"

#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

using TMakeListers = decltype(TFormMain::MakeListers);

const std::string kCertificate = "SHA256:ypeBEsobvcr6wjGzmiPcTaeG7/gUfE5yuYB3ha/uSLs";
const char* const kMemoryTree = R"({"folders": {"/": {"lines": [
    "-rw-r--r-- 1 o g 2048 Jan 1 2000 f"]}}})";

std::string Home() { return qEnvironmentVariable("HOME").toStdString(); }

// ~/.ssh/known_hosts holds Text; without it, there is none.
void SetKnownHosts(const std::optional<std::string>& Text)
{
    const fs::path file = Home() + "/.ssh/known_hosts";
    fs::remove(file);
    if (!Text) return;
    fs::create_directories(file.parent_path());
    std::ofstream(file) << *Text;
}

// The labels of the list's lines, sorted: the value before them depends on the unit.
QStringList Labels(const TFormMain& Window)
{
    QStringList labels;
    for (const QString& line : SortedListLines(Window))
        labels << line.section("   ", 1);
    labels.sort();
    return labels;
}

std::string TrustedFor(const std::string& Site)
{
    return TTrustedPeers(TTrustedPeers::DefaultFile()).FingerprintFor(Site);
}

// Listers that refuse with a certificate error until a certificate is trusted, and then list
// Site; every fingerprint the window offered is kept in Offered.
TMakeListers CertificateCheck(const TMemorySite& Site, std::vector<std::string>& Offered,
                              const std::vector<std::string>& Shown)
{
    return [&Site, &Offered, Shown](const TLogin& Login, const TScanOptions&,
                                    const std::atomic<bool>&) -> TListerFactory {
        Offered.push_back(Login.TrustedFingerprint);
        const std::string shown = Shown[std::min(Offered.size(), Shown.size()) - 1];
        if (Login.TrustedFingerprint == shown) return Site.Listers();
        return [shown]() -> std::unique_ptr<TFolderLister> {
            throw ECertificateError("The server's certificate is self-signed", shown);
        };
    };
}

} // namespace

class SiteProtocolsTest : public QObject {
    Q_OBJECT

private:
    TMemoryCredentialStore Store;
    std::unique_ptr<TWindowRun> Run;

    TFormMain& Window() { return Run->Window(); }

    // A new window whose start dialog opens Site; Listers, when given, stand in for the
    // window's own.
    void StartWith(const std::string& Site, const std::string& User, const std::string& Directory,
                   const std::string& KeyFile = {}, TMakeListers Listers = {},
                   const QString& Proxy = {}, const std::string& Password = {})
    {
        Run = std::make_unique<TWindowRun>(Store);
        if (Listers) Window().MakeListers = std::move(Listers);
        const TFormOpenFTP& dialog = Run->SiteDialog();
        Run->ShowAndAnswer([&] {
            Child<QLineEdit>(dialog, "EditKeyFile")->setText(QString::fromStdString(KeyFile));
            Child<QLineEdit>(dialog, "EditProxy")->setText(Proxy);
            EnterSite(dialog, QString::fromStdString(Site), QString::fromStdString(User),
                      QString::fromStdString(Password), QString::fromStdString(Directory));
        });
    }

    void OpenSftp(const SshdServer& Sshd, const TempDir& Site)
    {
        const TSftpLogin login = Sshd.Login();
        StartWith("sftp://127.0.0.1:" + std::to_string(login.Port), login.User, Site.Path(),
                  login.KeyFile);
    }

private slots:
    void init()
    {
        ForgetSettings();
        QDir(QString::fromStdString(TScanArchive::DefaultFolder())).removeRecursively();
        fs::remove(Home() + "/.netrc");
    }
    void cleanup() { Run.reset(); }

    void sftpSiteScansAndIsKeptApartFromFtp();
    void newHostKeyIsOfferedOnce_data();
    void newHostKeyIsOfferedOnce();
    void changedHostKeyIsNeverOffered();
    void certificateTakenOnTrustReachesTheScan();
    void ftpesSiteScansOnceItsCertificateIsTrusted();
    void davsSiteScansOnceItsCertificateIsTrusted();
    void plainDavSaysThePasswordCrossesInTheClear();
    void noLoginGoesOutWithoutTls();
    void aTrustThatStillFailsIsNotAskedAgain();
    void statListingFollowsTheSite();
    void proxyServesPlainFtpOnly();
    void proxyIsToldTheSiteAsWritten();
    void netrcGivesTheLoginWhenNoUserIsGiven();
};

void SiteProtocolsTest::sftpSiteScansAndIsKeptApartFromFtp()
{
    SshdServer sshd;
    TempDir site;
    AddExampleTree(site);
    SetKnownHosts(ReadWholeFile(sshd.Login().KnownHostsFile));
    OpenSftp(sshd, site);
    QVERIFY(Run->WaitForScan());
    QCOMPARE(Labels(Window()), QStringList({"/x", "a.txt", "b.txt"}));
    QCOMPARE(Panel(Window(), 1), QStringLiteral("Files: 3"));
    QCOMPARE(Window().Settings->KeyFile.Value, sshd.Login().KeyFile);

    // Kept under its scheme: an FTP scan of the same host and folder is another site's.
    const std::string address =
        sshd.Login().User + "@127.0.0.1:" + std::to_string(sshd.Login().Port) + site.Path();
    QCOMPARE(TScanArchive().List("sftp://" + address + "/").size(), size_t(1));
    QCOMPARE(TScanArchive().List(address + "/").size(), size_t(0));
}

void SiteProtocolsTest::newHostKeyIsOfferedOnce_data()
{
    QTest::addColumn<bool>("trust");
    QTest::newRow("trusted") << true;
    QTest::newRow("not trusted") << false;
}

// A known_hosts that does not name the server: the key is offered, kept when taken, and the
// site scanned with it at once; a Refresh then asks nothing.
void SiteProtocolsTest::newHostKeyIsOfferedOnce()
{
    QFETCH(bool, trust);
    SshdServer sshd;
    TempDir site;
    site.Add("f", 7);
    SetKnownHosts(std::nullopt);
    TMessageBoxAnswerer answer(trust ? QMessageBox::Yes : QMessageBox::No);
    OpenSftp(sshd, site);
    QVERIFY(Run->WaitForScan());
    QCOMPARE(answer.Count, 1);
    QCOMPARE(answer.Caption, QStringLiteral("Orvanta - confirm trust"));
    // The key's type, and its fingerprint once.
    QVERIFY2(answer.Text.contains("is not known") &&
                 answer.Text.contains("Key type: SSH host key") &&
                 answer.Text.count(QString::fromStdString(sshd.Fingerprint())) == 1,
             qPrintable(answer.Text));
    QCOMPARE(answer.DefaultButton, QMessageBox::No);
    const std::string siteName = "sftp://127.0.0.1:" + std::to_string(sshd.Login().Port);
    if (!trust) {
        QCOMPARE(LineCount(Window()), 0);
        QCOMPARE(TrustedFor(siteName), std::string());
        QVERIFY(!Window().MenuViewRefresh->isEnabled());
        return;
    }
    QCOMPARE(Labels(Window()), QStringList({"f"}));
    QCOMPARE(TrustedFor(siteName), sshd.Fingerprint());
    Window().MenuViewRefresh->trigger();
    QVERIFY(Run->WaitForScan());
    QCOMPARE(answer.Count, 1);
    QCOMPARE(Labels(Window()), QStringList({"f"}));
}

// Another key than the one known_hosts holds is what an attack looks like: a warning, no
// offer to trust it, and no scan.
void SiteProtocolsTest::changedHostKeyIsNeverOffered()
{
    SshdServer sshd;
    TempDir site;
    site.Add("f", 7);
    const std::string port = std::to_string(sshd.Login().Port);
    SetKnownHosts("[127.0.0.1]:" + port + " " + ReadWholeFile(sshd.Folder() + "/client_key.pub"));
    TMessageBoxAnswerer answer(QMessageBox::Yes);
    OpenSftp(sshd, site);
    QVERIFY(Run->WaitForScan());
    QCOMPARE(answer.Count, 1);
    QCOMPARE(answer.Icon, QMessageBox::Warning);
    QCOMPARE(answer.Buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QVERIFY2(answer.Text.contains("has changed"), qPrintable(answer.Text));
    QCOMPARE(LineCount(Window()), 0);
    QCOMPARE(TrustedFor("sftp://127.0.0.1:" + port), std::string());
}

void SiteProtocolsTest::certificateTakenOnTrustReachesTheScan()
{
    const TMemorySite memory(kMemoryTree);
    std::vector<std::string> offered;
    TMessageBoxAnswerer answer(QMessageBox::Yes);
    StartWith("ftps://127.0.0.1:1", "u", "/", {},
              CertificateCheck(memory, offered, {kCertificate}));
    QVERIFY(Run->WaitForScan());
    QCOMPARE(answer.Count, 1);
    QVERIFY2(answer.Text.contains("The server's certificate is self-signed.") &&
                 answer.Text.contains(QString::fromStdString(kCertificate)) &&
                 answer.Text.contains("ftps://127.0.0.1:1"),
             qPrintable(answer.Text));
    QCOMPARE(Labels(Window()), QStringList({"f"}));
    QCOMPARE(TrustedFor("ftps://127.0.0.1:1"), kCertificate);

    Window().MenuViewRefresh->trigger();
    QVERIFY(Run->WaitForScan());
    QCOMPARE(answer.Count, 1);
    QCOMPARE(offered, std::vector<std::string>({"", kCertificate, kCertificate}));
}

// A real FTPS server with a self-signed certificate: offered with the certificate's own
// fingerprint, and scanned over TLS once it is taken.
void SiteProtocolsTest::ftpesSiteScansOnceItsCertificateIsTrusted()
{
    TempDir site;
    AddExampleTree(site);
    TestCertificate certificate;
    auto server = StartVsftpdTls(site.Path(), certificate, false);
    if (!server) QSKIP("vsftpd runs only as root, unpacked by scripts/install-deps.sh");
    TMessageBoxAnswerer answer(QMessageBox::Yes);
    StartWith("ftpes://" + server->Site(), "anonymous", "/");
    QVERIFY(Run->WaitForScan());
    QCOMPARE(answer.Count, 1);
    QVERIFY2(answer.Text.contains("self-signed certificate") &&
                 answer.Text.contains("Key type: TLS certificate") &&
                 answer.Text.count(QString::fromStdString(certificate.Fingerprint())) == 1,
             qPrintable(answer.Text));
    QCOMPARE(Labels(Window()), QStringList({"/x", "a.txt", "b.txt"}));
    QCOMPARE(TrustedFor("ftpes://" + server->Site()), certificate.Fingerprint());
}

// Apache's mod_dav over TLS with Digest, its certificate self-signed: offered as an FTPS
// server's is, and scanned once it is taken.
void SiteProtocolsTest::davsSiteScansOnceItsCertificateIsTrusted()
{
    TempDir site;
    AddExampleTree(site);
    TestCertificate certificate;
    ApacheDavOptions options;
    options.auth = "digest";
    options.certificate = &certificate;
    auto server = StartApacheDav(site.Path(), options);
    if (!server) QSKIP("Apache (apache2-bin) is not installed");
    TMessageBoxAnswerer answer(QMessageBox::Yes);
    const std::string address = "127.0.0.1:" + std::to_string(server->Port());
    StartWith("davs://" + address, options.user, "/dav/", {}, {}, {}, options.password);
    QVERIFY(Run->WaitForScan());
    QCOMPARE(answer.Count, 1);
    QVERIFY2(answer.Text.contains("Key type: TLS certificate") &&
                 answer.Text.count(QString::fromStdString(certificate.Fingerprint())) == 1,
             qPrintable(answer.Text));
    QCOMPARE(Labels(Window()), QStringList({"/x", "a.txt", "b.txt"}));
    QCOMPARE(TrustedFor("davs://" + address), certificate.Fingerprint());
    QVERIFY2(!Notice(Window()).contains("in the clear"), qPrintable(Notice(Window())));
}

void SiteProtocolsTest::plainDavSaysThePasswordCrossesInTheClear()
{
    TempDir site;
    AddExampleTree(site);
    const ApacheDavOptions options;
    auto server = StartApacheDav(site.Path(), options);
    if (!server) QSKIP("Apache (apache2-bin) is not installed");
    StartWith("dav://127.0.0.1:" + std::to_string(server->Port()), options.user, "/dav/", {}, {},
              {}, options.password);
    QVERIFY(Run->WaitForScan());
    QCOMPARE(Labels(Window()), QStringList({"/x", "a.txt", "b.txt"}));
    QVERIFY2(Notice(Window()).contains("The password crosses the network in the clear"),
             qPrintable(Notice(Window())));
}

// A server that does not speak TLS never sees the user name or the password, whichever way
// TLS was asked for.
void SiteProtocolsTest::noLoginGoesOutWithoutTls()
{
    for (const char* scheme : {"ftpes://", "ftps://"}) {
        ScriptedServer server(kMemoryTree);
        TMessageBoxAnswerer ok(QMessageBox::Ok);
        StartWith(scheme + server.Site(), "u", "/");
        QVERIFY(Run->WaitForScanOfferedAgain());
        QCOMPARE(ok.Count, 1);
        QCOMPARE(ok.Icon, QMessageBox::Critical);
        QCOMPARE(LineCount(Window()), 0);
        const std::string log = server.CommandLog();
        QVERIFY2(log.find("USER") == std::string::npos && log.find("PASS") == std::string::npos,
                 log.c_str());
    }
}

// The server shows another certificate once the first is trusted: the scan ends with the
// error, and nothing more is asked until the user scans again.
void SiteProtocolsTest::aTrustThatStillFailsIsNotAskedAgain()
{
    const TMemorySite memory(kMemoryTree);
    std::vector<std::string> offered;
    TMessageBoxAnswerer answer(QMessageBox::Yes);
    StartWith("ftpes://127.0.0.1:1", "u", "/", {},
              CertificateCheck(memory, offered, {"SHA256:first", "SHA256:second"}));
    QVERIFY(Run->WaitForScan());
    QCOMPARE(answer.Count, 2);
    QCOMPARE(answer.Icon, QMessageBox::Critical);
    QCOMPARE(offered, std::vector<std::string>({"", "SHA256:first"}));
    QCOMPARE(LineCount(Window()), 0);
}

// STAT is an FTP command: greyed for an SFTP site, from the start when the stored site is one.
// The recursive listing applies to both.
void SiteProtocolsTest::statListingFollowsTheSite()
{
    const TMemorySite memory(kMemoryTree);
    const auto listers = [&](const TLogin&, const TScanOptions&, const std::atomic<bool>&) {
        return memory.Listers();
    };
    const struct {
        const char* site;
        bool stat;
    } steps[] = {{"sftp://127.0.0.1:1", false},
                 {"127.0.0.1:1", true},
                 {"ftpes://127.0.0.1:1", true},
                 {"davs://127.0.0.1:1", false},
                 {"sftp://127.0.0.1:1", false}};
    StartWith("127.0.0.1:1", "u", "/", {}, listers);
    QVERIFY(Run->WaitForScan());
    for (const auto& step : steps) {
        Run->OpenAndAnswer([&] { EnterSite(Run->SiteDialog(), step.site, "u", "", "/"); });
        QVERIFY(Run->WaitForScan());
        QCOMPARE(Window().OptionsStatListing->isEnabled(), step.stat);
        QVERIFY(Window().OptionsRecursiveListing->isEnabled());
    }
    Run.reset(); // the settings are written as the window goes
    Run = std::make_unique<TWindowRun>(Store);
    QVERIFY(!Window().OptionsStatListing->isEnabled());
}

void SiteProtocolsTest::proxyServesPlainFtpOnly()
{
    for (const char* site : {"sftp://127.0.0.1:1", "ftps://127.0.0.1:1"}) {
        bool scanned = false;
        TMessageBoxAnswerer ok(QMessageBox::Ok);
        StartWith(
            site, "u", "/", {},
            [&](const TLogin&, const TScanOptions&, const std::atomic<bool>&) {
                scanned = true;
                return TListerFactory();
            },
            "127.0.0.1");
        QCOMPARE(ok.Count, 1);
        QVERIFY2(ok.Text.startsWith("The proxy is an FTP gateway for plain FTP sites only"),
                 qPrintable(ok.Text));
        QVERIFY(!scanned);
    }
}

// Through the proxy, the site goes as the user typed it: with the port only where one was
// typed. The proxy refuses every host but loopback, after logging the USER line.
void SiteProtocolsTest::proxyIsToldTheSiteAsWritten()
{
    TempDir logs;
    const std::string userLog = logs.Path() + "/users.log";
    ServerProcess proxy({SystemPython(), SupportScript("ftp_proxy.py"), userLog});
    for (const char* site : {"realhost.invalid", "realhost.invalid:21"}) {
        fs::remove(userLog);
        TMessageBoxAnswerer ok(QMessageBox::Ok);
        Run = std::make_unique<TWindowRun>(Store);
        const TFormOpenFTP& dialog = Run->SiteDialog();
        Run->ShowAndAnswer([&] {
            Child<QLineEdit>(dialog, "EditProxy")->setText("127.0.0.1");
            Child<QLineEdit>(dialog, "EditProxyPort")->setText(QString::number(proxy.Port()));
            EnterSite(dialog, site, "alice", "pw", "/");
        });
        QVERIFY(Run->WaitForScanOfferedAgain());
        std::ifstream in(userLog);
        std::string firstUser;
        std::getline(in, firstUser);
        QCOMPARE(firstUser, "USER alice@" + std::string(site));
    }
}

// The login comes from ~/.netrc, for a site typed without a user and for a URL naming none;
// the settings keep what was typed, not the login.
void SiteProtocolsTest::netrcGivesTheLoginWhenNoUserIsGiven()
{
    ScriptedServer server(R"({"user": "u", "password": "p w", "folders": {"/": {"lines": [
        "-rw-r--r-- 1 o g 7 Jan 1 2000 f"]}}})");
    std::ofstream(Home() + "/.netrc") << "machine other login x password y\n"
                                         "machine 127.0.0.1\n  login u\n  password \"p w\"\n";
    StartWith(server.Site(), "", "/");
    QVERIFY(Run->WaitForScan());
    QCOMPARE(Labels(Window()), QStringList({"f"}));
    QCOMPARE(Window().Settings->User.Value, std::string());
    QCOMPARE(TScanArchive().List("u@" + server.Site() + "/").size(), size_t(1));

    Run = std::make_unique<TWindowRun>(Store);
    Window().StartSiteUrl = QString::fromStdString("ftp://" + server.Site());
    Run->ShowAndAnswer([&] {
        QCOMPARE(Child<QLineEdit>(Run->SiteDialog(), "EditUser")->text(), QString());
        QTest::mouseClick(Child<QPushButton>(Run->SiteDialog(), "ButtonOpen"), Qt::LeftButton);
    });
    QVERIFY(Run->WaitForScan());
    QCOMPARE(Labels(Window()), QStringList({"f"}));
}

QTEST_MAIN(SiteProtocolsTest)
#include "SiteProtocolsTest.moc"
