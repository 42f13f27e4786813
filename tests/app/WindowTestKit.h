// What the main window tests share: the program's forms on a credential store the test keeps,
// answers to the dialogs the window opens by itself, and reading what the window shows.
#pragma once

#include "MemoryCredentialStore.h"
#include "ProgramForms.h"

#include <QObject>
#include <QPalette>
#include <QSignalSpy>
#include <QStringList>

#include <functional>
#include <optional>

class QDialog;

// How long a scan of a loopback site may take before a test gives up on it.
inline constexpr int kScanWaitMs = 15000;

// Lends a credential store the test keeps to a window that wants to own one, so that a saved
// password outlives the window as it outlives the program.
class TLentCredentialStore : public TCredentialStore {
public:
    explicit TLentCredentialStore(TCredentialStore& Store) : Store(Store) {}
    TCredentialStatus Save(const std::string& Key, const std::string& Secret) override;
    TLoadedCredential Load(const std::string& Key) override;
    TCredentialStatus Forget(const std::string& Key) override;

private:
    TCredentialStore& Store;
};

// Answers the next showing of Dialog with Steps, run inside the dialog's own modal loop as a
// person would act. A dialog the steps leave open (a failed check) is rejected, so that no test
// can hang on it; with RejectLater so is every later showing while this lives (Later counts
// them), for a dialog the window may offer again before the test can answer it.
class TNextShowing : public QObject {
public:
    TNextShowing(QDialog& Dialog, std::function<void()> Steps);
    ~TNextShowing() override;

    bool RejectLater = false;
    int Answered = 0;
    int Later = 0;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    QDialog& Dialog;
    std::function<void()> Steps;
};

// The program's four forms, made as the program makes them, on a store the test keeps.
class TWindowRun {
public:
    explicit TWindowRun(TCredentialStore& Store);

    TFormMain& Window() const { return *Forms.FormMain; }
    TFormOpenFTP& SiteDialog() const { return *Forms.FormOpenFTP; }

    // Shows the window and answers the site details dialog that it opens at once; returns
    // when that dialog has closed.
    void ShowAndAnswer(const std::function<void()>& Steps);
    // The same through File > Open.
    void OpenAndAnswer(const std::function<void()>& Steps);
    // Waits for the end of the scan under way.
    bool WaitForScan();
    // The same for a first scan of a site that fails: true when it ended and the site dialog
    // was offered again, which is then cancelled.
    bool WaitForScanOfferedAgain();

    TProgramForms Forms;
    QSignalSpy ScanEnded;
};

// Fills in the site details dialog and presses "Open site".
void EnterSite(const TFormOpenFTP& Dialog, const QString& Site, const QString& User,
               const QString& Password, const QString& Directory = "/");

// The list box's lines in their order, and the same sorted, for lines whose values tie.
QStringList ListLines(const TFormMain& Window);
int LineCount(const TFormMain& Window);
QStringList SortedListLines(const TFormMain& Window);
QString Panel(const TFormMain& Window, int Index);
// What the notice bar says, whole; empty while it is hidden.
QString Notice(const TFormMain& Window);
// The unit, cluster size and folder space items that carry a mark, by caption.
QStringList CheckedOptions(const TFormMain& Window);

// What the tooltip of the list box's current line (which its slice shows too) names: its
// first line, before the entry's size and the like.
QString CurrentHint(const TFormMain& Window);

// Clicks or double-clicks the list box line of that label ("/sub", "..", "a.txt").
void ClickLine(const TFormMain& Window, const QString& Label);
void DoubleClickLine(const TFormMain& Window, const QString& Label);

// Removes the program's settings from the configuration folder the test runs with. Refuses to
// run without XDG_CONFIG_HOME, which the test's environment points at a folder of its own.
void ForgetSettings();

// The dark theme the window pictures are taken on.
QPalette DarkPalette();

// What every screenshot program starts with, once its QApplication is made: the folder it was
// given to write in, with the style every picture is taken in set; none, after a usage line,
// when it was given no folder.
std::optional<QString> ScreenshotFolder(int argc, char** argv);
// Saves Widget's picture at Path once it has had SettleMs to lay itself out again; false, with
// a line on standard error, when the file cannot be written.
bool SaveScreenshot(QWidget& Widget, const QString& Path, int SettleMs = 100);
