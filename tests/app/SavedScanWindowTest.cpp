// Saved scans in the window: File > Export scan checked by Debian's ncdu, and a saved scan of a
// local folder (written by ncdu) shown, browsed and read again with no server at all.
#include "MainForm.h"
#include "ModalSteps.h"
#include "ScanFixture.h"
#include "WindowTestKit.h"

#include <QAction>
#include <QFile>
#include <QFileDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// Answers the next file dialog with File, as a person types a name and presses the button.
class TFileDialogAnswer : public QObject {
public:
    explicit TFileDialogAnswer(QString File) : File(std::move(File))
    {
        qApp->installEventFilter(this);
    }
    ~TFileDialogAnswer() override { qApp->removeEventFilter(this); }

    int Count = 0;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        auto* dialog = qobject_cast<QFileDialog*>(Watched);
        if (dialog && Event->type() == QEvent::Show && Count++ == 0)
            QTimer::singleShot(0, dialog, [dialog, file = File] {
                dialog->selectFile(file);
                static_cast<QDialog*>(dialog)->accept();   // as the dialog's button does
                if (dialog->isVisible()) dialog->reject(); // the name was refused
            });
        return QObject::eventFilter(Watched, Event);
    }

private:
    QString File;
};

// Sums over an ncdu export: bytes listed, bytes on disk, files.
struct TExportSums {
    double Listed = 0, OnDisk = 0;
    int Files = 0;
    bool operator==(const TExportSums&) const = default;
};

TExportSums Sum(const QJsonValue& Entry)
{
    TExportSums sums;
    const bool folder = Entry.isArray();
    const QJsonObject info = folder ? Entry.toArray()[0].toObject() : Entry.toObject();
    sums.Listed = info["asize"].toDouble();
    sums.OnDisk = info["dsize"].toDouble();
    sums.Files = folder ? 0 : 1;
    const QJsonArray entries = Entry.toArray();
    for (qsizetype i = 1; folder && i < entries.size(); ++i) {
        const TExportSums below = Sum(entries[i]);
        sums.Listed += below.Listed;
        sums.OnDisk += below.OnDisk;
        sums.Files += below.Files;
    }
    return sums;
}

TExportSums SumsOf(const QString& File)
{
    QFile in(File);
    if (!in.open(QIODevice::ReadOnly)) return {};
    return Sum(QJsonDocument::fromJson(in.readAll()).array().at(3));
}

// Runs ncdu without its screen; its output, for a failure's message.
QString Ncdu(const QStringList& Arguments)
{
    QProcess ncdu;
    ncdu.setProcessChannelMode(QProcess::MergedChannels);
    ncdu.setStandardInputFile(QProcess::nullDevice());
    ncdu.start("ncdu", QStringList{"-0"} + Arguments);
    ncdu.waitForFinished(kScanWaitMs);
    return QString::fromLocal8Bit(ncdu.readAll());
}

QString Path(const TempDir& Dir, const char* Name)
{
    return QString::fromStdString(Dir.Path()) + "/" + Name;
}

} // namespace

class SavedScanWindowTest : public QObject {
    Q_OBJECT

private:
    TMemoryCredentialStore Store;
    std::unique_ptr<TWindowRun> Run;

    TFormMain& Window() { return Run->Window(); }

