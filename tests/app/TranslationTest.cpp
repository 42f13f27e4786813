// The window under a German locale (set by the test's environment): its menus and dialogs in
// German, Qt's own texts too, and numbers with German grouping and decimal marks.
#include "EngineTexts.h"
#include "MainForm.h"
#include "MemorySite.h"
#include "OpenForm.h"
#include "ProgramTranslations.h"
#include "ScanError.h"
#include "ScanFixture.h"
#include "WindowTestKit.h"

#include <QAction>
#include <QFile>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cerrno>
#include <cstring>

// Each test builds its own window or tree, while the translators installed in initTestCase() serve
// them all. A failure there keeps Qt Test from running the rest, so a wrong locale shows up as one
// clear error.
class TranslationTest : public QObject {
    Q_OBJECT

private:
    TMemoryCredentialStore Store;

private slots:
    void initTestCase()
    {
        // The locale comes from outside the program, so it is checked before anything relies on
        // it.
        QCOMPARE(QLocale().language(), QLocale::German);
        // Has to come before the first window: texts fetched with tr() during construction keep
        // the language of that moment.
        InstallTranslations(*qApp, QLocale());
        ForgetSettings();
    }

    void menusAndDialogsSpeakGerman();
    void numbersTakeTheGermanMarks();
    void engineTextsSpeakGerman_data();
    void engineTextsSpeakGerman();
    void countsTakeGermanPlurals();
};

void TranslationTest::menusAndDialogsSpeakGerman()
{
    // The window is never shown here; the texts are read from the widgets as constructed.
    TWindowRun run(Store);
    QStringList menus;
    for (const QAction* menu : run.Window().menuBar()->actions())
        menus << menu->text();
    // Comparing the whole list also pins the number and the order of the menus. The & marks the
    // shortcut letter, so a translation that moves it fails too.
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

// A small saved scan stands in for a server: two files of 12345678 and 3000 bytes, chosen so that
// grouping and decimal marks both appear.
void TranslationTest::numbersTakeTheGermanMarks()
{
    TempDir out;
    const QString file = QString::fromStdString(out.Path()) + "/scan.json";
    QFile saved(file);
    QVERIFY(saved.open(QIODevice::WriteOnly));
    saved.write(R"([1, 2, {}, [{"name": "/"}, {"name": "a", "asize": 12345678},
                               {"name": "b", "asize": 3000}]])");
    // Closing flushes the text to disk before the window reads the file.
    saved.close();

    TWindowRun run(Store);
    // Set before show(), as the window picks the file up once it runs.
    run.Window().StartScanFile = file;
    // The spy exists before the window is shown, so the timer's first tick cannot be missed.
    QSignalSpy tick(run.Window().TimerRun, &QTimer::timeout);
    run.Window().show();
    QVERIFY(tick.wait(kScanWaitMs));
    run.Window().MenuUnitsKB->trigger();
    // 12345678 / 1024 is 12056.3: the list takes the decimal comma but no grouping, while the
    // panel below groups the sum as 12.348.678.
    QCOMPARE(ListLines(run.Window()), QStringList({"12056,3   a", "2,9   b"}));
    QCOMPARE(Panel(run.Window(), 0), QStringLiteral("Bytes: 12.348.678"));
    QCOMPARE(Panel(run.Window(), 1), QStringLiteral("Dateien: 2"));
    run.Window().MenuUnitsMB->trigger();
    // Megabytes carry three decimals, so 3000 bytes still read 0,003 and not zero.
    QCOMPARE(ListLines(run.Window()), QStringList({"11,774   a", "0,003   b"}));
}

