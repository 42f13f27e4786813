// A scan on a worker thread, for the window: its stop flag, its progress read on a short timer
// from the counters the walk keeps (the latest counts win, however many entries and folders
// the scan reads in between), and its end as a signal, with a key or certificate the user may
// be asked to trust reported apart.
#pragma once

#include "FolderTree.h"
#include "ScanError.h"
#include "SiteQuota.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

class QThread;
class QTimer;

// A server key or certificate that nothing vouched for, as the scan's ETrustError gave it.
struct TTrustRefusal {
    std::string Fingerprint; // "SHA256:<base64>"
    bool Changed = false;    // an SSH host key other than the one known_hosts holds
    ETrustError::TKey Key = ETrustError::TKey::HostKey;
};

// How a scan ended that was not refused for trust.
struct TScanResult {
    std::optional<QString> Error;    // the message of a failed scan, which may be empty
    bool Stopped = false;            // Stop was asked for: the tree holds what was listed by then
    std::optional<TSiteQuota> Quota; // what the site said of the account's space, where it told
    // The control panel asked beside the scan showed a certificate nothing vouched for.
    struct TPanelRefusal {
        QString Message;
        TTrustRefusal Refusal;
    };
    std::optional<TPanelRefusal> PanelRefusal;
};

// Lives on the window's thread and owns the worker thread of the scan under way; while Running,
// only that thread touches the tree. The signals come on the controller's own thread.
class TScanController : public QObject {
    Q_OBJECT
public:
    // Runs on the worker after a scan that did not fail, with what the site said of the
    // account's space and the seconds the scan took; returns a notice for the user, or nothing.
    using TAfterScan = std::function<QString(
        const TFolderList& Root, const std::optional<TSiteQuota>& Quota, double Seconds)>;

    // How often the progress of a scan under way is reported.
    static constexpr int kProgressIntervalMs = 100;

    explicit TScanController(QObject* Parent = nullptr);
    // Stops a scan under way and waits for its thread.
    ~TScanController() override;

    // The flag the listers of a scan watch, so that Stop cuts their exchanges short.
    const std::atomic<bool>& StopFlag() const { return StopRequested; }
    bool Running() const { return Worker != nullptr; }
    // Asked on a thread of its own while the scan runs: a control panel's figures, which then
    // stand for the account in place of the site's. Throws as AskCpanelQuota does.
    using TPanelQuestion = std::function<TSiteQuota()>;

    // The OnQuota of the next scan's listers, which are made before Start: what they hear
    // goes into that scan's result.
    std::function<void(const TSiteQuota&)> QuotaEvent();

    // Scans Root with Options, whose progress and notice events are replaced by the
    // controller's, and then runs AfterScan. Root must outlive the scan and stay untouched
    // until it has ended. Not while Running.
    // Panel, where given, is asked beside the scan; a failure of it is a notice, and a
    // certificate it refused is the result's PanelRefusal.
    void Start(TFolderList& Root, TScanOptions Options, TAfterScan AfterScan = {},
               TPanelQuestion Panel = {});
    // Asks the scan under way to stop; it ends soon after, keeping what it has listed.
    void Stop() { StopRequested = true; }

signals:
    // The counts and the folder listed last, at most once an interval, and once more as the
    // scan ends; never the same record twice.
    void Progress(const TScanProgress& Progress);
    // A notice of the engine's (fewer connections, its entry limit) or of AfterScan.
    void Notice(const QString& Text);
    // The scan has ended, whole, stopped or failed; Running is false by then.
    void Finished(const TScanResult& Result);
    // In place of Finished: the scan ended on a server key or certificate that nothing vouched
    // for. Message says so as an error box would.
    void TrustRefused(const QString& Message, const TTrustRefusal& Refusal);

private:
    void PostNotice(const QString& Text);
    void TakePanelAnswer(std::future<TSiteQuota>& Answer);
    void ReportLatest();
    void WorkerEnded();

    std::atomic<bool> StopRequested{false};
    std::unique_ptr<QThread> Worker;
    QTimer* Ticker;
    TScanCounters Counters;
    std::mutex Lock; // guards LatestFolder and Quota, which the worker writes
    std::string LatestFolder;
    TScanProgress Reported;          // the record reported last
    std::optional<TSiteQuota> Quota; // told by a lister
    // The worker writes these; they are read once it has ended.
    TScanResult Result;
    std::optional<TTrustRefusal> Refusal;
};
