// The allowed space dialog driven through exec(), Allowance and its arrows.
#include "SpaceForm.h"
#include "ByteUnits.h"
#include "ModalSteps.h"
#include "UpDown.h"

#include <QComboBox>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

constexpr int32_t MB = kMegabyte;
constexpr int64_t GB = int64_t(1024) * kMegabyte;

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
    void unitChoiceShowsAndSteps();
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
    QTest::addColumn<qint64>("allowance");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("clicks");
    QTest::addColumn<QString>("shownAfter");
    QTest::addColumn<qint64>("result");
    const qint64 mb = MB;
    const qint64 gb = GB;
    QTest::newRow("zero") << 0LL << "0"
                          << "MB"
                          << ""
                          << "0" << 0LL;
    QTest::newRow("zero, down does nothing") << 0LL << "0"
                                             << "MB"
                                             << "-"
                                             << "0" << 0LL;
    QTest::newRow("4.5 MB unchanged") << 4 * mb + mb / 2 << "4"
                                      << "MB"
                                      << ""
                                      << "4" << 4 * mb + mb / 2;
    QTest::newRow("4.5 MB, up") << 4 * mb + mb / 2 << "4"
                                << "MB"
                                << "+"
                                << "5" << 5 * mb;
    QTest::newRow("4.5 MB, up and down") << 4 * mb + mb / 2 << "4"
                                         << "MB"
                                         << "+-"
                                         << "4" << 4 * mb;
    QTest::newRow("5 MB less a byte") << 5 * mb - 1 << "4"
                                      << "MB"
                                      << ""
                                      << "4" << 5 * mb - 1;
    QTest::newRow("1,500 MB stays in MB") << 1500 * mb << "1,500"
                                          << "MB"
                                          << "+"
                                          << "1,501" << 1501 * mb;
    QTest::newRow("whole gigabytes show in GB") << 2 * gb << "2"
                                                << "GB"
                                                << "+"
                                                << "3" << 3 * gb;
    QTest::newRow("10 TiB and a step") << 10240 * gb << "10,240"
                                       << "GB"
                                       << "+"
                                       << "10,241" << 10241 * gb;
    QTest::newRow("16 TiB, up does nothing") << 16384 * gb << "16,384"
                                             << "GB"
                                             << "+"
                                             << "16,384" << 16384 * gb;
    QTest::newRow("too many MB show in GB") << 20000 * mb << "19"
                                            << "GB"
                                            << ""
                                            << "19" << 20000 * mb;
    QTest::newRow("beyond 16 TiB kept") << 20000 * gb << "16,384"
                                        << "GB"
                                        << ""
                                        << "16,384" << 20000 * gb;
    QTest::newRow("beyond 16 TiB, down") << 20000 * gb << "16,384"
                                         << "GB"
                                         << "-"
                                         << "16,383" << 16383 * gb;
    QTest::newRow("negative kept") << -3 * mb << "0"
                                   << "MB"
                                   << ""
                                   << "0" << -3 * mb;
    QTest::newRow("negative, up") << -3 * mb << "0"
                                  << "MB"
                                  << "+"
                                  << "1" << 1 * mb;
}

void SpaceFormTest::arrowsSetAllowance()
{
    QFETCH(qint64, allowance);
    QFETCH(QString, shown);
    QFETCH(QString, unit);
    QFETCH(QString, clicks);
    QFETCH(QString, shownAfter);
    QFETCH(qint64, result);
    TFormSpace Dialog;
    Dialog.Allowance = allowance;
    const int Result = ExecWith(Dialog, [&] {
        auto* EditSpace = Child<QLineEdit>(Dialog, "EditSpace");
        QCOMPARE(EditSpace->text(), shown);
        QCOMPARE(Child<QComboBox>(Dialog, "UnitSpace")->currentText(), unit);
        ClickArrows(Dialog, clicks);
        QCOMPARE(EditSpace->text(), shownAfter);
        QTest::mouseClick(Child<QPushButton>(Dialog, "ButtonOK"), Qt::LeftButton);
    });
    QCOMPARE(Result, int(QDialog::Accepted));
    QCOMPARE(Dialog.Allowance, result);
}

// Another unit shows the same allowance; only a step counts in it.
void SpaceFormTest::unitChoiceShowsAndSteps()
{
    TFormSpace Dialog;
    Dialog.Allowance = 1500 * int64_t(MB);
    ExecWith(Dialog, [&] {
        auto* Unit = Child<QComboBox>(Dialog, "UnitSpace");
        Unit->setCurrentIndex(TFormSpace::kUnitGB);
        emit Unit->activated(TFormSpace::kUnitGB);
        QCOMPARE(Child<QLineEdit>(Dialog, "EditSpace")->text(), QStringLiteral("1"));
        QCOMPARE(Dialog.Allowance, 1500 * int64_t(MB));
        ClickArrows(Dialog, "+");
        QCOMPARE(Dialog.Allowance, 2 * GB);
        Unit->setCurrentIndex(TFormSpace::kUnitMB);
        emit Unit->activated(TFormSpace::kUnitMB);
        QCOMPARE(Child<QLineEdit>(Dialog, "EditSpace")->text(), QStringLiteral("2,048"));
        QTest::mouseClick(Child<QPushButton>(Dialog, "ButtonOK"), Qt::LeftButton);
    });
    QCOMPARE(Dialog.Allowance, 2 * GB);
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
        QCOMPARE(Dialog.Allowance, int64_t(10) * MB);
        QTest::keyClick(EditSpace, Qt::Key_Up);
        QTest::keyClick(EditSpace, Qt::Key_Up);
        QTest::keyClick(UpDown, Qt::Key_Down);
        QCOMPARE(EditSpace->text(), QStringLiteral("11"));
        QTest::mouseClick(Child<QPushButton>(Dialog, "ButtonOK"), Qt::LeftButton);
    });
    QCOMPARE(Result, int(QDialog::Accepted));
    QCOMPARE(Dialog.Allowance, int64_t(11) * MB);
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
        QCOMPARE(Order, QStringList(
                            {"ButtonCancel", "EditSpace", "UpDownSpace", "UnitSpace", "ButtonOK"}));
        QTest::keyClick(Dialog.focusWidget(), Qt::Key_Escape);
        QVERIFY(Dialog.isVisible());
        auto* ButtonOK = Child<QPushButton>(Dialog, "ButtonOK");
        ButtonOK->setFocus();
        QTest::keyClick(ButtonOK, Qt::Key_Return);
    });
    QCOMPARE(Result, int(QDialog::Accepted));
    QCOMPARE(Dialog.Allowance, int64_t(3) * MB);
}

QTEST_MAIN(SpaceFormTest)
#include "SpaceFormTest.moc"
