// Rings painting; see RingsPainter.h.
#include "RingsPainter.h"

#include "PiePainter.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <numbers>

namespace {

constexpr double kDegreesPerRadian = 180 / std::numbers::pi;
// Each ring outwards is this many percent darker than the one inside it.
constexpr int kDarkerPerRing = 7;
// A label is cut by this many pixels at a time to fit, and keeps at least these letters.
constexpr int kLabelStep = 8;
constexpr int kLeastLabelLetters = 5;

QPointF CentreOf(const TRingLayout& Layout)
{
    // Half a pixel moves the centre from the pixel's corner to its middle, so the fills, outlines
    // and labels that start from here line up with each other.
    return {Layout.Centre.X + 0.5, Layout.Centre.Y + 0.5};
}

QRectF Circle(QPointF Centre, double Radius)
{
    return {Centre.x() - Radius, Centre.y() - Radius, 2 * Radius, 2 * Radius};
}

// The ring's band between the segment's two angles (counter-clockwise, as Qt's arcs run).
QPainterPath SegmentPath(const TRingLayout& Layout, const TRingSegment& Segment)
{
    const QPointF centre = CentreOf(Layout);
    const QRectF outer = Circle(centre, Layout.OuterRadius(Segment.Ring));
    const QRectF inner = Circle(centre, Layout.InnerRadius(Segment.Ring));
    const double start = Segment.StartAngle * kDegreesPerRadian;
    const double span = Segment.Sweep() * kDegreesPerRadian;
    QPainterPath path;
    // Starts the path on the outer arc itself; a plain arcTo would first draw a line from the
    // origin.
    path.arcMoveTo(outer, start);
    path.arcTo(outer, start, span);
    // Runs back clockwise along the inner circle. arcTo joins the two arcs with one straight side,
    // and closing the path adds the other.
    path.arcTo(inner, start + span, -span);
    path.closeSubpath();
    return path;
}

// Whether a box centred on Middle lies wholly inside the segment's band.
bool InsideSegment(const TRingLayout& Layout, const TRingSegment& Segment, QPointF Middle,
                   QSizeF Box)
{
    const QPointF centre = CentreOf(Layout);
    for (const QPointF corner : {QPointF(-1, -1), QPointF(1, -1), QPointF(-1, 1), QPointF(1, 1)}) {
        // The corner signs are scaled by half the box: a 40 x 12 box puts its corners 20 to the
        // side and 6 above or below Middle.
        const QPointF point =
            Middle + QPointF(corner.x() * Box.width(), corner.y() * Box.height()) / 2;
        const double dx = point.x() - centre.x();
        const double dy = centre.y() - point.y();
        const double radius = std::hypot(dx, dy);
        if (radius < Layout.InnerRadius(Segment.Ring) || radius > Layout.OuterRadius(Segment.Ring))
            return false;
        double angle = PointAngle(dy, dx);
        if (angle < 0) angle += 2 * std::numbers::pi;
        // A segment that fills its whole ring has no sides to cross, so only the radii count; the
        // strict angle test would refuse a corner lying exactly at angle 0.
        if (Segment.Sweep() < 2 * std::numbers::pi &&
            !(Segment.StartAngle < angle && angle < Segment.EndAngle))
            return false;
    }
    return true;
}

void DrawLabel(QPainter& Canvas, const QString& Text, QPointF Middle, QColor Fill)
{
    const QFontMetrics metrics = Canvas.fontMetrics();
    Canvas.setPen(LabelColourOn(Fill));
    // drawText takes the left end of the baseline, not the top, so the ascent is added to the top
    // edge of the centred text.
    Canvas.drawText(QPointF(Middle.x() - metrics.horizontalAdvance(Text) / 2.0,
                            Middle.y() - metrics.height() / 2.0 + metrics.ascent()),
                    Text);
}

} // namespace

QColor RingFill(QColor NodeFill, int Ring)
{
    // Ring 1 gets factor 100, which leaves the colour as it is; ring 4 gets 121, which divides its
    // brightness by 1.21.
    return NodeFill.darker(100 + kDarkerPerRing * (Ring - 1));
}

