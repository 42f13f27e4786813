// See WindowTestKit.h.
#include "WindowTestKit.h"

#include "NoticeBar.h"
#include "ProgramTranslations.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QLocale>
#include <QPushButton>
#include <QStandardPaths>
#include <QStyleFactory>
#include <QTest>
#include <QTimer>

#include <cstdio>

// Drives the main window in tests as a person would, with clicks and typed text, and reads back
// what its widgets show. TWindowRun puts a TNextShowing on the site dialog before the window can
// open it, so the steps, such as EnterSite, run from inside the dialog's own event loop. Waits for
// a scan rest on one signal spy, connected when the forms are made. The free functions read or
// click the list box through its model and viewport, and the last ones prepare and save pictures.
TCredentialStatus TLentCredentialStore::Save(const std::string& Key, const std::string& Secret)
{
    return Store.Save(Key, Secret);
}

TLoadedCredential TLentCredentialStore::Load(const std::string& Key) { return Store.Load(Key); }

TCredentialStatus TLentCredentialStore::Forget(const std::string& Key) { return Store.Forget(Key); }

TNextShowing::TNextShowing(QDialog& Dialog, std::function<void()> Steps)
    : Dialog(Dialog), Steps(std::move(Steps))
{
    Dialog.installEventFilter(this);
}

TNextShowing::~TNextShowing() { Dialog.removeEventFilter(this); }

bool TNextShowing::eventFilter(QObject* Watched, QEvent* Event)
{
    // Spontaneous show events come from the window system, so only showings the program makes
    // count. The event goes on to the dialog in each case.
    if (Watched != &Dialog || Event->type() != QEvent::Show || Event->spontaneous())
        return QObject::eventFilter(Watched, Event);
    // Answered rises before the steps run, so with RejectLater three showings end as Answered 1
    // and Later 2.
    if (Answered > 0) {
        if (!RejectLater) return QObject::eventFilter(Watched, Event);
        ++Later;
        // Captures the dialog and not this object, so the rejection still works once the filter is
        // gone; with the dialog as context, it is dropped if the dialog dies first.
        QTimer::singleShot(0, &Dialog, [Dialog = &Dialog] { Dialog->reject(); });
    } else {
        ++Answered;
        // The steps run once the dialog's loop runs, as a person's would.
        QTimer::singleShot(0, &Dialog, [this] {
            Steps();
            // Steps that closed the dialog leave nothing to do here; EnterSite returning early on
            // a missing field leaves it open.
            if (Dialog.isVisible()) Dialog.reject();
        });
    }
    return QObject::eventFilter(Watched, Event);
}

// Forms is declared before ScanEnded, so the main form exists when the spy connects. The forms own
// only the lending wrapper, so Store must outlive this object. The static installs the
// translations once per process, however many runs are made, and needs the application object.
TWindowRun::TWindowRun(TCredentialStore& Store)
    : Forms(std::make_unique<TLentCredentialStore>(Store)),
      ScanEnded(Forms.FormMain.get(), &TFormMain::ScanEnded)
{
    // As the program starts: the texts with a count take their plural forms from these.
    [[maybe_unused]] static const bool installed = (InstallTranslations(*qApp, QLocale()), true);
}

void TWindowRun::ShowAndAnswer(const std::function<void()>& Steps)
{
    TNextShowing answer(SiteDialog(), Steps);
    answer.RejectLater = true;
    // The timer's own slot opens the dialog; the spy hears the tick after that slot returns.
    QSignalSpy tick(Window().TimerRun, &QTimer::timeout);
    Window().show();
    QVERIFY(tick.wait(kScanWaitMs));
    QCOMPARE(answer.Answered, 1);
}

// Needs no wait: trigger() runs the action's slots before it returns, and the dialog's loop runs
// within them.
void TWindowRun::OpenAndAnswer(const std::function<void()>& Steps)
{
    TNextShowing answer(SiteDialog(), Steps);
    answer.RejectLater = true;
    Window().MenuFileOpen->trigger();
    QCOMPARE(answer.Answered, 1);
}

// Counts only a signal that arrives during the call, so call it before the scan can end; false
// after kScanWaitMs.
bool TWindowRun::WaitForScan() { return ScanEnded.wait(kScanWaitMs); }

bool TWindowRun::WaitForScanOfferedAgain()
{
    // Set up before the wait, since the dialog may be offered while the wait's event loop is
    // running.
    TNextShowing again(SiteDialog(), [this] { SiteDialog().reject(); });
    return WaitForScan() && again.Answered == 1;
}

void EnterSite(const TFormOpenFTP& Dialog, const QString& Site, const QString& User,
               const QString& Password, const QString& Directory)
{
    const std::pair<const char*, QString> fields[] = {
        {"EditSite", Site}, {"EditUser", User}, {"EditPass", Password}, {"EditRoot", Directory}};
    for (const auto& [name, text] : fields) {
        auto* edit = Dialog.findChild<QLineEdit*>(name);
        // A failed check returns from this function only; the calling test goes on.
        QVERIFY(edit);
        edit->setText(text);
    }
    auto* open = Dialog.findChild<QPushButton*>("ButtonOpen");
    QVERIFY(open);
    QTest::mouseClick(open, Qt::LeftButton);
}

