// The palette widget: which writes repaint it and which announce themselves.
#include "MultiColour.h"

#include <QtTest>

namespace {

// Counts the paints that the control's repaint requests lead to.
class TCountingControl : public TMultiColourControl {
public:
    int Paints = 0;

protected:
    // Draws nothing, since the tests need to know only whether a paint arrived.
    void paintEvent(QPaintEvent*) override { ++Paints; }
};

} // namespace

// All tests share one visible control. initTestCase shows it and sets the change handler once;
// init puts the standard palette back before each test and clears the counters. A test then
// changes the control, lets events run and looks at Paints and Changes.
class MultiColourTest : public QObject {
    Q_OBJECT

private:
    TCountingControl Control;
    int Changes = 0;
    QObject* LastSender = nullptr;

    // Lets pending paints through, then starts counting afresh.
    void Settle()
    {
        // Paints still waiting must arrive before the counters are cleared, or they would be
        // counted for the next test.
        QCoreApplication::processEvents();
        Control.Paints = 0;
        Changes = 0;
    }

private slots:
    void initTestCase()
    {
        Control.resize(40, 40);
        Control.show();
        // A window that is not yet exposed gets no paint events, and the paint counts would stay
        // at 0.
        QVERIFY(QTest::qWaitForWindowExposed(&Control));
        Control.OnColourChange = [this](QObject* Sender) {
            ++Changes;
            LastSender = Sender;
        };
    }

    void init()
    {
        Control.SetNumColours(6);
        Control.SetColours(kStandardColoursText);
        // The handler is already set here, so restoring the colours raises Changes; this clears it
        // again.
        Settle();
    }

    void coloursTextRepaintsAndAnnouncesOnlyWhenItParses_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("parses");
        QTest::addColumn<int>("numColours");
        QTest::newRow("empty text") << "" << true << 0;
        QTest::newRow("two items") << "255, $FF00" << true << 2;
        // The count falls to 0 although the first item was good, yet this must neither repaint nor
        // announce.
        QTest::newRow("bad second item") << "$00E0E0FF,word" << false << 0;
        QTest::newRow("leading comma") << ",255" << false << 0;
    }

    void coloursTextRepaintsAndAnnouncesOnlyWhenItParses()
    {
        QFETCH(QString, text);
        QFETCH(bool, parses);
        QFETCH(int, numColours);
        LastSender = nullptr;
        Control.SetColours(text.toStdString());
        QCoreApplication::processEvents();
        QCOMPARE(Control.NumColours(), numColours);
        QCOMPARE(Changes, parses ? 1 : 0);
        // Whether a paint came is compared, not how many, because Qt may merge several requests
        // into one.
        QCOMPARE(Control.Paints > 0, parses);
        if (parses) QCOMPARE(LastSender, &Control);
    }

    void numColoursRepaintsButNeverAnnounces()
    {
        Control.SetNumColours(3);
        QCoreApplication::processEvents();
        QCOMPARE(Control.NumColours(), 3);
        QVERIFY(Control.Paints > 0);
        QCOMPARE(Changes, 0);

        Settle();
        // Both counts are out of range, so the 3 set above stays and no repaint follows.
        Control.SetNumColours(9);
        Control.SetNumColours(0);
        QCoreApplication::processEvents();
        QCOMPARE(Control.NumColours(), 3);
        QCOMPARE(Control.Paints, 0);
    }

    void newControlHasTheStandardPalette()
    {
        const TMultiColourControl fresh;
        QCOMPARE(fresh.NumColours(), 6);
        QCOMPARE(fresh.Colours(),
                 std::string("$00E0E0FF,$00E0FFFF,$00E0FFE0,$00FFFFE0,$00FFE0E0,$00FFE0FF"));
        QVERIFY(!fresh.OnColourChange);
    }
};

QTEST_MAIN(MultiColourTest)
#include "MultiColourTest.moc"
