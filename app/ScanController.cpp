// TScanController; see ScanController.h.
#include "ScanController.h"

#include "ScanError.h"

#include <QElapsedTimer>
#include <QThread>
#include <QTimer>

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

void TScanController::Start(TFolderList& Root, TScanOptions Options, TAfterScan AfterScan)
{
    StopRequested = false;
    Reported = {};
    LatestFolder.clear();
    // A record per folder would flood the window's thread on a fast site: the worker only
    // leaves the folder it lists last, and the ticker reads it with the counts.
    Options.Counters = &Counters;
    Options.OnProgress = [this](const TScanProgress& Progress) {
        const std::lock_guard hold(Lock);
        LatestFolder = Progress.Folder;
    };
    Options.OnNotice = [this](const std::string& Text) {
        PostNotice(QString::fromStdString(Text));
    };
    Worker.reset(QThread::create(
        [this, &Root, options = std::move(Options), afterScan = std::move(AfterScan)] {
            QElapsedTimer clock;
            clock.start();
            try {
                Root.Scan(StopRequested, options);
            } catch (const ETrustError& error) {
                Refusal = TTrustRefusal{error.Fingerprint, error.Changed, error.Key};
                Result.Error = QString::fromStdString(error.what());
                return;
            } catch (const std::exception& error) {
                Result.Error = QString::fromStdString(error.what());
                return;
            }
            if (!afterScan) return;
            const double seconds = double(clock.elapsed()) / 1000;
            if (const QString notice = afterScan(Root, seconds); !notice.isEmpty())
                PostNotice(notice);
        }));
    connect(Worker.get(), &QThread::finished, this, &TScanController::WorkerEnded);
    Worker->start();
    Ticker->start();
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