QImage ComposeRings(const TChartTree& Tree, const TRingLayout& Layout, QSize Size,
                    const TTreeLook& Look, qreal PixelRatio)
{
    if (Size.isEmpty()) return {};
    // The image is sized in device pixels, while the ratio set on it lets all drawing below use
    // widget pixels: 200 x 100 at ratio 2 becomes a 400 x 200 image.
    QImage picture(Size * PixelRatio, QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(PixelRatio);
    picture.fill(Qt::transparent);
    QPainter canvas(&picture);
    canvas.setRenderHint(QPainter::Antialiasing);
    canvas.setFont(Look.Font);
    const QPointF centre = CentreOf(Layout);
    const QRectF disc = Circle(centre, Layout.CentreRadius);
    const bool empty = Tree.Empty();
    canvas.setPen(QPen(Qt::black, 1, empty ? Qt::DotLine : Qt::SolidLine));
    canvas.setBrush(ColourOf(Look.GhostColour));
    // Without a tree, one dotted circle as large as the outermost ring stands in for the chart;
    // otherwise just the centre disc is drawn here.
    canvas.drawEllipse(empty ? Circle(centre, Layout.OuterRadius(kRingLevels)) : disc);
    // Everything below reads the tree's nodes, the root first of all, so an empty tree has to end
    // here.
    if (empty) return picture;

    // Kept by segment index, because the label pass picks its text colour from the fill beneath.
    std::vector<QColor> fills(Layout.Segments.size());
    canvas.setPen(QPen(Qt::black, 1));
    for (size_t i = 0; i < Layout.Segments.size(); ++i) {
        const TRingSegment& segment = Layout.Segments[i];
        fills[i] = RingFill(NodeFill(Look, Tree, segment.Node), segment.Ring);
        canvas.setBrush(fills[i]);
        canvas.drawPath(SegmentPath(Layout, segment));
    }
    // A pass of its own after all the fills, since a neighbour filled later would cover part of
    // the thick outline. With no current node, nothing compares equal and nothing is outlined.
    for (size_t i = 0; i < Layout.Segments.size(); ++i) {
        if (Look.Current != Layout.Segments[i].Node) continue;
        canvas.setPen(QPen(Look.CurrentOutline, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        canvas.setBrush(Qt::NoBrush);
        canvas.drawPath(SegmentPath(Layout, Layout.Segments[i]));
    }

    const QFontMetrics metrics = canvas.fontMetrics();
    // The name may take 1.6 radii, or four fifths of the disc's diameter: 48 pixels for a radius
    // of 30. It is left out below if the disc is too low for a line of text.
    const QString name = metrics.elidedText(NodeLabel(Tree.Nodes[0]), Qt::ElideMiddle,
                                            int(Layout.CentreRadius * 1.6));
    if (metrics.height() < Layout.CentreRadius)
        DrawLabel(canvas, name, centre, ColourOf(Look.GhostColour));
    for (size_t i = 0; i < Layout.Segments.size(); ++i) {
        const TRingSegment& segment = Layout.Segments[i];
        const double middleAngle = (segment.StartAngle + segment.EndAngle) / 2;
        const double radius =
            (Layout.InnerRadius(segment.Ring) + Layout.OuterRadius(segment.Ring)) / 2;
        // The label's middle lies halfway through both the sweep and the band; the sine is
        // subtracted because screen y grows downwards.
        const QPointF middle(centre.x() + std::cos(middleAngle) * radius,
                             centre.y() - std::sin(middleAngle) * radius);
        // Too long a name is cut in its middle, down to a few letters, until it fits.
        const QString label = NodeLabel(Tree.Nodes[segment.Node]);
        const int least = kLeastLabelLetters * metrics.averageCharWidth();
        // A segment narrower than two letters along its middle holds no label.
        if (Layout.RingWidth < metrics.height() ||
            segment.Sweep() * radius < 2 * metrics.averageCharWidth())
            continue;
        // Tries the full width first, so a name that fits is not cut. From 100 with a least width
        // of 35 the tries are 100, 92 and so on down to 36.
        for (int room = metrics.horizontalAdvance(label); room >= least; room -= kLabelStep) {
            const QString text = metrics.elidedText(label, Qt::ElideMiddle, room);
            const QSizeF box(metrics.horizontalAdvance(text), metrics.height());
            // Less room can only shorten the text further, so the search ends here without a
            // label.
            if (text != label && text.size() < kLeastLabelLetters) break;
            if (!InsideSegment(Layout, segment, middle, box)) continue;
            DrawLabel(canvas, text, middle, fills[i]);
            break;
        }
    }
    return picture;
}
