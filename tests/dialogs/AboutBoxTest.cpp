// The About box driven through exec(), with version records given by the test.
#include "AboutForm.h"
#include "ModalSteps.h"

#include <QApplication>
#include <QDesktopServices>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QUrl>

namespace {

// The test program's own file name, which the version line starts with.
const QString kExecutable = QStringLiteral("dialogs_about");

// Each version number packs two 16-bit parts, the high one first, so the product version reads
// 1.2.3.65535, with the last part at its upper limit. The file version is set to 9.9 so that a box
// showing it instead would be noticed. The table key "040704B0" is the translation pair written as
// eight hex digits; the two must match for the texts to be found.
TVersionRecord FullRecord()
{
    TVersionRecord Record;
    Record.FileVersionMS = (9u << 16) | 9;
    Record.ProductVersionMS = (1u << 16) | 2;
    Record.ProductVersionLS = (3u << 16) | 65535;
    Record.Translations = {{0x0407, 0x04B0}};
    Record.StringTables[QStringLiteral("040704B0")] = {
        {QStringLiteral("ProductName"), QStringLiteral("Orvanta Test")},
        {QStringLiteral("Comments"), QStringLiteral("Measures FTP sites")},
        {QStringLiteral("LegalCopyright"), QStringLiteral("(C) The Testers")},
        {QStringLiteral("Web site"), QStringLiteral("www.example.net")}};
    return Record;
}

// "none" stands for a program without version information, which differs from a record with empty
// texts. A name not handled here gives the full record.
std::optional<TVersionRecord> RecordNamed(const QString& Name)
{
    if (Name == "none") return std::nullopt;
    TVersionRecord Record = FullRecord();
    if (Name == "product name only") {
        auto& Table = Record.StringTables[QStringLiteral("040704B0")];
        // Removes the other texts but leaves the version numbers, so the version line keeps its
        // digits and loses its comment.
        std::erase_if(Table, [](const auto& Entry) { return Entry.first != "ProductName"; });
    }
    return Record;
}

QIcon FilledIcon(Qt::GlobalColor Colour)
{
    QPixmap Picture(32, 32);
    Picture.fill(Colour);
    return QIcon(Picture);
}

// Samples the middle of a 32 x 32 icon, away from edges that scaling could blend.
QColor IconCentre(const TAboutBoxKeldor& Box)
{
    return Child<QLabel>(Box, "ProgramIcon")->pixmap().toImage().pixelColor(16, 16);
}

} // namespace

// Takes the addresses the box hands to the desktop, in place of a browser.
class TUrlCatcher : public QObject {
    Q_OBJECT
public slots:
    // Has to be a slot, because QDesktopServices calls its handler by name.
    void Open(const QUrl& Url) { Opened << Url; }

public:
    QList<QUrl> Opened;
};

class AboutBoxTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void textsFromTheRecord_data();
    void textsFromTheRecord();
    void rebuiltAtEachShowing();
    void webSiteClick_data();
    void webSiteClick();
    void closingKeys_data();
    void closingKeys();

private:
    // Shared by all the tests of this class, so init() has to empty it.
    TUrlCatcher Catcher;
};

void AboutBoxTest::initTestCase()
{
    // Both schemes are caught, so that a click in a test cannot start a browser whichever one the
    // address ends up with.
    for (const char* Scheme : {"http", "https"})
        QDesktopServices::setUrlHandler(QLatin1String(Scheme), &Catcher, "Open");
}

// Hands both schemes back to the desktop once the last test has run.
void AboutBoxTest::cleanupTestCase()
{
    for (const char* Scheme : {"http", "https"})
        QDesktopServices::unsetUrlHandler(QLatin1String(Scheme));
}

// Without this, addresses from an earlier test or row would be counted in the next one's checks.
void AboutBoxTest::init() { Catcher.Opened.clear(); }

void AboutBoxTest::textsFromTheRecord_data()
{
    QTest::addColumn<QString>("record");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("productName");
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("copyright");
    QTest::addColumn<QString>("webSite");
    QTest::newRow("full") << "full"
                          << "About Keldor's Orvanta Test"
                          << "Orvanta Test" << kExecutable + ", V1.2.3.65535, Measures FTP sites"
                          << "(C) The Testers"
                          << "www.example.net";
    // The separators of the version line stay when their texts are missing: here it ends in a
    // comma and a blank, and with no record at all the V has no digits after it.
    QTest::newRow("product name only") << "product name only"
                                       << "About Keldor's Orvanta Test"
                                       << "Orvanta Test" << kExecutable + ", V1.2.3.65535, "
                                       << ""
                                       << "";
    QTest::newRow("none") << "none"
                          << "About Keldor's "
                          << "" << kExecutable + ", V, "
                          << ""
                          << "";
}