QStringList ListLines(const TFormMain& Window)
{
    QStringList lines;
    const QAbstractItemModel& model = *Window.ListBoxFiles->model();
    for (int i = 0; i < model.rowCount(); ++i)
        lines << model.index(i, 0).data().toString();
    return lines;
}

int LineCount(const TFormMain& Window) { return Window.ListBoxFiles->model()->rowCount(); }

QStringList SortedListLines(const TFormMain& Window)
{
    QStringList lines = ListLines(Window);
    // Sorts as text, so "10" comes before "9"; an expected list must be in that order too.
    lines.sort();
    return lines;
}

QString Panel(const TFormMain& Window, int Index) { return Window.StatusPanels[Index]->text(); }

QString Notice(const TFormMain& Window)
{
    const TNoticeBar& bar = *Window.NoticeBar;
    // Asks whether the bar would show within the window, so the answer holds even while the window
    // itself is not shown.
    return bar.isVisibleTo(&Window) ? bar.Text() : QString();
}

QStringList CheckedOptions(const TFormMain& Window)
{
    // The captions come back in this fixed order: units, cluster sizes, folder space.
    QList<QAction*> items = {Window.MenuUnitsBytes, Window.MenuUnitsKB, Window.MenuUnitsMB,
                             Window.MenuUnitsCount};
    for (QAction* item : Window.ClusterSizeItems)
        items << item;
    items << Window.OptionsIncludeFolderSpace;
    QStringList checked;
    for (const QAction* item : items)
        if (item->isChecked()) checked << item->text();
    return checked;
}

namespace {

// The point in the list box's viewport at the middle of the line with that label.
QPoint LinePoint(const TFormMain& Window, const QString& Label)
{
    QListView& list = *Window.ListBoxFiles;
    for (int i = 0; i < list.model()->rowCount(); ++i) {
        const QModelIndex line = list.model()->index(i, 0);
        // The three blanks keep "a.txt" from matching a line that ends in "ba.txt".
        if (line.data().toString().endsWith("   " + Label)) {
            // visualRect is relative to the viewport, so a line scrolled out of view would give a
            // point no click can reach.
            list.scrollTo(line);
            return list.visualRect(line).center();
        }
    }
    qFatal("no line %s", qPrintable(Label));
}

} // namespace

QString CurrentHint(const TFormMain& Window)
{
    // A tooltip "/sub\n12 KB" gives "/sub"; with no current line the result is empty.
    return Window.ListBoxFiles->currentIndex().data(Qt::ToolTipRole).toString().section('\n', 0, 0);
}

void ClickLine(const TFormMain& Window, const QString& Label)
{
    QTest::mouseClick(Window.ListBoxFiles->viewport(), Qt::LeftButton, {},
                      LinePoint(Window, Label));
}

// The first click of the two selects the line, as it does for a person.
void DoubleClickLine(const TFormMain& Window, const QString& Label)
{
    const QPoint point = LinePoint(Window, Label);
    QTest::mouseClick(Window.ListBoxFiles->viewport(), Qt::LeftButton, {}, point);
    QTest::mouseDClick(Window.ListBoxFiles->viewport(), Qt::LeftButton, {}, point);
}

void ForgetSettings()
{
    // Without the variable, Qt falls back to the user's own configuration folder, and the removal
    // below would delete real settings; qFatal ends the process first.
    if (qEnvironmentVariableIsEmpty("XDG_CONFIG_HOME"))
        qFatal("XDG_CONFIG_HOME must name the test's own configuration folder");
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    QDir(config + "/Keldor").removeRecursively();
}

QPalette DarkPalette()
{
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(0x2b, 0x2b, 0x2b));
    dark.setColor(QPalette::WindowText, QColor(0xe8, 0xe8, 0xe8));
    dark.setColor(QPalette::Base, QColor(0x1e, 0x1e, 0x1e));
    dark.setColor(QPalette::AlternateBase, QColor(0x2b, 0x2b, 0x2b));
    dark.setColor(QPalette::Text, QColor(0xe8, 0xe8, 0xe8));
    dark.setColor(QPalette::Button, QColor(0x35, 0x35, 0x35));
    dark.setColor(QPalette::ButtonText, QColor(0xe8, 0xe8, 0xe8));
    dark.setColor(QPalette::Highlight, QColor(0x3d, 0x7a, 0xd6));
    dark.setColor(QPalette::HighlightedText, Qt::white);
    dark.setColor(QPalette::ToolTipBase, QColor(0x35, 0x35, 0x35));
    dark.setColor(QPalette::ToolTipText, QColor(0xe8, 0xe8, 0xe8));
    // Must follow the calls above: setColor without a group sets the disabled colours too and
    // would overwrite these.
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        dark.setColor(QPalette::Disabled, role, QColor(0x80, 0x80, 0x80));
    return dark;
}

std::optional<QString> ScreenshotFolder(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
        return std::nullopt;
    }
    QApplication::setStyle(QStyleFactory::create("Fusion"));
    // The folder is neither checked nor created here; a missing one shows up when SaveScreenshot
    // fails.
    return QString::fromLocal8Bit(argv[1]);
}

bool SaveScreenshot(QWidget& Widget, const QString& Path, int SettleMs)
{
    // qWait keeps handling events, so pending layout work gets done, which a plain sleep would
    // hold up.
    QTest::qWait(SettleMs);
    if (Widget.grab().save(Path)) return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(Path));
    return false;
}
