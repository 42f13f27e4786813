// The window under a German locale (set by the test's environment): its menus and dialogs in
// German, Qt's own texts too, and numbers with German grouping and decimal marks.
#include "MainForm.h"
#include "OpenForm.h"
#include "ProgramTranslations.h"
#include "ScanFixture.h"
#include "WindowTestKit.h"

#include <QAction>
#include <QFile>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

// Checks the window's texts and number formats under a German default locale, which must already
// be in force when the process starts, as nothing here sets it. initTestCase runs once before the
// tests and installs the translations on the application, so that every window built later finds
// them. Each test then builds a window of its own over the shared in-memory store and reads its
// texts back.
class TranslationTest : public QObject {
    Q_OBJECT

private:
    TMemoryCredentialStore Store;

private slots:
    void initTestCase()
    {
        // A failure here makes Qt Test skip the tests, so a wrong environment shows as one clear
        // error.
        QCOMPARE(QLocale().language(), QLocale::German);
        InstallTranslations(*qApp, QLocale());
        // Cleared once, not before each test; numbersTakeTheGermanMarks therefore picks its units
        // itself.
        ForgetSettings();
    }

    void menusAndDialogsSpeakGerman();
    void numbersTakeTheGermanMarks();
};

void TranslationTest::menusAndDialogsSpeakGerman()
{
    // Never shown: the texts are read straight from the actions and widgets.
    TWindowRun run(Store);
    QStringList menus;
    for (const QAction* menu : run.Window().menuBar()->actions())
        menus << menu->text();
    QCOMPARE(menus, QStringList({"&Datei", "&Optionen", "&Ansicht", "&Hilfe"}));
    QCOMPARE(run.Window().MenuFileOpen->text(), QStringLiteral("Site ö&ffnen..."));
    QCOMPARE(run.Window().MenuFileExportScan->text(), QStringLiteral("Scan &exportieren..."));
    QCOMPARE(run.Window().MenuUnitsCount->text(), QStringLiteral("Anzahl Dateien"));
    QCOMPARE(run.Window().ButtonClose->text(), QStringLiteral("Schließen"));
    QCOMPARE(run.SiteDialog().windowTitle(),
             QStringLiteral("Bitte geben Sie die Daten der FTP-Site ein"));
    // Qt's own catalogue: the standard buttons of the message boxes.
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "&Yes"), QStringLiteral("&Ja"));
}

void TranslationTest::numbersTakeTheGermanMarks()
{
    TempDir out;
    const QString file = QString::fromStdString(out.Path()) + "/scan.json";
    QFile saved(file);
    QVERIFY(saved.open(QIODevice::WriteOnly));
    // The root's own entry has no size; the two files add up to 12345678 + 3000 = 12348678 bytes.
    saved.write(R"([1, 2, {}, [{"name": "/"}, {"name": "a", "asize": 12345678},
                               {"name": "b", "asize": 3000}]])");
    saved.close();

    TWindowRun run(Store);
    run.Window().StartScanFile = file;
    // Listening before show(), so that the first tick cannot be missed.
    QSignalSpy tick(run.Window().TimerRun, &QTimer::timeout);
    run.Window().show();
    QVERIFY(tick.wait(kScanWaitMs));
    run.Window().MenuUnitsKB->trigger();
    // 12345678 / 1024 = 12056.33 and 3000 / 1024 = 2.93, with one decimal and no grouping in the
    // list, unlike the status bar.
    QCOMPARE(ListLines(run.Window()), QStringList({"12056,3   a", "2,9   b"}));
    QCOMPARE(Panel(run.Window(), 0), QStringLiteral("Bytes: 12.348.678"));
    QCOMPARE(Panel(run.Window(), 1), QStringLiteral("Dateien: 2"));
    run.Window().MenuUnitsMB->trigger();
    // 12345678 / 1048576 = 11.7738 and 3000 / 1048576 = 0.0029, rounded to three decimals.
    QCOMPARE(ListLines(run.Window()), QStringList({"11,774   a", "0,003   b"}));
}

QTEST_MAIN(TranslationTest)
#include "TranslationTest.moc"
