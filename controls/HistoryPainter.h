// Draws a site's history: the size scale, the stacked bands of the largest top folders with
// the rest of each total above them, the line of the totals, a point per scan (the one shown
// marked), the first and last dates and the legend. It only draws; the layout says where.
#pragma once

#include "HistoryGeometry.h"

#include <QColor>
#include <QString>

#include <optional>

class QPainter;

struct THistoryLook {
    std::optional<size_t> Shown; // the scan on screen, marked
    QColor Text = Qt::black;
    QColor Grid = QColor(0xD0, 0xD0, 0xD0);
    QColor Line = QColor(0x20, 0x40, 0x90);
    QColor Rest = QColor(0xF0, 0xF0, 0xF0); // the part of a total in no stacked band
    QString RestText;                       // its name in the legend
};

// The colour band k is filled with: the chart's palette, in its order.
QColor BandColour(size_t Band);

void PaintHistory(QPainter& Painter, const THistorySeries& Series, const THistoryLayout& Layout,
                  const THistoryLook& Look);
