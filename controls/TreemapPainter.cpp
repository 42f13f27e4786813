// Treemap painting; see TreemapPainter.h.
#include "TreemapPainter.h"

#include "PiePainter.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// Room between a label and its tile's edge.
constexpr int kLabelPadding = 2;
// Of 255: a grey (no hue) stays grey.
constexpr int kLeastCushionSaturation = 90;

// The device pixels a span covers: from its start, rounded, to its end, rounded.
std::pair<int, int> PixelSpan(double Start, double Length, qreal Ratio, int Limit)
{
    return {std::clamp(int(std::lround(Start * Ratio)), 0, Limit),
            std::clamp(int(std::lround((Start + Length) * Ratio)), 0, Limit)};
}

QRgb Lit(QRgb Fill, double Light)
{
    const auto channel = [Light](int value) {
        return std::min(255, int(value * Light * 1.2 + 0.5)); // 1.2: the flat middle is pale
    };
    return qRgb(channel(qRed(Fill)), channel(qGreen(Fill)), channel(qBlue(Fill)));
}

// The palette's pale fills, made stronger: the cushion's shading takes much of their light.
QColor CushionFill(QColor Fill)
{
    const int saturation = std::max(Fill.hsvSaturation(), kLeastCushionSaturation);
    return QColor::fromHsv(Fill.hsvHue(), saturation, Fill.value());
}

// Each tile's cushion, pixel by pixel; a folder's children paint over it, leaving its frame.
void FillCushions(QImage& Picture, const TChartTree& Tree, const std::vector<TTile>& Tiles,
                  const TTreeLook& Look, qreal Ratio)
{
    for (const TTile& tile : Tiles) {
        // As plain RGB once: a colour made from HSV would convert at each channel read.
        const QRgb fill = CushionFill(NodeFill(Look, Tree, tile.Node)).rgb();
        const auto [left, right] = PixelSpan(tile.Rect.X, tile.Rect.Width, Ratio, Picture.width());
        const auto [top, bottom] =
            PixelSpan(tile.Rect.Y, tile.Rect.Height, Ratio, Picture.height());
        // Where the children cover the folder, only its frame is painted.
        const TTileRect& inner = tile.Inner;
        const auto [innerLeft, innerRight] =
            tile.Covered ? PixelSpan(inner.X, inner.Width, Ratio, Picture.width())
                         : std::pair(right, right);
        const auto [innerTop, innerBottom] =
            tile.Covered ? PixelSpan(inner.Y, inner.Height, Ratio, Picture.height())
                         : std::pair(bottom, bottom);
        for (int y = top; y < bottom; ++y) {
            auto* line = reinterpret_cast<QRgb*>(Picture.scanLine(y));
            const double cushionY = (y + 0.5) / Ratio;
            const bool besideChildren = y >= innerTop && y < innerBottom;
            for (int x = left; x < right; ++x) {
                if (besideChildren && x == innerLeft) x = std::max(innerRight, left);
                if (x >= right) break;
                line[x] = Lit(fill, CushionLight(tile.Cushion, (x + 0.5) / Ratio, cushionY));
            }
        }
    }
}

} // namespace

TTreemapFrame FrameFor(const QFont& Font)
{
    TTreemapFrame frame;
    frame.Header = QFontMetrics(Font).height() + 1;
    return frame;
}

QImage ComposeTreemap(const TChartTree& Tree, const std::vector<TTile>& Tiles, QSize Size,
                      const TTreeLook& Look, const TTreemapFrame& Frame, qreal PixelRatio)
{
    if (Size.isEmpty()) return {};
    QImage picture(Size * PixelRatio, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    FillCushions(picture, Tree, Tiles, Look, PixelRatio);
    picture.setDevicePixelRatio(PixelRatio);

    QPainter canvas(&picture);
    canvas.setFont(Look.Font);
    const QFontMetrics metrics(Look.Font);
    const int lineHeight = metrics.height();
    for (const TTile& tile : Tiles) {
        const TChartNode& node = Tree.Nodes[tile.Node];
        const TTileRect& rect = tile.Rect;
        if (tile.Node == 0 || rect.Width < 2 * kLabelPadding + metrics.averageCharWidth() * 3 ||
            rect.Height < lineHeight)
            continue;
        // A folder is named in its frame's top strip, where the layout kept one; a file (or
        // the other entries) in its middle.
        const bool framed = node.ChildCount > 0;
        if (framed && !HasHeader(rect, Frame)) continue;
        const int room = int(rect.Width) - 2 * kLabelPadding;
        const QString text = metrics.elidedText(NodeLabel(node), Qt::ElideMiddle, room);
        if (text.isEmpty() || text == QStringLiteral("…")) continue;
        const int width = metrics.horizontalAdvance(text);
        const double x =
            framed ? rect.X + Frame.Border + kLabelPadding : rect.X + (rect.Width - width) / 2;
        const double top =
            framed ? rect.Y + Frame.Border - 1 : rect.Y + (rect.Height - lineHeight) / 2;
        const QPoint sample(int((x + width / 2.0) * PixelRatio),
                            int((top + lineHeight / 2.0) * PixelRatio));
        const QColor under =
            picture.pixelColor(sample.x(), std::min(sample.y(), picture.height() - 1));
        canvas.setPen(LabelColourOn(under));
        canvas.drawText(QPointF(x, top + metrics.ascent()), text);
    }
    if (Look.Current) {
        const auto current = std::ranges::find(Tiles, *Look.Current, &TTile::Node);
        if (current != Tiles.end()) {
            canvas.setPen(QPen(Look.CurrentOutline, 2));
            canvas.setBrush(Qt::NoBrush);
            const TTileRect& r = current->Rect;
            canvas.drawRect(QRectF(r.X + 1, r.Y + 1, r.Width - 2, r.Height - 2));
        }
    }
    return picture;
}
