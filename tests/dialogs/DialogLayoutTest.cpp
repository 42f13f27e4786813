// What a person sees of each dialog: no caption cut off, the site labels aligned. Each
// dialog is also saved as a PNG in the working directory for a look by eye.
#include "AboutForm.h"
#include "ByteUnits.h"
#include "ExcludeForm.h"
#include "OpenForm.h"
#include "SpaceForm.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QStyle>
#include <QTest>

#include <functional>

namespace {

// Fails on the first visible label or button narrower than its text or outside its parent.
void CheckNothingClipped(const QWidget& Dialog)
{
    for (const QWidget* Child : Dialog.findChildren<QWidget*>()) {
        if (!Child->isVisible()) continue;
        const auto* Label = qobject_cast<const QLabel*>(Child);
        const bool Captioned = Label || qobject_cast<const QAbstractButton*>(Child);
        const QString What = Child->objectName() + " " + (Label ? Label->text() : QString());
        QVERIFY2(Child->parentWidget()->rect().contains(Child->geometry()), qPrintable(What));
        if (!Captioned) continue;
        if (Label && Label->wordWrap())
            QVERIFY2(Child->height() >= Child->heightForWidth(Child->width()), qPrintable(What));
        else
            QVERIFY2(Child->width() >= Child->sizeHint().width(), qPrintable(What));
    }
}

// Shows Dialog, lets Steps act on it as a person would, then checks and saves it.
void Render(QWidget& Dialog, const QString& File, const std::function<void()>& Steps = {})
{
    Dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&Dialog));
    if (Steps) Steps();
    CheckNothingClipped(Dialog);
    QVERIFY(Dialog.grab().save(File));
    Dialog.hide();
}

} // namespace

class DialogLayoutTest : public QObject {
    Q_OBJECT
private slots:
    void siteDetails();
    void allowedSpace();
    void allowedSpaceWithTheServersReport();
    void exclude();
    void aboutBox();
};

void DialogLayoutTest::siteDetails()
{
    TFormOpenFTP Dialog;
    Dialog.Site = QStringLiteral("ftp.example.org");
    Dialog.UserName = QStringLiteral("first.last");
    Dialog.Password = QStringLiteral("s3cret");
    Dialog.Directory = QStringLiteral("/");
    Dialog.ProxyPortNumber = 80;
    Render(Dialog, QStringLiteral("site-details-dialog.png"));

    // The field labels are right-aligned against their edits.
    QList<int> RightEdges;
    for (const QLabel* Label : Dialog.findChildren<QLabel*>()) {
        if (Label->buddy() == Dialog.findChild<QWidget*>("ListSites")) continue; // above its list
        QVERIFY(Label->alignment() & Qt::AlignRight);
        RightEdges << Label->geometry().right();
    }
    QCOMPARE(RightEdges.size(), 9);
    QCOMPARE(RightEdges.count(RightEdges.first()), RightEdges.size());
}

void DialogLayoutTest::allowedSpace()
{
    TFormSpace Dialog;
    Dialog.Allowance = 250 * kMegabyte;
    // 1536 typed in megabytes, then shown in gigabytes.
    Render(Dialog, QStringLiteral("allowed-space-dialog.png"), [&] {
        auto* Spin = Dialog.findChild<QDoubleSpinBox*>("SpinSpace");
        Spin->setFocus();
        Spin->selectAll();
        QTest::keyClicks(Spin, QStringLiteral("1536"));
        auto* Unit = Dialog.findChild<QComboBox*>("UnitSpace");
        Unit->setCurrentIndex(TFormSpace::kUnitGB);
        emit Unit->activated(TFormSpace::kUnitGB);
        QCOMPARE(Spin->text(), QStringLiteral("1.5"));
    });
}

// The server's report wraps under the number, whole.
void DialogLayoutTest::allowedSpaceWithTheServersReport()
{
    TFormSpace Dialog;
    Dialog.ServerReport = QStringLiteral(
        "The server reports 8.5 MB used of 10.0 MB, 1.5 MB free (from SITE QUOTA). With zero "
        "here the chart shows the server's free space; an allowance set here is shown instead.");
    Render(Dialog, QStringLiteral("allowed-space-server.png"),
           [&] { QVERIFY(Dialog.findChild<QLabel*>("LabelServer")->isVisible()); });
    Dialog.ServerReport.clear();
    Dialog.show();
    QVERIFY(!Dialog.findChild<QLabel*>("LabelServer")->isVisible());
}

void DialogLayoutTest::exclude()
{
    TFormExclude Dialog;
    Dialog.Patterns = QStringLiteral("*.log\ncache/\npub/tmp");
    Render(Dialog, QStringLiteral("exclude-dialog.png"));
}

void DialogLayoutTest::aboutBox()
{
    // Until the program has an icon of its own, a stock one stands in for it.
    QApplication::setWindowIcon(qApp->style()->standardIcon(QStyle::SP_DriveNetIcon));
    TAboutBoxKeldor1 Box;
    Render(Box, QStringLiteral("about-box.png"));
}

QTEST_MAIN(DialogLayoutTest)
#include "DialogLayoutTest.moc"
