// A modal dialog on which Escape does nothing: only its buttons and its close box end it.
#pragma once

#include <QDialog>

// QDialog rejects on Escape; the site and allowance dialogs have no button that answers it.
// The close box still gives the Cancel result.
class TNoEscapeDialog : public QDialog {
    Q_OBJECT
public:
    using QDialog::QDialog;

protected:
    void keyPressEvent(QKeyEvent* Event) override;
};
