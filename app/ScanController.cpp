// TScanController; see ScanController.h.
#include "ScanController.h"

#include "EngineTexts.h"
#include "ScanError.h"

#include <QElapsedTimer>
#include <QThread>

#include <QTimer>
#include <future>

TScanController::TScanController(QObject* Parent) : QObject(Parent), Ticker(new QTimer(this))
{
    Ticker->setInterval(kProgressIntervalMs);
    connect(Ticker, &QTimer::timeout, this, &TScanController::ReportLatest);
}

TScanController::~TScanController()
{
    if (!Worker) return;
    Stop();
    Worker->wait();
}

void TScanController::Start(TFolderList& Root, TScanOptions Options, TAfterScan AfterScan,
                            TPanelQuestion Panel)
{
    StopRequested = false;
    Reported = {};
    LatestFolder.clear();
    {
        const std::lock_guard hold(Lock);
        Quota.reset();
    }
    // A record per folder would flood the window's thread on a fast site: the worker only
    // leaves the folder it lists last, and the ticker reads it with the counts.
    Options.Counters = &Counters;
    Options.OnProgress = [this](const TScanProgress& Progress) {
        const std::lock_guard hold(Lock);
        LatestFolder = Progress.Folder;
    };
    Options.OnNotice = [this](const std::string& Text) { PostNotice(EngineText(Text)); };
    Worker.reset(QThread::create([this, &Root, options = std::move(Options),
                                  afterScan = std::move(AfterScan), panel = std::move(Panel)] {
        QElapsedTimer clock;
        clock.start();
        std::future<TSiteQuota> panelAnswer;
        if (panel) panelAnswer = std::async(std::launch::async, panel);
        try {
            Root.Scan(StopRequested, options);
        } catch (const ETrustError& error) {
            Refusal = TTrustRefusal{error.Fingerprint, error.Changed, error.Key};
            Result.Error = QString::fromStdString(error.what());
            return;
        } catch (const std::exception& error) {
            Result.Error = EngineText(error.what());
            return;
        }
        const double seconds = double(clock.elapsed()) / 1000;
        {
            const std::lock_guard hold(Lock);
            Result.Quota = Quota;
        }
        if (panelAnswer.valid()) TakePanelAnswer(panelAnswer);
        if (!afterScan) return;
        if (const QString notice = afterScan(Root, Result.Quota, seconds); !notice.isEmpty())
            PostNotice(notice);
    }));
    connect(Worker.get(), &QThread::finished, this, &TScanController::WorkerEnded);
    Worker->start();
    Ticker->start();
}

// On the worker: the panel's figures count the whole account, mail and databases too.
void TScanController::TakePanelAnswer(std::future<TSiteQuota>& Answer)
{
    try {
        Result.Quota = Answer.get();
    } catch (const ETrustError& error) {
        Result.PanelRefusal =
            TScanResult::TPanelRefusal{QString::fromStdString(error.what()),
                                       TTrustRefusal{error.Fingerprint, error.Changed, error.Key}};
    } catch (const std::exception& error) {
        if (!StopRequested) PostNotice(QString::fromStdString(error.what()));
    }
}

std::function<void(const TSiteQuota&)> TScanController::QuotaEvent()
{
    return [this](const TSiteQuota& Told) {
        const std::lock_guard hold(Lock);
        Quota = Told;
    };
}

// Queued from the worker: a notice posted before the scan ends arrives before its end.
void TScanController::PostNotice(const QString& Text)
{
    QMetaObject::invokeMethod(
        this, [this, Text] { emit Notice(Text); }, Qt::QueuedConnection);
}

void TScanController::ReportLatest()
{
    std::string folder;
    {
        const std::lock_guard hold(Lock);
        folder = LatestFolder;
    }
    // Nothing listed yet: the login is under way.
    if (folder.empty()) return;
    TScanProgress progress = Counters.Read(std::move(folder));
    if (progress == Reported) return;
    Reported = progress;
    emit Progress(progress);
}

void TScanController::WorkerEnded()
{
    Worker->wait();
    Ticker->stop();
    ReportLatest(); // the last counts, which may have come after the last tick
    Worker.reset();
    TScanResult result = std::exchange(Result, {});
    result.Stopped = StopRequested;
    if (const std::optional<TTrustRefusal> refusal = std::exchange(Refusal, std::nullopt))
        emit TrustRefused(result.Error.value_or(QString()), *refusal);
    else
        emit Finished(result);
}
