// The exclude dialog: the shell patterns of what a scan of the site leaves out, one a line.
#pragma once

#include <QDialog>
#include <QString>

class QPlainTextEdit;

// Owned by the main window and shown with exec(). The caller sets Patterns, and reads it back
// only after QDialog::Accepted; the text is taken as typed, and the caller reads it with the
// engine's rule for a file of patterns.
class TFormExclude : public QDialog {
    Q_OBJECT
public:
    explicit TFormExclude(QWidget* Parent = nullptr);

    QString Patterns; // one a line

protected:
    void showEvent(QShowEvent* Event) override;

private:
    QPlainTextEdit* EditPatterns = nullptr;
};