    // A new window started as "orvanta --open File" is; returns once the window has shown it.
    void StartWith(const QString& File)
    {
        Run = std::make_unique<TWindowRun>(Store);
        Window().StartScanFile = File;
        TNextShowing noDialog(Run->SiteDialog(), [] {});
        QSignalSpy tick(Window().TimerRun, &QTimer::timeout);
        Window().show();
        QVERIFY(tick.wait(kScanWaitMs));
        QCOMPARE(noDialog.Answered, 0);
    }

private slots:
    void init()
    {
        ForgetSettings();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    void cleanup() { Run.reset(); }

    void exportedScanLoadsInNcduWithTheSameTotals();
    void ncduScanOfALocalFolderIsShownAndBrowsed();
    void unreadableFilesAreRefusedAndTheTreeStays_data();
    void unreadableFilesAreRefusedAndTheTreeStays();
};

void SavedScanWindowTest::exportedScanLoadsInNcduWithTheSameTotals()
{
    TempDir site;
    AddExampleTree(site); // a.txt 10, b.txt 20, x/c.txt 5, x/y/
    const auto server = StartPyftpd(site.Path());
    Run = std::make_unique<TWindowRun>(Store);
    Window().Settings->ClusterSize.Value = 1024;
    QVERIFY(!Window().MenuFileExportScan->isEnabled());
    Run->ShowAndAnswer([&] {
        EnterSite(Run->SiteDialog(), QString::fromStdString(server->Site()), "anonymous", "x");
    });
    QVERIFY(!Window().MenuFileExportScan->isEnabled()); // not during the scan
    QVERIFY(Run->WaitForScan());
    QVERIFY(Window().MenuFileExportScan->isEnabled());

    // Exported from a subfolder shown: the file holds the whole tree all the same.
    DoubleClickLine(Window(), "/x");
    TempDir out;
    const QString ours = Path(out, "ours.json"), theirs = Path(out, "theirs.json");
    TFileDialogAnswer answer(ours);
    Window().MenuFileExportScan->trigger();
    QCOMPARE(answer.Count, 1);

    // Half a 1024-byte cluster on each of the three files, in whole 512-byte blocks.
    const TExportSums saved = SumsOf(ours);
    QCOMPARE(saved, (TExportSums{35, 35 + 3 * 512, 3}));
    const QString ncduSays = Ncdu({"-f", ours, "-o", theirs});
    QVERIFY2(SumsOf(theirs) == saved, qPrintable(ncduSays));

    // Opened again, it shows what the scan showed, the allowance's free part included.
    QTest::mouseClick(Window().BitBtnUp, Qt::LeftButton);
    Window().MenuUnitsBytes->trigger();
    const QStringList scanned = ListLines(Window());
    const QString scannedBytes = Panel(Window(), 0);
    TFileDialogAnswer reopen(ours);
    Window().MenuFileOpenScan->trigger();
    QCOMPARE(reopen.Count, 1);
    QCOMPARE(ListLines(Window()), scanned);
    QCOMPARE(Panel(Window(), 0), scannedBytes);
    Window().Settings->BytesAllowed.Value = 10000;
    Window().ClusterSizeItems[0]->trigger();
    QVERIFY2(ListLines(Window()).contains("9965   (free space)"),
             qPrintable(ListLines(Window()).join('|')));
}

void SavedScanWindowTest::ncduScanOfALocalFolderIsShownAndBrowsed()
{
    TempDir folder;
    folder.Add("big.bin", 300000);
    folder.Add("sub/f1", 1000);
    folder.Add("sub/deep/g", 24);
    folder.Add("empty/");
    TempDir out;
    const QString file = Path(out, "local.json");
    QString ncduSays = Ncdu({"-o", file, QString::fromStdString(folder.Path())});
    QVERIFY2(QFile::exists(file), qPrintable(ncduSays));

    TMessageBoxAnswerer boxes(QMessageBox::Ok);
    StartWith(file);
    QCOMPARE(boxes.Count, 0);
    QCOMPARE(Window().windowTitle(), QStringLiteral("Keldor's Orvanta - local.json"));
    Window().MenuUnitsBytes->trigger();
    QCOMPARE(ListLines(Window()), QStringList({"300000   big.bin", "1024   /sub", "0   /empty"}));
    QCOMPARE(Panel(Window(), 0), QStringLiteral("Bytes: 301,024"));
    QCOMPARE(Panel(Window(), 1), QStringLiteral("Files: 3"));
    QVERIFY(Window().MenuViewRefresh->isEnabled());
    QVERIFY(Window().MenuFileExportScan->isEnabled());

    // The options act on the tree read from the file as on a scanned one; its top counts as
    // the root, where the allowance and the folders' own space apply.
    Window().ClusterSizeItems[1]->trigger(); // 1024: half a cluster more per file
    QCOMPARE(Panel(Window(), 0), QStringLiteral("Bytes: 302,560"));
    Window().OptionsIncludeFolderSpace->trigger();
    QVERIFY2(ListLines(Window()).contains("3072   (folders space)"),
             qPrintable(ListLines(Window()).join('|')));
    Window().OptionsIncludeFolderSpace->trigger();
    Window().ClusterSizeItems[0]->trigger();
    Window().Settings->BytesAllowed.Value = 400000;
    Window().MenuUnitsBytes->trigger();
    QVERIFY2(ListLines(Window()).contains("98976   (free space)"),
             qPrintable(ListLines(Window()).join('|')));
    Window().Settings->BytesAllowed.Value = 0;
    Window().MenuUnitsBytes->trigger();
    DoubleClickLine(Window(), "/sub");
    QCOMPARE(ListLines(Window()), QStringList({"1000   f1", "24   /deep", "0   .."}));
    QVERIFY(Window().BitBtnUp->isEnabled());
    QTest::mouseClick(Window().BitBtnUp, Qt::LeftButton);
    QCOMPARE(LineCount(Window()), 3);

    // Refresh reads the file again, as a scan would look at the site again, and keeps a
    // comparison with the file as it was; opening another file ends it.
    QVERIFY(Window().CompareWithFile(file, "before"));
    folder.Add("late.bin", 7);
    ncduSays = Ncdu({"-o", file, QString::fromStdString(folder.Path())});
    Window().MenuViewRefresh->trigger();
    QVERIFY2(SortedListLines(Window()).join('|').contains("late.bin"), qPrintable(ncduSays));
    QVERIFY(Window().Comparing());
    Window().ReadScanFile(file + ".copy");
    QCOMPARE(boxes.Count, 1); // no such file: the tree and the comparison stay
    QVERIFY(Window().Comparing());
    QVERIFY(QFile::copy(file, file + ".copy"));
    Window().ReadScanFile(file + ".copy");
    QVERIFY(!Window().Comparing());
    QVERIFY2(ListLines(Window()).contains("7   late.bin"),
             qPrintable(ListLines(Window()).join('|')));
}

void SavedScanWindowTest::unreadableFilesAreRefusedAndTheTreeStays_data()
{
    // Empty: no file at all, named by --open (a file dialog takes no missing file to open).
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("said");
    QTest::newRow("no such file") << QByteArray() << "Cannot read";
    QTest::newRow("not JSON") << QByteArray("<html></html>") << "not a saved scan";
    QTest::newRow("JSON of something else") << QByteArray(R"({"name": "x"})") << "not a saved scan";
    QTest::newRow("a later format")
        << QByteArray(R"([2, 0, {}, [{"name": "/"}]])") << "format version 2";
}

void SavedScanWindowTest::unreadableFilesAreRefusedAndTheTreeStays()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, said);
    TempDir out;
    const QString good = Path(out, "good.json"), bad = Path(out, "bad.json");
    QFile goodFile(good);
    QVERIFY(goodFile.open(QIODevice::WriteOnly));
    goodFile.write(R"([1, 2, {}, [{"name": "/srv"}, {"name": "a", "asize": 5}]])");
    goodFile.close();
    if (!content.isEmpty()) {
        QFile badFile(bad);
        QVERIFY(badFile.open(QIODevice::WriteOnly));
        badFile.write(content);
    }
    StartWith(good);
    const QStringList shown = ListLines(Window());
    QCOMPARE(shown.size(), 1);

    TMessageBoxAnswerer ok(QMessageBox::Ok);
    if (content.isEmpty()) {
        Window().ReadScanFile(bad);
    } else {
        TFileDialogAnswer answer(bad);
        Window().MenuFileOpenScan->trigger();
        QCOMPARE(answer.Count, 1);
    }
    QCOMPARE(ok.Count, 1);
    QCOMPARE(ok.Icon, QMessageBox::Critical);
    QVERIFY2(ok.Text.contains(bad) && ok.Text.contains(said), qPrintable(ok.Text));
    QCOMPARE(ListLines(Window()), shown);
    QCOMPARE(Window().windowTitle(), QStringLiteral("Keldor's Orvanta - good.json"));
}

QTEST_MAIN(SavedScanWindowTest)
#include "SavedScanWindowTest.moc"
