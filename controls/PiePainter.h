// Draws the pie chart into an off-screen picture: the empty pie in the ghost colour, the
// slices counter-clockwise from three o'clock in palette order, then their labels.
#pragma once

#include "ColourPalette.h"
#include "PieGeometry.h"
#include "SliceList.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QSize>

class QPainter;

// What the picture looks like apart from its slices.
struct TPieLook {
    TColourPalette Palette;
    TColor GhostColour = 0;
    QFont Font;
    QColor TextColour;
};

// The palette's $00BBGGRR value as a colour; the top byte is not used.
QColor ColourOf(TColor Colour);

// A transparent Size picture (at PixelRatio device pixels per pixel) holding the pie.
QImage ComposePie(const TStringListWithDouble& Slices, double Total, QSize Size,
                  const TPieLook& Look, qreal PixelRatio = 1);

// One paint: holds the painter and the state of the two passes over the slices; draws only.
class TPiePainter {
public:
    TPiePainter(QPainter& Canvas, QSize Size, const TPieLook& Look);
    void Paint(const TStringListWithDouble& Slices, double Total);

private:
    enum class TSliceMode { Fill, Label };

    void DrawEmptyPie();
    void DrawSlice(double Value, TSliceMode Mode, const std::string& Line);
    void FillSlice(bool Ghost);
    void DrawSliceLabel(const std::string& Label);

    QPainter& Canvas;
    QSize Size;
    const TPieLook& Look;
    std::optional<TPiePass> Pass;
    TWedge Current;
    int ColourIndex = 0;
};
