// Treemap layout; see TreemapGeometry.h.
#include "TreemapGeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The light falls from the upper left and somewhat from the front (y points down).
constexpr double kLightX = -1 / 10.247;
constexpr double kLightY = -2 / 10.247;
constexpr double kLightZ = 10 / 10.247;
constexpr double kAmbient = 40 / 255.0;
constexpr double kDiffuse = 215 / 255.0;

// Adds the ridge of the span First..Last at Height to one axis of a cushion.
void AddRidge(double First, double Last, double Height, double& Linear, double& Square)
{
    const double span = Last - First;
    if (span <= 0) return;
    Linear += 4 * Height * (Last + First) / span;
    Square -= 4 * Height / span;
}

// A rectangle covers a pixel once it spans one whole pixel each way once rounded.
bool CoversAPixel(const TTileRect& Rect)
{
    return std::lround(Rect.X + Rect.Width) > std::lround(Rect.X) &&
           std::lround(Rect.Y + Rect.Height) > std::lround(Rect.Y);
}

// The worst aspect ratio of a row of areas Largest..Smallest summing to Sum, laid along a
// side of Side: what the squarified layout keeps as low as it can.
double WorstRatio(double Largest, double Smallest, double Sum, double Side)
{
    const double side2 = Side * Side;
    const double sum2 = Sum * Sum;
    return std::max(side2 * Largest / sum2, sum2 / (side2 * Smallest));
}

class TLayout {
public:
    TLayout(const TChartTree& Tree, const TTreemapFrame& Frame, std::vector<TTile>& Tiles)
        : Tree(Tree), Frame(Frame), Tiles(Tiles)
    {
    }

    void Add(uint32_t Node, const TTileRect& Rect, TCushion Cushion, double RidgeHeight,
             bool Framed)
    {
        AddRidge(Rect.X, Rect.X + Rect.Width, RidgeHeight, Cushion.X1, Cushion.X2);
        AddRidge(Rect.Y, Rect.Y + Rect.Height, RidgeHeight, Cushion.Y1, Cushion.Y2);
        const size_t index = Tiles.size();
        Tiles.push_back({Rect, Node, Cushion, {}, false});
        const TChartNode& node = Tree.Nodes[Node];
        if (node.ChildCount == 0 || !(node.Value > 0)) return;
        const TTileRect inner = Framed ? Inside(Rect) : Rect;
        const uint32_t laidOut = Squarify(node, inner, Cushion, RidgeHeight * kCushionFalloff);
        Tiles[index].Inner = inner;
        Tiles[index].Covered = laidOut == node.ChildCount;
    }

private:
    // The room a folder's frame leaves its children.
    TTileRect Inside(const TTileRect& Rect) const
    {
        if (Rect.Width < Frame.LeastFramed || Rect.Height < Frame.LeastFramed) return Rect;
        const double header = HasHeader(Rect, Frame) ? Frame.Header : 0;
        return {Rect.X + Frame.Border, Rect.Y + Frame.Border + header,
                Rect.Width - 2 * Frame.Border, Rect.Height - 2 * Frame.Border - header};
    }

    // Rows of children along the shorter side of what is left, each row grown while that
    // makes its worst aspect ratio no worse. Returns the children laid out.
    uint32_t Squarify(const TChartNode& Parent, TTileRect Room, const TCushion& Cushion,
                      double RidgeHeight)
    {
        const double scale = Room.Width * Room.Height / Parent.Value;
        const uint32_t end = Parent.FirstChild + Parent.ChildCount;
        uint32_t next = Parent.FirstChild;
        uint32_t laidOut = 0;
        while (next < end && Room.Width > 0 && Room.Height > 0) {
            const double side = std::min(Room.Width, Room.Height);
            double sum = 0;
            double largest = 0;
            double smallest = std::numeric_limits<double>::max();
            double worst = std::numeric_limits<double>::max();
            uint32_t rowEnd = next;
            for (; rowEnd < end; ++rowEnd) {
                const double area = Tree.Nodes[rowEnd].Value * scale;
                const double ratio =
                    WorstRatio(std::max(largest, area), std::min(smallest, area), sum + area, side);
                if (rowEnd > next && ratio > worst) break;
                worst = ratio;
                sum += area;
                largest = std::max(largest, area);
                smallest = std::min(smallest, area);
            }
            laidOut += PlaceRow(next, rowEnd, sum, scale, Room, Cushion, RidgeHeight);
            next = rowEnd;
        }
        return laidOut;
    }

    // Lays the children First..End (of Sum area) across the short side at the start of Room,
    // and takes their strip off Room. Returns the children laid out.
    uint32_t PlaceRow(uint32_t First, uint32_t End, double Sum, double Scale, TTileRect& Room,
                      const TCushion& Cushion, double RidgeHeight)
    {
        const bool column = Room.Width >= Room.Height; // the row stands at the left
        const double thickness = column ? Sum / Room.Height : Sum / Room.Width;
        double along = column ? Room.Y : Room.X;
        uint32_t laidOut = 0;
        for (uint32_t i = First; i < End; ++i) {
            const double area = Tree.Nodes[i].Value * Scale;
            const double length = thickness > 0 ? area / thickness : 0;
            const TTileRect rect = column ? TTileRect{Room.X, along, thickness, length}
                                          : TTileRect{along, Room.Y, length, thickness};
            along += length;
            if (area >= kLeastTileArea && CoversAPixel(rect)) {
                Add(i, rect, Cushion, RidgeHeight, true);
                ++laidOut;
            }
        }
        if (column) {
            Room.X += thickness;
            Room.Width -= thickness;
        } else {
            Room.Y += thickness;
            Room.Height -= thickness;
        }
        return laidOut;
    }

    const TChartTree& Tree;
    const TTreemapFrame& Frame;
    std::vector<TTile>& Tiles;
};

} // namespace

bool HasHeader(const TTileRect& Rect, const TTreemapFrame& Frame)
{
    return Rect.Width >= Frame.LeastFramed &&
           Rect.Height - Frame.Header - 2 * Frame.Border >= Frame.LeastFramed;
}

std::vector<TTile> LayoutTreemap(const TChartTree& Tree, double Width, double Height,
                                 const TTreemapFrame& Frame)
{
    std::vector<TTile> tiles;
    if (Tree.Empty() || Width <= 0 || Height <= 0) return tiles;
    // The folder shown is the whole map, unframed: the status bar names it.
    TLayout(Tree, Frame, tiles).Add(0, {0, 0, Width, Height}, {}, kCushionHeight, false);
    return tiles;
}

std::optional<size_t> HitTestTile(const std::vector<TTile>& Tiles, double X, double Y)
{
    // Each tile comes after the tiles around it, so the last that holds the point is the
    // deepest.
    for (size_t i = Tiles.size(); i-- > 0;)
        if (Tiles[i].Rect.Contains(X, Y)) return i;
    return std::nullopt;
}

double CushionLight(const TCushion& Cushion, double X, double Y)
{
    const double nx = -(2 * Cushion.X2 * X + Cushion.X1);
    const double ny = -(2 * Cushion.Y2 * Y + Cushion.Y1);
    const double facing =
        (nx * kLightX + ny * kLightY + kLightZ) / std::sqrt(nx * nx + ny * ny + 1);
    return kAmbient + kDiffuse * std::max(0.0, facing);
}
