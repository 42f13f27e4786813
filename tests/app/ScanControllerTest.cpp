// The scan controller without a window, over an in-memory site: progress reported on its
// ticker with the latest record winning, a stop that leaves a partial tree, the outcome of a
// failed scan, and a key or certificate refused for trust signalled with its fingerprint.
#include "ScanController.h"
#include "CompareTrees.h"
#include "MemorySite.h"
#include "NameOrder.h"
#include "NameText.h"
#include "ScanError.h"
#include "WindowTestKit.h"

#include <QElapsedTimer>
#include <QTest>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

constexpr int kFolderCount = 30;

// The root holds folders d00 ... d29, each holding one file of 10 bytes.
std::string ManyFolders()
{
    QStringList root;
    QString folders;
    for (int i = 0; i < kFolderCount; ++i) {
        const QString name = QString("d%1").arg(i, 2, 10, QChar('0'));
        root << QString("\"drwxr-xr-x 2 o g 0 Jan 1 2000 %1\"").arg(name);
        folders +=
            QString(R"(, "/%1/": {"lines": ["-rw-r--r-- 1 o g 10 Jan 1 2000 f"]})").arg(name);
    }
    return QString(R"({"folders": {"/": {"lines": [%1]}%2}})")
        .arg(root.join(", "), folders)
        .toStdString();
}

// Holds the listing of one folder until the test lets it go (or gives up waiting).
class TGate {
public:
    void Release()
    {
        const std::lock_guard hold(Lock);
        Open = true;
        Changed.notify_all();
    }
    void Wait()
    {
        std::unique_lock hold(Lock);
        Changed.wait_for(hold, std::chrono::milliseconds(kScanWaitMs), [this] { return Open; });
    }

private:
    std::mutex Lock;
    std::condition_variable Changed;
    bool Open = false;
};

// Lists as List says, on the scan's thread.
class TFunctionLister : public TFolderLister {
public:
    using TList = std::function<TListResult(const std::string&, const TEntryEvent&)>;
    explicit TFunctionLister(TList List) : ListFolder(std::move(List)) {}
    TListResult List(const std::string& Folder, const TEntryEvent& OnEntry) override
    {
        return ListFolder(Folder, OnEntry);
    }
    TListResult ListRecursive(const std::string&, const TTreeEvents&) override
    {
        return {"501 Options not supported"};
    }
    bool HasLoggedIn() const override { return true; }

private:
    TList ListFolder;
};

// The listers of Site, holding the listing of Held at Gate, and each listing taking Latency
// as a server's answer would.
TListerFactory HeldListers(const TMemorySite& Site, const std::string& Held, TGate& Gate,
                           std::chrono::milliseconds Latency = {})
{
    return [&Site, Held, &Gate, Latency] {
        return std::make_unique<TFunctionLister>(
            [Held, &Gate, Latency, inner = std::shared_ptr(Site.Listers()())](
                const std::string& folder, const TFolderLister::TEntryEvent& onEntry) {
                if (folder == Held) Gate.Wait();
                std::this_thread::sleep_for(Latency);
                return inner->List(folder, onEntry);
            });
    };
}

// What the controller reported, in the order it came, with when each progress record came.
struct TReports {
    std::vector<TScanProgress> Progress;
    std::vector<qint64> ProgressAt; // ms since the scan started
    std::optional<TScanResult> Finished;
    std::optional<std::pair<QString, TTrustRefusal>> Refused;
    bool ProgressAfterEnd = false;

    explicit TReports(TScanController& Controller)
    {
        Clock.start();
        QObject::connect(&Controller, &TScanController::Progress,
                         [this](const TScanProgress& progress) {
                             ProgressAfterEnd |= Ended();
                             Progress.push_back(progress);
                             ProgressAt.push_back(Clock.elapsed());
                         });
        QObject::connect(&Controller, &TScanController::Finished,
                         [this](const TScanResult& result) { Finished = result; });
        QObject::connect(&Controller, &TScanController::TrustRefused,
                         [this](const QString& message, const TTrustRefusal& refusal) {
                             Refused.emplace(message, refusal);
                         });
    }
    bool Ended() const { return Finished || Refused; }
    bool Saw(const std::string& Folder) const
    {
        return !Progress.empty() && Progress.back().Folder == Folder;
    }

private:
    QElapsedTimer Clock;
};