void AboutBoxTest::textsFromTheRecord()
{
    QFETCH(QString, record);
    QFETCH(QString, caption);
    QFETCH(QString, productName);
    QFETCH(QString, version);
    QFETCH(QString, copyright);
    QFETCH(QString, webSite);
    TAboutBoxKeldor1 Box(nullptr, TVersionInfoResource(RecordNamed(record)));
    // The box is modal, so the checks are passed in as steps to run while it is open. They are
    // also the part that closes it; the result comes back when exec() ends.
    const int Result = ExecWith(Box, [&] {
        QCOMPARE(Box.windowTitle(), caption);
        QCOMPARE(Child<QLabel>(Box, "ProductName")->text(), productName);
        QCOMPARE(Child<QLabel>(Box, "Version")->text(), version);
        QCOMPARE(Child<QLabel>(Box, "Copyright")->text(), copyright);
        QCOMPARE(Child<QLabel>(Box, "WebSite")->text(), webSite);
        // No placeholder of the template may show through.
        for (const QLabel* Label : Box.findChildren<QLabel*>()) {
            // A hidden label may keep its template text, since nobody sees it. isVisible() is true
            // only while the box is shown, which is why this loop runs inside the steps.
            if (!Label->isVisible()) continue;
            for (const char* DesignText : {"Product Name", "Version", "Copyright", "Comments"})
                QVERIFY2(Label->text() != QLatin1String(DesignText), DesignText);
        }
        // Also clicked when the label is empty; the last check of this test then expects that no
        // address was opened.
        QTest::mouseClick(Child<QLabel>(Box, "WebSite"), Qt::LeftButton);
        QTest::mouseClick(Child<QPushButton>(Box, "OKButton"), Qt::LeftButton);
    });
    QCOMPARE(Result, int(QDialog::Accepted));
    QCOMPARE(Catcher.Opened.size(), webSite.isEmpty() ? 0 : 1);
}

// Caption, icon, version line and web label are rebuilt at each showing; the copyright and
// product name labels only when the box is made.
void AboutBoxTest::rebuiltAtEachShowing()
{
    // One box is shown twice, since a new one would hide the difference between work done at
    // construction and work done at each showing.
    TAboutBoxKeldor1 Box(nullptr, TVersionInfoResource(FullRecord()));
    QApplication::setWindowIcon(FilledIcon(Qt::red));
    ExecWith(Box, [&] {
        QCOMPARE(IconCentre(Box), QColor(Qt::red));
        Box.setWindowTitle(QStringLiteral("stale"));
        // Overwrites the labels during the first showing. Those rebuilt for the second lose the
        // mark, while the two filled at construction still carry it.
        for (const char* Name : {"Version", "WebSite", "Copyright", "ProductName"})
            Child<QLabel>(Box, Name)->setText(QStringLiteral("stale"));
        Box.accept();
    });
    // Changed between the showings, so the second one has to read the application's icon again to
    // come out blue.
    QApplication::setWindowIcon(FilledIcon(Qt::blue));
    ExecWith(Box, [&] {
        QCOMPARE(IconCentre(Box), QColor(Qt::blue));
        QCOMPARE(Box.windowTitle(), QStringLiteral("About Keldor's Orvanta Test"));
        QCOMPARE(Child<QLabel>(Box, "Version")->text(),
                 kExecutable + ", V1.2.3.65535, Measures FTP sites");
        QCOMPARE(Child<QLabel>(Box, "WebSite")->text(), QStringLiteral("www.example.net"));
        QCOMPARE(Child<QLabel>(Box, "Copyright")->text(), QStringLiteral("stale"));
        QCOMPARE(Child<QLabel>(Box, "ProductName")->text(), QStringLiteral("stale"));
        Box.accept();
    });
    // The window icon belongs to the whole application, so it is cleared for the tests that
    // follow.
    QApplication::setWindowIcon(QIcon());
}

void AboutBoxTest::webSiteClick_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("opened");
    QTest::newRow("no scheme") << "www.example.net/orvanta"
                               << "http://www.example.net/orvanta";
    QTest::newRow("http kept") << "http://www.example.net/"
                               << "http://www.example.net/";
    QTest::newRow("http inside kept") << "http://go.example.net/?to=http://x.example.net"
                                      << "http://go.example.net/?to=http://x.example.net";
    QTest::newRow("https gets http too") << "https://www.example.net"
                                         << "http://https://www.example.net";
    QTest::newRow("capital HTTP gets http too") << "HTTP://www.example.net"
                                                << "http://HTTP://www.example.net";
}

void AboutBoxTest::webSiteClick()
{
    QFETCH(QString, entry);
    QFETCH(QString, opened);
    TVersionRecord Record = FullRecord();
    // Replaces the one entry in this test's own copy of the record.
    Record.StringTables[QStringLiteral("040704B0")][QStringLiteral("Web site")] = entry;
    TAboutBoxKeldor1 Box(nullptr, TVersionInfoResource(Record));
    ExecWith(Box, [&] {
        QTest::mouseClick(Child<QLabel>(Box, "WebSite"), Qt::LeftButton);
        Box.accept();
    });
    // Comparing the whole list also catches a click that opens the address twice.
    QCOMPARE(Catcher.Opened, QList<QUrl>{QUrl(opened)});
}

void AboutBoxTest::closingKeys_data()
{
    // Key and dialog codes go through the table as plain int, a type Qt Test can store and print
    // without registration.
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("result");
    QTest::newRow("Escape cancels") << int(Qt::Key_Escape) << int(QDialog::Rejected);
    QTest::newRow("Enter accepts") << int(Qt::Key_Return) << int(QDialog::Accepted);
    QTest::newRow("Space accepts") << int(Qt::Key_Space) << int(QDialog::Accepted);
}

void AboutBoxTest::closingKeys()
{
    QFETCH(int, key);
    QFETCH(int, result);
    TAboutBoxKeldor1 Box(nullptr, TVersionInfoResource(FullRecord()));
    // Result is what exec() returned; result, in lower case, is the value the row expects.
    const int Result = ExecWith(Box, [&] {
        // Space presses whichever button has the focus, so the OK button must hold it from the
        // start, without a click or Tab.
        QCOMPARE(Box.focusWidget(), Child<QPushButton>(Box, "OKButton"));
        QTest::keyClick(Box.focusWidget(), Qt::Key(key));
    });
    QCOMPARE(Result, result);
}

QTEST_MAIN(AboutBoxTest)
#include "AboutBoxTest.moc"
