// Moving through a scanned tree without a window: up, into a subfolder, back by "..", out by a
// file, and the moves that lead nowhere, at the root and below it.
#include "FolderNavigation.h"
#include "MemorySite.h"

#include <QTest>

namespace {

// /: a.txt, /sub; /sub/: f1, /deep; /sub/deep/: g.
constexpr char kSite[] = R"({"folders": {
    "/": {"lines": ["-rw-r--r-- 1 o g 100 Jan 1 2000 a.txt",
                    "drwxr-xr-x 2 o g 0 Jan 1 2000 sub"]},
    "/sub/": {"lines": ["-rw-r--r-- 1 o g 1000 Jan 1 2000 f1",
                        "drwxr-xr-x 2 o g 0 Jan 1 2000 deep"]},
    "/sub/deep/": {"lines": ["-rw-r--r-- 1 o g 10 Jan 1 2000 g"]}}})";

// The entry of that name in List ("..", "a.txt", "/sub"); none for "".
const TFolderData* Entry(const TFolderList& List, const QString& Name)
{
    for (size_t i = 0; i < List.Count(); ++i)
        if (List.Strings(i) == Name.toStdString()) return List.Objects(i);
    return nullptr;
}

// The folder at Path ("/sub/deep/") under Root.
const TFolderList* FolderAt(const TFolderList& Root, const QString& Path)
{
    const TFolderList* folder = &Root;
    for (const QString& name : Path.split('/', Qt::SkipEmptyParts)) {
        const TFolderData* entry = Entry(*folder, "/" + name);
        if (!entry) return nullptr;
        folder = entry->ChildList();
    }
    return folder;
}

} // namespace

class FolderNavigationTest : public QObject {
    Q_OBJECT

private:
    TFolderList Root{nullptr, "/"};

private slots:
    void initTestCase() { ScanMemorySite(kSite, Root); }

    void moves_data();
    void moves();
    void nothingShownGoesNowhere();
};

void FolderNavigationTest::moves_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("open"); // an entry's name, "" for a line of no entry; or "Up"
    QTest::addColumn<QString>("to");
    QTest::addColumn<bool>("moved");
    QTest::newRow("up at the root stays") << "/"
                                          << "Up"
                                          << "/" << false;
    QTest::newRow("a file of the root leads nowhere") << "/"
                                                      << "a.txt"
                                                      << "/" << false;
    QTest::newRow("a fixed line leads nowhere") << "/"
                                                << ""
                                                << "/" << false;
    QTest::newRow("into a subfolder") << "/"
                                      << "/sub"
                                      << "/sub/" << true;
    QTest::newRow("deeper") << "/sub/"
                            << "/deep"
                            << "/sub/deep/" << true;
    QTest::newRow("up below the root") << "/sub/"
                                       << "Up"
                                       << "/" << true;
    QTest::newRow(".. leads up") << "/sub/deep/"
                                 << ".."
                                 << "/sub/" << true;
    QTest::newRow("a file below the root leads up") << "/sub/deep/"
                                                    << "g"
                                                    << "/sub/" << true;
    QTest::newRow("a fixed line below the root") << "/sub/"
                                                 << ""
                                                 << "/sub/" << false;
}

void FolderNavigationTest::moves()
{
    QFETCH(QString, from);
    QFETCH(QString, open);
    QFETCH(QString, to);
    QFETCH(bool, moved);
    const TFolderList* start = FolderAt(Root, from);
    QVERIFY(start);
    TFolderNavigation navigation;
    navigation.Show(start);
    QCOMPARE(navigation.CanGoUp(), from != "/");

    const bool changed = open == "Up"
                             ? navigation.Up()
                             : navigation.Open(open.isEmpty() ? nullptr : Entry(*start, open));
    QCOMPARE(changed, moved);
    QCOMPARE(navigation.Shown(), FolderAt(Root, to));
    QCOMPARE(navigation.CanGoUp(), to != "/");
}

void FolderNavigationTest::nothingShownGoesNowhere()
{
    TFolderNavigation navigation;
    QVERIFY(!navigation.CanGoUp());
    QVERIFY(!navigation.Up());
    QVERIFY(!navigation.Open(Entry(Root, "/sub")));
    QCOMPARE(navigation.Shown(), nullptr);

    // A tree let go of leaves nothing to move from.
    navigation.Show(FolderAt(Root, "/sub/"));
    navigation.Show(nullptr);
    QVERIFY(!navigation.Up());
    QCOMPARE(navigation.Shown(), nullptr);
}

QTEST_GUILESS_MAIN(FolderNavigationTest)
#include "FolderNavigationTest.moc"
