// Where a treemap's tiles lie, as plain numbers: a squarified layout (Bruls, Huizing and van
// Wijk) of a chart tree, several levels at once, each folder a frame around its children; the
// cushion of each tile; and the hit test. Coordinates are pixels, x right and y down.
#pragma once

#include "ChartTree.h"

#include <cstddef>
#include <optional>
#include <vector>

struct TTileRect {
    double X = 0;
    double Y = 0;
    double Width = 0;
    double Height = 0;
    bool Contains(double PointX, double PointY) const
    {
        return PointX >= X && PointX < X + Width && PointY >= Y && PointY < Y + Height;
    }
};

// A tile's cushion (van Wijk and van de Wetering): the surface z = X2 x² + X1 x + Y2 y² + Y1 y
// made of one ridge per level the tile lies in, so that every frame shows as a bulge.
struct TCushion {
    double X1 = 0;
    double X2 = 0;
    double Y1 = 0;
    double Y2 = 0;
};

struct TTile {
    TTileRect Rect;
    uint32_t Node = 0; // in the chart tree
    TCushion Cushion;
    // A folder's room for its children, inside its frame; and whether the tiles of its
    // children cover all of it (none was too small to lay out), so that only the frame
    // around it shows of the folder's own tile.
    TTileRect Inner;
    bool Covered = false;
};

// The space a folder's frame keeps from its children: a border all round and, where the
// frame is large enough to be named, a strip at the top for its label.
struct TTreemapFrame {
    double Border = 2;
    double Header = 0; // the label strip's height; 0 for none
    // A folder narrower or lower than this gets neither: its children fill it whole.
    double LeastFramed = 24;
};

// Whether a folder's tile of Rect keeps the strip at its top for its label.
bool HasHeader(const TTileRect& Rect, const TTreemapFrame& Frame);

// A tile smaller than this many square pixels is not laid out.
inline constexpr double kLeastTileArea = 1;
// The share of a frame's ridge height that each level deeper keeps.
inline constexpr double kCushionFalloff = 0.75;
inline constexpr double kCushionHeight = 0.5;

// The tiles of Tree on a Width x Height map, each folder before its children: the folder
// shown is the whole map, every child gets an area in proportion to its value. Children are
// laid out in the order given (the tree's, largest first); a tile under kLeastTileArea, or
// one that rounds to no pixel, is left out with everything below it.
std::vector<TTile> LayoutTreemap(const TChartTree& Tree, double Width, double Height,
                                 const TTreemapFrame& Frame = {});

// The tile under the point: the deepest one that holds it; nothing outside the map.
std::optional<size_t> HitTestTile(const std::vector<TTile>& Tiles, double X, double Y);

// The cushion's light at the point (x, y) from the light direction of the shading: ambient
// light plus the diffuse part, 0..1.
double CushionLight(const TCushion& Cushion, double X, double Y);
