// The allowed space dialog driven through exec(): Allowance, its number typed and stepped,
// the unit, and which button Enter presses.
#include "SpaceForm.h"
#include "ByteUnits.h"
#include "ModalSteps.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTest>
#include <QWheelEvent>

namespace {

// Every test builds a fresh dialog, sets Allowance first and hands ExecWith a lambda that works
// the widgets while the dialog runs. The lambda finds widgets by object name, sends keys, clicks
// and unit choices through the helpers below, and ends by closing the dialog. Allowance carries
// bytes in and out: it follows typing and steps at once, while a mere change of unit or an
// untouched number must leave its bytes exactly as they were, even where the display rounds them.
// The value ExecWith returns tells OK from Cancel.
constexpr int32_t MB = kMegabyte;
// The factor is widened before multiplying, so that products such as 2 * GB are computed in 64
// bits; 2 GB is already one more than an int32_t can hold.
constexpr int64_t GB = int64_t(1024) * kMegabyte;

QDoubleSpinBox* Spin(const TFormSpace& Dialog)
{
    return Child<QDoubleSpinBox>(Dialog, "SpinSpace");
}

// "+" presses the Up key in the number, "-" the Down key.
void Step(const TFormSpace& Dialog, const QString& Steps)
{
    // Any character but "+" counts as a step down, and an empty string presses nothing.
    for (const QChar Key : Steps)
        QTest::keyClick(Spin(Dialog), Key == '+' ? Qt::Key_Up : Qt::Key_Down);
}

void ChooseUnit(const TFormSpace& Dialog, TFormSpace::TUnit Unit)
{
    auto* Box = Child<QComboBox>(Dialog, "UnitSpace");
    Box->setCurrentIndex(Unit);
    // setCurrentIndex() does not emit activated(), which Qt keeps for a choice made by the user,
    // so it is emitted by hand. TUnit values double as the indexes of the box's entries.
    emit Box->activated(Unit);
}

void TypeNumber(const TFormSpace& Dialog, const QString& Digits)
{
    Spin(Dialog)->setFocus();
    // With the old number selected, the first digit replaces it instead of being inserted into it.
    Spin(Dialog)->selectAll();
    QTest::keyClicks(Spin(Dialog), Digits);
}

void Press(const TFormSpace& Dialog, const char* Button)
{
    QTest::mouseClick(Child<QPushButton>(Dialog, Button), Qt::LeftButton);
}

} // namespace

// Qt Test runs each private slot as a test, except init(), which it calls before every test and
// every data row, and the _data slots, which fill the table for the test of the same name.
class SpaceFormTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void stepsSetAllowance_data();
    void stepsSetAllowance();
    void typedNumberAndUnitConverted();
    void unitSwitchKeepsAnAllowanceTooSmallToShow();
    void wheelAndPageKeysStep();
    void numberFollowsUserSeparator();
    void enterCancelsUntilTheNumberChanges_data();
    void enterCancelsUntilTheNumberChanges();
    void cancelledWhateverTheNumberDid_data();
    void cancelledWhateverTheNumberDid();
    void keyboardFocusAndOrder();
};

// Each test sees "," as the thousands separator unless it sets another.
void SpaceFormTest::init()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

void SpaceFormTest::stepsSetAllowance_data()
{
    QTest::addColumn<qint64>("allowance");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("shownAfter");
    QTest::addColumn<qint64>("result");
    // 64-bit copies, because 20000 * MB would overflow the 32-bit constant.
    const qint64 mb = MB;
    const qint64 gb = GB;
    // The values must be streamed in the order the columns were added, and the column names must
    // match those in QFETCH.
    const auto row = [](const char* Name, qint64 Allowance, const char* Shown, const char* Unit,
                        const char* Steps, const char* ShownAfter, qint64 Result) {
        QTest::newRow(Name) << Allowance << QString(Shown) << QString(Unit) << QString(Steps)
                            << QString(ShownAfter) << Result;
    };
    row("zero", 0, "0", "MB", "", "0", 0);
    row("zero, down does nothing", 0, "0", "MB", "-", "0", 0);
    row("4.5 MB unchanged", 4 * mb + mb / 2, "4", "MB", "", "4", 4 * mb + mb / 2);
    // A step starts from the number shown, not from the bytes behind it: 4.5 MB shows 4, so up
    // gives exactly 5 MB, and up then down gives 4 MB rather than 4.5.
    row("4.5 MB, up", 4 * mb + mb / 2, "4", "MB", "+", "5", 5 * mb);
    row("4.5 MB, up and down", 4 * mb + mb / 2, "4", "MB", "+-", "4", 4 * mb);
    // Megabytes are cut, not rounded: one byte short of 5 MB still reads 4.
    row("5 MB less a byte", 5 * mb - 1, "4", "MB", "", "4", 5 * mb - 1);
    row("1,500 MB stays in MB", 1500 * mb, "1,500", "MB", "+", "1,501", 1501 * mb);
    row("whole gigabytes show in GB", 2 * gb, "2.0", "GB", "+", "3.0", 3 * gb);
    row("10 TiB and a step", 10240 * gb, "10,240.0", "GB", "+", "10,241.0", 10241 * gb);
    row("16 TiB, up does nothing", 16384 * gb, "16,384.0", "GB", "+", "16,384.0", 16384 * gb);
    // 20000 / 1024 is 19.53, shown as 19.5, yet OK without a step returns all 20000 MB.
    row("too many MB show in GB", 20000 * mb, "19.5", "GB", "", "19.5", 20000 * mb);
    row("beyond 16 TiB kept", 20000 * gb, "16,384.0", "GB", "", "16,384.0", 20000 * gb);
    // The number stops at 16,384 GB, so a step down from 20000 GB starts there and gives 16383 GB,
    // not 19999.
    row("beyond 16 TiB, down", 20000 * gb, "16,384.0", "GB", "-", "16,383.0", 16383 * gb);
    row("negative kept", -3 * mb, "0", "MB", "", "0", -3 * mb);
    // A negative allowance shows as 0, and the step counts from that 0: the result is 1 MB, not -2
    // MB.
    row("negative, up", -3 * mb, "0", "MB", "+", "1", 1 * mb);
}

