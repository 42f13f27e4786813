// See NoEscapeDialog.h.
#include "NoEscapeDialog.h"

#include <QKeyEvent>

// Swallows the platform's cancel key, Escape, before QDialog can reject on it.
void TNoEscapeDialog::keyPressEvent(QKeyEvent* Event)
{
    if (Event->matches(QKeySequence::Cancel)) {
        Event->accept();
        return;
    }
    QDialog::keyPressEvent(Event);
}