TScanOptions OptionsFor(TListerFactory Listers)
{
    TScanOptions options;
    options.Lister = std::move(Listers);
    return options;
}

} // namespace

class ScanControllerTest : public QObject {
    Q_OBJECT

private:
    const TMemorySite Site{ManyFolders()};
    TFolderList Root{nullptr, "/"};

private slots:
    void initTestCase() { SetNameOrder(&SortNamesForPeople); }
    void init() { Root.SetRoot("/"); }

    void progressIsThrottledAndTheLatestWins();
    void aScanEndsWithItsLastRecord();
    void stopEndsTheScanPartial();
    void failures_data();
    void failures();
    void theAnswerToARefusalMayScanAgain();
};

void ScanControllerTest::progressIsThrottledAndTheLatestWins()
{
    TGate gate;
    TScanController controller;
    TReports reports(controller);
    // 31 listings of 10 ms each start before the last is held: a few ticks' worth, where a
    // report per record would show every one of them. A tick reports once at most (and a
    // timer may fire a little early).
    controller.Start(Root,
                     OptionsFor(HeldListers(Site, "/d29/", gate, std::chrono::milliseconds(10))));
    QVERIFY(controller.Running());
    QTRY_VERIFY_WITH_TIMEOUT(reports.Saw("/d29/"), kScanWaitMs);
    const qint64 ticks = reports.ProgressAt.back() / TScanController::kProgressIntervalMs;
    QVERIFY2(reports.Progress.size() > 1 && qint64(reports.Progress.size()) <= ticks + 1,
             qPrintable(QString("%1 reports in %2 ticks").arg(reports.Progress.size()).arg(ticks)));
    for (size_t i = 1; i < reports.ProgressAt.size(); ++i)
        QVERIFY(reports.ProgressAt[i] - reports.ProgressAt[i - 1] >=
                TScanController::kProgressIntervalMs * 8 / 10);
    const TScanProgress held = reports.Progress.back();
    QCOMPARE(held.Files, int64_t(kFolderCount - 1));
    QCOMPARE(held.Bytes, 10.0 * (kFolderCount - 1));

    // Held for a few ticks: no record came, so none is reported again.
    const size_t reported = reports.Progress.size();
    QTest::qWait(3 * TScanController::kProgressIntervalMs);
    QCOMPARE(reports.Progress.size(), reported);

    // Released, the scan ends with one more record: the last folder's file counted.
    gate.Release();
    QTRY_VERIFY_WITH_TIMEOUT(reports.Finished.has_value(), kScanWaitMs);
    QVERIFY(!controller.Running());
    QCOMPARE(reports.Progress.size(), reported + 1);
    QCOMPARE(reports.Progress.back().Files, int64_t(kFolderCount));
    QVERIFY(!reports.Finished->Error);
    QCOMPARE(Root.FileCount, kFolderCount);
}

// A scan quicker than a tick still shows its last record, before it ends.
void ScanControllerTest::aScanEndsWithItsLastRecord()
{
    TScanController controller;
    TReports reports(controller);
    controller.Start(Root, OptionsFor(Site.Listers()));
    QTRY_VERIFY_WITH_TIMEOUT(reports.Finished.has_value(), kScanWaitMs);
    QVERIFY(!reports.Progress.empty());
    QVERIFY(!reports.ProgressAfterEnd);
    QCOMPARE(reports.Progress.back().Folder, std::string("/d29/"));
    QCOMPARE(reports.Progress.back().Files, int64_t(kFolderCount));
    QVERIFY(!reports.Finished->Error);
    QVERIFY(!reports.Finished->Stopped);
    QVERIFY(!Root.Partial);
}