void SpaceFormTest::stepsSetAllowance()
{
    QFETCH(qint64, allowance);
    QFETCH(QString, shown);
    QFETCH(QString, unit);
    QFETCH(QString, steps);
    QFETCH(QString, shownAfter);
    QFETCH(qint64, result);
    TFormSpace Dialog;
    Dialog.Allowance = allowance;
    const int Result = ExecWith(Dialog, [&] {
        // A failing QCOMPARE in here leaves only the lambda, not the test function.
        QCOMPARE(Spin(Dialog)->text(), shown);
        QCOMPARE(Child<QComboBox>(Dialog, "UnitSpace")->currentText(), unit);
        Step(Dialog, steps);
        QCOMPARE(Spin(Dialog)->text(), shownAfter);
        Press(Dialog, "ButtonOK");
    });
    QCOMPARE(Result, int(QDialog::Accepted));
    QCOMPARE(Dialog.Allowance, result);
}

// 1536 typed in MB reads 1.5 in GB, and Enter keeps it; a step in GB counts whole gigabytes.
void SpaceFormTest::typedNumberAndUnitConverted()
{
    TFormSpace Dialog;
    Dialog.Allowance = 10 * MB;
    const int Result = ExecWith(Dialog, [&] {
        TypeNumber(Dialog, QStringLiteral("1536"));
        QCOMPARE(Dialog.Allowance, 1536 * int64_t(MB));
        ChooseUnit(Dialog, TFormSpace::kUnitGB);
        QCOMPARE(Spin(Dialog)->text(), QStringLiteral("1.5"));
        QCOMPARE(Dialog.Allowance, 1536 * int64_t(MB));
        Step(Dialog, "+");
        // 1.5 GB and one step make 2.5 GB, which is the 2,560 MB read below.
        QCOMPARE(Dialog.Allowance, 2 * GB + GB / 2);
        ChooseUnit(Dialog, TFormSpace::kUnitMB);
        QCOMPARE(Spin(Dialog)->text(), QStringLiteral("2,560"));
        TypeNumber(Dialog, QStringLiteral("1536"));
        // Enter accepts here because the number has changed, which makes OK the default button.
        QTest::keyClick(Spin(Dialog), Qt::Key_Return);
    });
    QCOMPARE(Result, int(QDialog::Accepted));
    QCOMPARE(Dialog.Allowance, 1536 * int64_t(MB));
}

// One megabyte reads 0.0 in gigabytes; looking at it there does not make it nothing.
void SpaceFormTest::unitSwitchKeepsAnAllowanceTooSmallToShow()
{
    TFormSpace Dialog;
    Dialog.Allowance = MB;
    ExecWith(Dialog, [&] {
        ChooseUnit(Dialog, TFormSpace::kUnitGB);
        QCOMPARE(Spin(Dialog)->text(), QStringLiteral("0.0"));
        ChooseUnit(Dialog, TFormSpace::kUnitMB);
        QCOMPARE(Spin(Dialog)->text(), QStringLiteral("1"));
        // The dialog is accepted while it shows 0.0, so this fails if OK reads the allowance back
        // from the display.
        ChooseUnit(Dialog, TFormSpace::kUnitGB);
        Press(Dialog, "ButtonOK");
    });
    QCOMPARE(Dialog.Allowance, int64_t(MB));
}

