// The palette widget; see MultiColour.h.
#include "MultiColour.h"

#include <QToolTip>

// Puts a colour palette behind a widget: the setters hand their input to the palette and repaint
// only if it accepts it, and a focus change repaints too.
TMultiColourControl::TMultiColourControl(QWidget* Parent) : QWidget(Parent) {}

void TMultiColourControl::SetNumColours(int Count)
{
    if (Palette.SetNumColours(Count)) update();
}

void TMultiColourControl::SetColours(std::string_view Text)
{
    if (!Palette.WriteColours(Text)) return;
    update();
    // The palette already holds the new colours here, so a handler that reads them back gets the
    // new ones.
    if (OnColourChange) OnColourChange(this);
}

void TMultiColourControl::focusInEvent(QFocusEvent* Event)
{
    QWidget::focusInEvent(Event);
    update();
}

void TMultiColourControl::focusOutEvent(QFocusEvent* Event)
{
    QWidget::focusOutEvent(Event);
    update();
}

bool TMultiColourControl::ShowHint(QHelpEvent& Help, const QString& Hint)
{
    if (Hint.isEmpty()) {
        QToolTip::hideText();
        Help.ignore();
    } else {
        QToolTip::showText(Help.globalPos(), Hint, this);
    }
    return true;
}
