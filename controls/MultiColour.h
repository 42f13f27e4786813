// A widget that carries the colour palette the pie chart fills its slices with. It draws
// nothing itself; the charts derive from it.
#pragma once

#include "ColourPalette.h"
#include "NotifyEvent.h"

#include <QHelpEvent>
#include <QString>
#include <QWidget>

// Owns its palette by value; OnColourChange is a plain callback, not owned state.
class TMultiColourControl : public QWidget {
public:
    // Six colours in use, the standard colours in all eight slots, no event handler.
    explicit TMultiColourControl(QWidget* Parent = nullptr);

    // Writes the standard colours into all eight slots; nothing else changes or repaints.
    void SetStandardColours() { Palette.SetStandardColours(); }

    int NumColours() const { return Palette.NumColours; }
    // Counts from 1 to 8 are stored and repainted; any other count is ignored.
    void SetNumColours(int Count);

    std::string Colours() const { return Palette.ReadColours(); }
    // A text that parses repaints and fires OnColourChange; one that does not leaves
    // NumColours at 0, silently (see TColourPalette::WriteColours).
    void SetColours(std::string_view Text);

    const std::array<TColor, kMaxColours>& ColourSlots() const { return Palette.ColourSlots; }
    const TColourPalette& ColourPalette() const { return Palette; }

    TNotifyEvent OnColourChange;

protected:
    // Each chart marks the part the keyboard is on while it has the focus: it repaints as the
    // focus comes and goes.
    void focusInEvent(QFocusEvent* Event) override;
    void focusOutEvent(QFocusEvent* Event) override;
    // Answers a tooltip event with Hint, the part under the pointer's; away from every part
    // (an empty Hint) no tooltip shows. True, as event() returns for an event it took.
    bool ShowHint(QHelpEvent& Help, const QString& Hint);

private:
    TColourPalette Palette;
};
