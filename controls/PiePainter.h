// Draws the pie chart into an off-screen picture: the empty pie in the ghost colour, the
// slices counter-clockwise from three o'clock in palette order, the slices too thin to draw
// as one "other" slice after them, then the labels.
#pragma once

#include "ColourPalette.h"
#include "PieGeometry.h"
#include "SliceList.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QSize>

#include <optional>
#include <vector>

class QPainter;
class QPainterPath;

// What the picture looks like apart from its slices.
struct TPieLook {
    TColourPalette Palette;
    TColor GhostColour = 0;
    QFont Font;
    // The slice outlined as the current one (the chart has the keyboard focus), or none.
    std::optional<size_t> Current;
    QColor CurrentOutline = Qt::black;
};

// The palette's $00BBGGRR value as a colour; the top byte is not used.
QColor ColourOf(TColor Colour);
// The colour of a label written on Fill: dark on a light fill, light on a dark one. Labels sit
// on the slices' own fills, not on the window, so the window's text colour (white on a dark
// theme) would vanish on the pastel fills.
QColor LabelColourOn(QColor Fill);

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
    void DrawSlice(size_t Index, double Value, TSliceMode Mode, const std::string& Line);
    void FillSlice(size_t Index, bool Ghost);
    void DrawSliceLabel(size_t Index, const std::string& Label);
    // The slices from Index on, too thin to draw one by one, as one: filled, or labelled.
    void DrawOther(const TStringListWithDouble& Slices, size_t Index, TSliceMode Mode);
    void WriteLabel(const QString& Label, QColor Fill);
    void OutlineCurrent(const TWedge& Wedge);
    // The current wedge as painted: from its start direction counter-clockwise to its end.
    QPainterPath WedgePath() const;

    QPainter& Canvas;
    QSize Size;
    const TPieLook& Look;
    std::optional<TPiePass> Pass;
    TWedge Current;
    std::optional<TWedge> Other; // of the slices too thin to draw, once filled
    int ColourIndex = 0;
    std::vector<QColor> Fills;     // of the slices filled, by index
    std::vector<TLabelBox> Labels; // written so far in the label pass
};
