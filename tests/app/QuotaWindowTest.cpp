// The account's space in the window, as an FTP server tells it: the usage bar with its source,
// the top folder's free space taken from the server unless an allowance is typed, the allowed
// space dialog's report, and the same figures from the kept scan when it is opened again.
#include "MainForm.h"
#include "ModalSteps.h"
#include "QuotaBar.h"
#include "ScanArchive.h"
#include "ScanFixture.h"
#include "SpaceForm.h"
#include "TlsFixture.h"
#include "TrustedPeers.h"
#include "WindowTestKit.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <fstream>

namespace {

// proftpd's answer to "SITE QUOTA" for an account of 10 MiB with 8.5 MiB counted: 85 %.
constexpr int64_t kLimit = 10485760;
constexpr int64_t kUsed = 8912896;
const QString kSiteScript = QString(R"({"site_quota": [
    "200-The current quota for this session are [current/limit]:", "200-Name: nobody",
    "200-Quota Type: User", "200-Per Session: False", "200-Limit Type: Hard",
    "200-  Uploaded bytes:\t%1.00/%2.00", "200-  Downloaded bytes:\tunlimited",
    "200 Please contact root if these entries are inaccurate"],
  "folders": {"/": {"lines": ["-rw-r--r-- 1 o g 5000 Jan 1 2000 index.html"]}}})")
                                .arg(kUsed)
                                .arg(kLimit);

} // namespace

class QuotaWindowTest : public QObject {
    Q_OBJECT

    TMemoryCredentialStore Store;

private slots:
    void init()
    {
        ForgetSettings();
        QDir(QString::fromStdString(TScanArchive::DefaultFolder())).removeRecursively();
    }
    void theServersQuotaIsShownAndKept();
    void thePanelIsAskedOnceItsCertificateIsTrusted();
    void barColoursFollowHowFull_data();
    void barColoursFollowHowFull();
};

void QuotaWindowTest::theServersQuotaIsShownAndKept()
{
    ScriptedServer server(kSiteScript.toStdString());
    TWindowRun run(Store);
    TFormMain& window = run.Window();
    window.Settings->Units.Value = 0;
    run.ShowAndAnswer([&] {
        EnterSite(run.SiteDialog(), QString::fromStdString(server.Site()), "anonymous", "x");
    });
    QVERIFY(run.WaitForScan());

    QVERIFY(window.QuotaBar->isVisible());
    QCOMPARE(window.QuotaBar->text(), QString("8.5 MB of 10.0 MB, 85 %"));
    QCOMPARE(window.QuotaBar->Level(), TUsageLevel::High);
    QVERIFY2(window.QuotaBar->toolTip().contains("from SITE QUOTA"),
             qPrintable(window.QuotaBar->toolTip()));
    // 8.5 MB counted against 5,000 bytes of files: the rest is the host's other use.
    const QStringList told = {QString("%1   (other use)").arg(kUsed - 5000),
                              QString("%1   (free space)").arg(kLimit - kUsed)};
    for (const QString& line : told)
        QVERIFY2(ListLines(window).contains(line), qPrintable(ListLines(window).join("|")));

    // The dialog says what the server told; an allowance typed there wins.
    QString report;
    {
        TNextShowing answer(*window.FormSpace, [&] {
            report = Child<QLabel>(*window.FormSpace, "LabelServer")->text();
            window.FormSpace->Allowance = 1 << 20;
            window.FormSpace->accept();
        });
        window.OptionsAllowedSpace->trigger();
    }
    QVERIFY2(report.contains("8.5 MB used of 10.0 MB, 1.5 MB free (from SITE QUOTA)"),
             qPrintable(report));
    QVERIFY(ListLines(window).contains(QString("%1   (free space)").arg((1 << 20) - 5000)));
    QVERIFY(!ListLines(window).contains(told[0]));
    window.Settings->BytesAllowed.Value = 0;

    // The kept scan holds the quota: opened again, it shows as the scan did.
    const std::vector<TArchivedScan> kept = TScanArchive().List("anonymous@" + server.Site() + "/");
    QCOMPARE(kept.size(), size_t(1));
    TWindowRun later(Store);
    later.Window().Settings->Units.Value = 0;
    later.Window().ReadScanFile(QString::fromStdString(kept[0].File));
    QCOMPARE(later.Window().QuotaBar->text(), window.QuotaBar->text());
    QVERIFY(!later.Window().QuotaBar->isHidden());
    QVERIFY(ListLines(later.Window()).contains(told[1]));

    // A saved scan without one, as older files and ncdu's are, shows no bar.
    const QString plain = QDir::temp().filePath("orvanta-plain-scan.json");
    std::ofstream(plain.toStdString())
        << R"([1, 2, {"progname": "ncdu"}, [{"name": "/srv"}, {"name": "a", "asize": 7}]])";
    later.Window().ReadScanFile(plain);
    QVERIFY(later.Window().QuotaBar->isHidden());
    QVERIFY(!ListLines(later.Window()).join("|").contains("(free space)"));
    QFile::remove(plain);
}

