// The window under a German locale (set by the test's environment): its menus and dialogs in
// German, and Qt's own texts too.
#include "MainForm.h"
#include "OpenForm.h"
#include "ProgramTranslations.h"
#include "WindowTestKit.h"

#include <QAction>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

class TranslationTest : public QObject {
    Q_OBJECT

private:
    TMemoryCredentialStore Store;

private slots:
    void initTestCase()
    {
        QCOMPARE(QLocale().language(), QLocale::German);
        InstallTranslations(*qApp, QLocale());
        ForgetSettings();
    }

    void menusAndDialogsSpeakGerman();
};

void TranslationTest::menusAndDialogsSpeakGerman()
{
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

QTEST_MAIN(TranslationTest)
#include "TranslationTest.moc"