void SpaceFormTest::wheelAndPageKeysStep()
{
    TFormSpace Dialog;
    Dialog.Allowance = 10 * MB;
    ExecWith(Dialog, [&] {
        QDoubleSpinBox* Box = Spin(Dialog);
        Box->setFocus();
        const QPointF Middle(Box->width() / 2.0, Box->height() / 2.0);
        // An angle of 120 is one notch of a wheel, and one notch is one step: 10 MB becomes 11.
        QWheelEvent Wheel(Middle, Box->mapToGlobal(Middle), {}, QPoint(0, 120), Qt::NoButton, {},
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(Box, &Wheel);
        QCOMPARE(Dialog.Allowance, 11 * int64_t(MB));
        // Page Up makes ten steps at once, from 11 MB to 21.
        QTest::keyClick(Box, Qt::Key_PageUp);
        QCOMPARE(Dialog.Allowance, 21 * int64_t(MB));
        Press(Dialog, "ButtonOK");
    });
    QCOMPARE(Dialog.Allowance, 21 * int64_t(MB));
}

void SpaceFormTest::numberFollowsUserSeparator()
{
    // Set before the dialog is built, since a widget takes the default locale when it is
    // constructed. init() puts the English one back for the next test.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    TFormSpace Dialog;
    Dialog.Allowance = 1000 * MB;
    const int Result = ExecWith(Dialog, [&] {
        QCOMPARE(Spin(Dialog)->text(), QStringLiteral("1.000"));
        ChooseUnit(Dialog, TFormSpace::kUnitGB);
        // 1000 / 1024 is 0.977, so gigabytes are rounded to the nearest tenth where megabytes are
        // cut.
        QCOMPARE(Spin(Dialog)->text(), QStringLiteral("1,0"));
        Press(Dialog, "ButtonCancel");
    });
    QCOMPARE(Result, int(QDialog::Rejected));
}

// Until the number changes Cancel is the default button; after a change, OK.
void SpaceFormTest::enterCancelsUntilTheNumberChanges_data()
{
    QTest::addColumn<QString>("steps");
    QTest::addColumn<int>("result");
    QTest::newRow("no change") << "" << int(QDialog::Rejected);
    QTest::newRow("stepped up") << "+" << int(QDialog::Accepted);
    // What counts is that the number was changed at some time, not that it differs now: back at 2
    // MB, Enter still presses OK.
    QTest::newRow("stepped up and back") << "+-" << int(QDialog::Accepted);
}

void SpaceFormTest::enterCancelsUntilTheNumberChanges()
{
    QFETCH(QString, steps);
    QFETCH(int, result);
    TFormSpace Dialog;
    Dialog.Allowance = 2 * MB;
    const int Result = ExecWith(Dialog, [&] {
        Spin(Dialog)->setFocus();
        Step(Dialog, steps);
        QTest::keyClick(Spin(Dialog), Qt::Key_Return);
    });
    QCOMPARE(Result, result);
    QCOMPARE(Dialog.Allowance, 2 * int64_t(MB) + (steps == "+" ? MB : 0));
}

void SpaceFormTest::cancelledWhateverTheNumberDid_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Cancel") << "Cancel";
    QTest::newRow("close box") << "close";
}

void SpaceFormTest::cancelledWhateverTheNumberDid()
{
    QFETCH(QString, how);
    TFormSpace Dialog;
    Dialog.Allowance = 2 * MB;
    const int Result = ExecWith(Dialog, [&] {
        // Typing makes OK the default button, and neither way of leaving may turn that into
        // Accepted. Only the result is compared, not Allowance.
        TypeNumber(Dialog, QStringLiteral("700"));
        if (how == "Cancel")
            Press(Dialog, "ButtonCancel");
        else
            Dialog.close();
    });
    QCOMPARE(Result, int(QDialog::Rejected));
}

// Focus starts on Cancel and Tab walks Cancel, the number, the unit, OK; Escape does nothing;
// Enter presses OK when OK has the focus.
void SpaceFormTest::keyboardFocusAndOrder()
{
    TFormSpace Dialog;
    Dialog.Allowance = 3 * MB;
    const int Result = ExecWith(Dialog, [&] {
        // The first name is the focus on opening; three Tabs add the other three.
        QStringList Order{Dialog.focusWidget()->objectName()};
        for (int i = 0; i < 3; ++i) {
            QTest::keyClick(Dialog.focusWidget(), Qt::Key_Tab);
            // The spin box's focus is on its line edit.
            QWidget* Focus = Dialog.focusWidget();
            Order
                << (qobject_cast<QLineEdit*>(Focus) ? Focus->parentWidget() : Focus)->objectName();
        }
        QCOMPARE(Order, QStringList({"ButtonCancel", "SpinSpace", "UnitSpace", "ButtonOK"}));
        // A plain QDialog is rejected by Escape, so the dialog still being visible shows that the
        // key was ignored.
        QTest::keyClick(Dialog.focusWidget(), Qt::Key_Escape);
        QVERIFY(Dialog.isVisible());
        auto* ButtonOK = Child<QPushButton>(Dialog, "ButtonOK");
        // The number is untouched, so Cancel is still the default; Enter accepts only because the
        // focused button takes it first.
        ButtonOK->setFocus();
        QTest::keyClick(ButtonOK, Qt::Key_Return);
    });
    QCOMPARE(Result, int(QDialog::Accepted));
    QCOMPARE(Dialog.Allowance, int64_t(3) * MB);
}

QTEST_MAIN(SpaceFormTest)
#include "SpaceFormTest.moc"
