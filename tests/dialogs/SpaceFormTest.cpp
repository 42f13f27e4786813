// The allowed space dialog driven through exec(), Allowance and its arrows.
#include "SpaceForm.h"
#include "ByteUnits.h"
#include "ModalSteps.h"
#include "UpDown.h"

#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

constexpr int32_t MB = kMegabyte;

// "+" clicks the up arrow, "-" the down arrow.
void ClickArrows(const TFormSpace& Dialog, const QString& Clicks)
{
    auto* UpDown = Child<TUpDown>(Dialog, "UpDownSpace");
    for (const QChar Click : Clicks)
        QTest::mouseClick(Child<QToolButton>(*UpDown, Click == '+' ? "UpArrow" : "DownArrow"),
                          Qt::LeftButton);
}

} // namespace

class SpaceFormTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void arrowsSetAllowance_data();
    void arrowsSetAllowance();
    void arrowKeysStepAndTypingDoesNot();
    void numberFollowsUserSeparator();
    void cancelledWhateverTheArrowsDid_data();
    void cancelledWhateverTheArrowsDid();
    void keyboardFocusAndOrder();
};

// Each test sees "," as the thousands separator unless it sets another.
void SpaceFormTest::init()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

void SpaceFormTest::arrowsSetAllowance_data()
{
    QTest::addColumn<int>("allowance");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("clicks");
    QTest::addColumn<QString>("shownAfter");
    QTest::addColumn<int>("result");
    QTest::newRow("zero") << 0 << "0"
                          << ""
                          << "0" << 0;
    QTest::newRow("zero, down does nothing") << 0 << "0"
                                             << "-"
                                             << "0" << 0;
    QTest::newRow("4.5 MB unchanged") << 4 * MB + MB / 2 << "4"
                                      << ""
                                      << "4" << 4 * MB + MB / 2;
    QTest::newRow("4.5 MB, up") << 4 * MB + MB / 2 << "4"
                                << "+"
                                << "5" << 5 * MB;
    QTest::newRow("4.5 MB, up and down") << 4 * MB + MB / 2 << "4"
                                         << "+-"
                                         << "4" << 4 * MB;
    QTest::newRow("5 MB less a byte") << 5 * MB - 1 << "4"
                                      << ""
                                      << "4" << 5 * MB - 1;
    QTest::newRow("999 MB, up twice") << 999 * MB << "999"
                                      << "++"
                                      << "1,000" << 1000 * MB;
    QTest::newRow("1000 MB, up does nothing") << 1000 * MB << "1,000"
                                              << "+"
                                              << "1,000" << 1000 * MB;
    QTest::newRow("beyond 1000 MB kept") << 1500 * MB << "1,000"
                                         << ""
                                         << "1,000" << 1500 * MB;
    QTest::newRow("beyond 1000 MB, up does nothing") << 1500 * MB << "1,000"
                                                     << "+"
                                                     << "1,000" << 1500 * MB;
    QTest::newRow("beyond 1000 MB, down") << 1500 * MB << "1,000"
                                          << "-"
                                          << "999" << 999 * MB;
    QTest::newRow("negative kept") << -3 * MB << "0"
                                   << ""
                                   << "0" << -3 * MB;
    QTest::newRow("negative, up") << -3 * MB << "0"
                                  << "+"
                                  << "1" << 1 * MB;
}

void SpaceFormTest::arrowsSetAllowance()
{
    QFETCH(int, allowance);
    QFETCH(QString, shown);
    QFETCH(QString, clicks);
    QFETCH(QString, shownAfter);
    QFETCH(int, result);
    TFormSpace Dialog;
    Dialog.Allowance = allowance;
    const int Result = ExecWith(Dialog, [&] {
        auto* EditSpace = Child<QLineEdit>(Dialog, "EditSpace");
        QCOMPARE(EditSpace->text(), shown);
        ClickArrows(Dialog, clicks);
        QCOMPARE(EditSpace->text(), shownAfter);
        QTest::mouseClick(Child<QPushButton>(Dialog, "ButtonOK"), Qt::LeftButton);
    });
    QCOMPARE(Result, int(QDialog::Accepted));
    QCOMPARE(Dialog.Allowance, result);
}

