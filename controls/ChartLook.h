// What the charts of several levels (treemap, rings) look like apart from their geometry:
// the palette, the colour of each node and the name an "other" node is shown by.
#pragma once

#include "ChartTree.h"
#include "ColourPalette.h"

#include <QColor>
#include <QFont>
#include <QString>

#include <functional>
#include <optional>

// The fill of a slice, segment or tile that stands for the entries too small to draw.
inline constexpr TColor kOtherColour = 0x00DCDCDC;
// The fill of an empty chart, of the pie's ghost slices and of the rings' centre.
inline constexpr TColor kGhostColour = 0x00C0C0C0;

// A node's fill, chosen by the caller: by file type, say; an invalid colour leaves the node
// its top-level folder's. Not called for "other" nodes.
using TNodeColour = std::function<QColor(const TChartTree& Tree, uint32_t Node)>;

struct TTreeLook {
    TColourPalette Palette;
    TColor GhostColour = kGhostColour;
    QFont Font;
    // The node outlined as the current one (the chart has the keyboard focus), or none.
    std::optional<uint32_t> Current;
    QColor CurrentOutline = Qt::black;
    // Unset: by the child of the folder shown that the node lies in, in palette order.
    TNodeColour Colour;
};

// The fill of Node: kOtherColour for an "other" node, else the look's colour.
QColor NodeFill(const TTreeLook& Look, const TChartTree& Tree, uint32_t Node);
// The label of a node as the charts write it: "(other: N entries)" for an "other" node.
QString NodeLabel(const TChartNode& Node);
// The label of Count entries gathered into one slice, segment or tile.
QString OtherLabel(uint32_t Count);