void ScanControllerTest::stopEndsTheScanPartial()
{
    TGate gate;
    TScanController controller;
    TReports reports(controller);
    controller.Start(Root, OptionsFor(HeldListers(Site, "/d05/", gate)));
    QTRY_VERIFY_WITH_TIMEOUT(reports.Saw("/d05/"), kScanWaitMs);
    controller.Stop();
    gate.Release();
    QTRY_VERIFY_WITH_TIMEOUT(reports.Finished.has_value(), kScanWaitMs);

    QVERIFY(reports.Finished->Stopped);
    QVERIFY(!reports.Finished->Error);
    QVERIFY(Root.Partial);
    QVERIFY(Subfolder(Root, "/d04"));
    QVERIFY(!Subfolder(Root, "/d06"));
    QVERIFY(!Subfolder(Root, "/d29"));

    // The next scan starts unstopped.
    controller.Start(Root, OptionsFor(Site.Listers()));
    QTRY_VERIFY_WITH_TIMEOUT(!controller.Running(), kScanWaitMs);
    QVERIFY(!reports.Finished->Stopped);
    QVERIFY(!Root.Partial);
}

void ScanControllerTest::failures_data()
{
    QTest::addColumn<bool>("trust"); // an ETrustError, else another failure
    QTest::addColumn<bool>("changed");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("fingerprint");
    QTest::newRow("an unknown certificate")
        << true << false << "The server's certificate is not trusted"
        << "SHA256:q1w2e3";
    QTest::newRow("a host key other than known_hosts holds")
        << true << true << "The host key has changed"
        << "SHA256:z9x8c7";
    QTest::newRow("a refused login") << false << false << "530 Login incorrect"
                                     << "";
    // Read by the window's table of engine texts, and in English given back as written.
    QTest::newRow("a connection that could not be made")
        << false << false
        << QString::fromStdString(
               ConnectionFailedText("ftp.example.org", 21, "192.0.2.7", "Connection refused"))
        << "";
    QTest::newRow("a proxy that hung up")
        << false << false
        << "The proxy 127.0.0.1 could not log in to ftp.example.org: it closed the connection "
           "without an answer"
        << "";
}

void ScanControllerTest::failures()
{
    QFETCH(bool, trust);
    QFETCH(bool, changed);
    QFETCH(QString, message);
    QFETCH(QString, fingerprint);
    const auto listers = [&]() -> std::unique_ptr<TFolderLister> {
        return std::make_unique<TFunctionLister>(
            [&](const std::string&, const TFolderLister::TEntryEvent&) -> TListResult {
                if (trust)
                    throw ETrustError(message.toStdString(), ETrustError::TKey::HostKey,
                                      fingerprint.toStdString(), changed);
                throw EScanError(message.toStdString());
            });
    };
    TScanController controller;
    TReports reports(controller);
    controller.Start(Root, OptionsFor(listers));
    QTRY_VERIFY_WITH_TIMEOUT(reports.Ended(), kScanWaitMs);
    QVERIFY(!controller.Running());
    if (!trust) {
        QVERIFY(!reports.Refused);
        QCOMPARE(reports.Finished->Error, std::optional<QString>(message));
        return;
    }
    QVERIFY2(!reports.Finished, "a refusal is reported in place of the end");
    QCOMPARE(reports.Refused->first, message);
    QCOMPARE(QString::fromStdString(reports.Refused->second.Fingerprint), fingerprint);
    QCOMPARE(reports.Refused->second.Changed, changed);
}

// The window answers a refusal and, the key taken on trust, scans again from the signal.
void ScanControllerTest::theAnswerToARefusalMayScanAgain()
{
    bool trusted = false;
    const auto listers = [&]() -> std::unique_ptr<TFolderLister> {
        return std::make_unique<TFunctionLister>(
            [&, inner = std::shared_ptr(Site.Listers()())](
                const std::string& folder, const TFolderLister::TEntryEvent& onEntry) {
                if (!trusted)
                    throw ETrustError("unknown", ETrustError::TKey::Certificate, "SHA256:a", false);
                return inner->List(folder, onEntry);
            });
    };
    TScanController controller;
    TReports reports(controller);
    connect(&controller, &TScanController::TrustRefused, this, [&] {
        trusted = true;
        controller.Start(Root, OptionsFor(listers));
    });
    controller.Start(Root, OptionsFor(listers));
    QTRY_VERIFY_WITH_TIMEOUT(reports.Finished.has_value(), kScanWaitMs);
    QVERIFY(reports.Refused);
    QVERIFY(!reports.Finished->Error);
    QCOMPARE(Root.FileCount, kFolderCount);
}

QTEST_GUILESS_MAIN(ScanControllerTest)
#include "ScanControllerTest.moc"