// The site's cPanel, asked where the user chose it: its certificate, which nothing vouches for,
// is put to the user as a site's is, kept once taken, and the panel's figures then stand for
// the account in place of the FTP server's.
void QuotaWindowTest::thePanelIsAskedOnceItsCertificateIsTrusted()
{
    const TestCertificate certificate;
    ScriptedPanel panel(certificate, R"({"status":1,"errors":null,"data":)"
                                     R"({"megabytes_used":"9.70","megabyte_limit":"10.00"}})");
    ScriptedServer server(QString(kSiteScript)
                              .replace(R"({"site_quota")", R"({"user": "web", "password": "right",
                                                                "site_quota")")
                              .toStdString());
    TWindowRun run(Store);
    TFormMain& window = run.Window();
    window.Settings->Cpanel.Value = true;
    window.Settings->CpanelAddress.Value = panel.Address();
    TMessageBoxAnswerer yes(QMessageBox::Yes);
    run.ShowAndAnswer([&] {
        EnterSite(run.SiteDialog(), QString::fromStdString(server.Site()), "web", "right");
    });
    QVERIFY(run.WaitForScan());
    QCOMPARE(yes.Count, 1);
    QVERIFY2(yes.Text.contains("control panel's TLS certificate is not trusted"),
             qPrintable(yes.Text));
    QCOMPARE(window.TrustedPeers->FingerprintFor(panel.Address()), certificate.Fingerprint());
    // The scan ended once the one that followed had asked the panel, its certificate trusted.
    QCOMPARE(run.ScanEnded.count(), 1);
    QCOMPARE(window.QuotaBar->text(), QString("9.7 MB of 10.0 MB, 97 %"));
    QCOMPARE(window.QuotaBar->Level(), TUsageLevel::Critical);
    QVERIFY(window.QuotaBar->toolTip().contains("from cpanel"));
}

void QuotaWindowTest::barColoursFollowHowFull_data()
{
    QTest::addColumn<int64_t>("used");
    QTest::addColumn<TUsageLevel>("level");
    QTest::newRow("30 %") << int64_t(3000) << TUsageLevel::Normal;
    QTest::newRow("85 %") << int64_t(8500) << TUsageLevel::High;
    QTest::newRow("97 %") << int64_t(9700) << TUsageLevel::Critical;
}

// Amber and red stand out from the bar's usual colour, and from each other.
void QuotaWindowTest::barColoursFollowHowFull()
{
    QFETCH(int64_t, used);
    QFETCH(TUsageLevel, level);
    TQuotaBar bar;
    bar.ShowQuota(TSiteQuota{used, 10000, 10000 - used, "cpanel"}, 0);
    QCOMPARE(bar.Level(), level);
    QCOMPARE(bar.value(), int(used / 100));
    const QColor usual = QApplication::palette(&bar).color(QPalette::Highlight);
    const QColor shown = bar.palette().color(QPalette::Highlight);
    QCOMPARE(shown == usual, level == TUsageLevel::Normal);
    if (level == TUsageLevel::Critical) QVERIFY(shown.red() > shown.green() * 3);
    bar.ShowQuota(std::nullopt, 0);
    QVERIFY(bar.isHidden());
}

QTEST_MAIN(QuotaWindowTest)
#include "QuotaWindowTest.moc"
