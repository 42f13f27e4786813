// Drives modal dialogs from inside their own event loops, as a person would, and answers the
// message boxes they open.
#pragma once

#include <QMessageBox>
#include <QObject>
#include <QString>

#include <functional>

class QDialog;

// What exec() returns when the steps left the dialog open (a failed check, say).
inline constexpr int kLeftOpen = -1;

// Runs Dialog.exec(), the path the main window takes, with Steps run once its modal loop has
// started. A dialog or box still open after Steps is closed, so a failed check cannot hang.
int ExecWith(QDialog& Dialog, const std::function<void()>& Steps);

// While it lives, records every message box that opens (the last one's details) and answers
// it with Answer; a box without that button (or Answer NoButton) gets Escape.
class TMessageBoxAnswerer : public QObject {
public:
    explicit TMessageBoxAnswerer(QMessageBox::StandardButton Answer);
    ~TMessageBoxAnswerer() override;

    int Count = 0;
    QString Caption;
    QString Text;
    QMessageBox::Icon Icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons Buttons;
    QMessageBox::StandardButton DefaultButton = QMessageBox::NoButton;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    QMessageBox::StandardButton Answer;
};

// The child widget of that class and object name; the test aborts when it is missing.
template <class T> T* Child(const QObject& Parent, const char* Name)
{
    T* Found = Parent.findChild<T*>(QLatin1String(Name));
    if (!Found) qFatal("no child %s", Name);
    return Found;
}
