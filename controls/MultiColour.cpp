// The palette widget; see MultiColour.h.
#include "MultiColour.h"

TMultiColourControl::TMultiColourControl(QWidget* Parent) : QWidget(Parent) {}

void TMultiColourControl::SetNumColours(int Count)
{
    if (Palette.SetNumColours(Count)) update();
}

void TMultiColourControl::SetColours(std::string_view Text)
{
    if (!Palette.WriteColours(Text)) return;
    update();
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