void TranslationTest::engineTextsSpeakGerman_data()
{
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("german");
    // The German text goes through fromUtf8 for its umlauts, and both cells become QString, the
    // type the columns were declared with.
    const auto row = [](const char* name, const std::string& english, const char* german) {
        QTest::newRow(name) << QString::fromStdString(english) << QString::fromUtf8(german);
    };
    // Made by the engine's own builders, so that a text changed there no longer matches here.
    row("connection failed, with the address and the reason",
        ConnectionFailedText("ftp.example.org", 21, "192.0.2.7", std::strerror(ECONNREFUSED)),
        "Verbindung fehlgeschlagen: keine Verbindung zu ftp.example.org Port 21 (192.0.2.7): "
        "Verbindung abgelehnt");
    // An empty address drops the parentheses, "the proxy" turns into "zum Proxy", and a reason
    // without a translation passes through unchanged.
    row("connection failed to the proxy, an unknown reason as it stands",
        ConnectionFailedText("the proxy 127.0.0.1", 9, "", "Odd reason"),
        "Verbindung fehlgeschlagen: keine Verbindung zum Proxy 127.0.0.1 Port 9: Odd reason");
    row("connection failed alone", kConnectionFailedText, "Verbindung fehlgeschlagen");
    row("host lookup", kHostLookupFailedText, "Namensauflösung fehlgeschlagen");
    row("stalled listing", ListingStalledText(60),
        "Die Auflistung des Ordners stockt (seit 60 s keine Daten)");
    // From here on the English is written out in the row, not built by the engine's functions, so
    // a new wording there must be copied here by hand.
    row("a proxy's failed login, its cause translated too",
        "The proxy 127.0.0.1 could not log in to ftp.example.org: it closed the connection "
        "without an answer",
        "Der Proxy 127.0.0.1 konnte sich nicht bei ftp.example.org anmelden: er hat die "
        "Verbindung ohne Antwort geschlossen");
    row("a server that hung up",
        "The server 127.0.0.1 port 2121 closed the connection before "
        "it greeted",
        "Der Server 127.0.0.1 Port 2121 hat die Verbindung vor seiner Begrüßung geschlossen");
    row("the start folder, the server's reply as it stands",
        "The start folder /pub/ could not be read: 550 No such file",
        "Der Startordner /pub/ konnte nicht gelesen werden: 550 No such file");
    // The number inside the text picks the form: 2 gives "Verbindungen", and 1 in the next row
    // "Verbindung".
    row("fewer connections, in the plural", "Using 2 connections: the server refused more",
        "2 Verbindungen in Gebrauch: der Server hat weitere abgelehnt");
    row("one connection", "Using 1 connection: the server refused more",
        "1 Verbindung in Gebrauch: der Server hat weitere abgelehnt");
    // A text that fits no known pattern must come back untouched.
    row("a server's own reply", "530 Login incorrect.", "530 Login incorrect.");
}

// What the engine writes in English reaches the German window in German.
void TranslationTest::engineTextsSpeakGerman()
{
    // Runs once for each row; the variable names must equal the column names given to addColumn.
    QFETCH(QString, english);
    QFETCH(QString, german);
    QCOMPARE(EngineText(english.toStdString()), german);
}

// The counts of what could not be read take German's plural forms and its thousands mark.
void TranslationTest::countsTakeGermanPlurals()
{
    TFolderList root(nullptr, "");
    // Folders a and b refuse their listing, which makes two unreadable folders. Folder c is
    // listed, but "big" is no size, so its one line fails and the folder counts as partly read.
    ScanMemorySite(R"({"folders": {"/": {"lines": [
        "drwxr-xr-x 2 o g 0 Jan 1 2000 a", "drwxr-xr-x 2 o g 0 Jan 1 2000 b",
        "drwxr-xr-x 2 o g 0 Jan 1 2000 c"]},
        "/a/": {"list": "550 No"}, "/b/": {"list": "550 No"},
        "/c/": {"lines": ["-rw-r--r-- 1 o g big Jan 1 2000 odd"]}}})",
                   root);
    QCOMPARE(DescribeScanOutcome(root, false, {}).Text,
             QStringLiteral("2 Ordner konnten nicht gelesen werden; 1 Ordner wurde nur teilweise "
                            "gelesen"));
    // Index 2 is folder c, the third entry of the root, so the order of the lines above matters.
    QCOMPARE(QString::fromStdString(ReadErrorText(*root.Objects(2)->ChildList())),
             QStringLiteral("1 Zeile der Auflistung konnte nicht gelesen werden"));
    // The plural text is asked for directly, which saves building a tree of 1200 folders; %Ln
    // inserts the number with the locale's grouping, 1.200.
    QCOMPARE(TFormMain::tr("%Ln folder(s) could not be read", nullptr, 1200),
             QStringLiteral("1.200 Ordner konnten nicht gelesen werden"));
}

QTEST_MAIN(TranslationTest)
#include "TranslationTest.moc"