void SpaceFormTest::arrowKeysStepAndTypingDoesNot()
{
    TFormSpace Dialog;
    Dialog.Allowance = 10 * MB;
    const int Result = ExecWith(Dialog, [&] {
        auto* EditSpace = Child<QLineEdit>(Dialog, "EditSpace");
        auto* UpDown = Child<TUpDown>(Dialog, "UpDownSpace");
        QTest::keyClicks(EditSpace, QStringLiteral("77"));
        QTest::keyClick(EditSpace, Qt::Key_Backspace);
        QCOMPARE(EditSpace->text(), QStringLiteral("10"));
        QCOMPARE(Dialog.Allowance, 10 * MB);
        QTest::keyClick(EditSpace, Qt::Key_Up);
        QTest::keyClick(EditSpace, Qt::Key_Up);
        QTest::keyClick(UpDown, Qt::Key_Down);
        QCOMPARE(EditSpace->text(), QStringLiteral("11"));
        QTest::mouseClick(Child<QPushButton>(Dialog, "ButtonOK"), Qt::LeftButton);
    });
    QCOMPARE(Result, int(QDialog::Accepted));
    QCOMPARE(Dialog.Allowance, 11 * MB);
}

void SpaceFormTest::numberFollowsUserSeparator()
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    TFormSpace Dialog;
    Dialog.Allowance = 1000 * MB;
    const int Result = ExecWith(Dialog, [&] {
        QCOMPARE(Child<QLineEdit>(Dialog, "EditSpace")->text(), QStringLiteral("1.000"));
        QTest::mouseClick(Child<QPushButton>(Dialog, "ButtonCancel"), Qt::LeftButton);
    });
    QCOMPARE(Result, int(QDialog::Rejected));
}

void SpaceFormTest::cancelledWhateverTheArrowsDid_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Cancel") << "Cancel";
    QTest::newRow("Enter in the edit") << "Enter";
    QTest::newRow("close box") << "close";
}

void SpaceFormTest::cancelledWhateverTheArrowsDid()
{
    QFETCH(QString, how);
    TFormSpace Dialog;
    Dialog.Allowance = 2 * MB;
    const int Result = ExecWith(Dialog, [&] {
        ClickArrows(Dialog, QStringLiteral("++"));
        auto* EditSpace = Child<QLineEdit>(Dialog, "EditSpace");
        if (how == "Cancel") {
            QTest::mouseClick(Child<QPushButton>(Dialog, "ButtonCancel"), Qt::LeftButton);
        } else if (how == "Enter") {
            EditSpace->setFocus();
            QTest::keyClick(EditSpace, Qt::Key_Return);
        } else {
            Dialog.close();
        }
    });
    QCOMPARE(Result, int(QDialog::Rejected));
}

// Focus starts on Cancel and Tab walks Cancel, edit, arrows, OK; Escape does nothing; Enter
// presses OK when OK has the focus.
void SpaceFormTest::keyboardFocusAndOrder()
{
    TFormSpace Dialog;
    Dialog.Allowance = 3 * MB;
    const int Result = ExecWith(Dialog, [&] {
        QStringList Order{Dialog.focusWidget()->objectName()};
        for (int i = 0; i < 4; ++i) {
            QTest::keyClick(Dialog.focusWidget(), Qt::Key_Tab);
            Order << Dialog.focusWidget()->objectName();
        }
        QCOMPARE(Order, QStringList({"ButtonCancel", "EditSpace", "UpDownSpace", "ButtonOK",
                                     "ButtonCancel"}));
        QTest::keyClick(Dialog.focusWidget(), Qt::Key_Escape);
        QVERIFY(Dialog.isVisible());
        auto* ButtonOK = Child<QPushButton>(Dialog, "ButtonOK");
        ButtonOK->setFocus();
        QTest::keyClick(ButtonOK, Qt::Key_Return);
    });
    QCOMPARE(Result, int(QDialog::Accepted));
    QCOMPARE(Dialog.Allowance, 3 * MB);
}

QTEST_MAIN(SpaceFormTest)
#include "SpaceFormTest.moc"
