// Pie painting; see PiePainter.h.
#include "PiePainter.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <numbers>

namespace {

double Degrees(double Radians) { return Radians * 180 / std::numbers::pi; }

// Qt's arcs take the angle of the point on a circle stretched to the ellipse; a wedge edge
// runs along a ray of a true screen angle, so convert.
double EllipseParameter(double Angle, double HalfWidth, double HalfHeight)
{
    const double t = std::atan2(HalfWidth * std::sin(Angle), HalfHeight * std::cos(Angle));
    return t < 0 ? t + 2 * std::numbers::pi : t;
}

// The ellipse inscribed in the pixels Inset..Size-1-Inset, centred on the centre pixel (at
// pixel centres, so 1-pixel outlines and the radii at the axes stay sharp).
QRectF PieBounds(QSize Size, int Inset)
{
    const QPointF centre(Size.width() / 2 + 0.5, Size.height() / 2 + 0.5);
    const QSizeF axes(Size.width() - 1 - 2 * Inset, Size.height() - 1 - 2 * Inset);
    return QRectF(centre - QPointF(axes.width() / 2, axes.height() / 2), axes);
}

} // namespace

QColor ColourOf(TColor Colour)
{
    return QColor(Colour & 0xFF, (Colour >> 8) & 0xFF, (Colour >> 16) & 0xFF);
}

QImage ComposePie(const TStringListWithDouble& Slices, double Total, QSize Size,
                  const TPieLook& Look, qreal PixelRatio)
{
    if (Size.isEmpty()) return {};
    QImage picture(Size * PixelRatio, QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(PixelRatio);
    picture.fill(Qt::transparent);
    QPainter canvas(&picture);
    TPiePainter(canvas, Size, Look).Paint(Slices, Total);
    return picture;
}

TPiePainter::TPiePainter(QPainter& Canvas, QSize Size, const TPieLook& Look)
    : Canvas(Canvas), Size(Size), Look(Look)
{
    Canvas.setRenderHint(QPainter::Antialiasing);
}

void TPiePainter::Paint(const TStringListWithDouble& Slices, double Total)
{
    DrawEmptyPie();
    if (!(Total > 0)) return;

    Pass.emplace(Size.width(), Size.height(), Total);
    ColourIndex = 0;
    for (size_t i = 0; i < Slices.Count() && Pass->GoOn(); ++i)
        DrawSlice(Slices.Objects(i).Value, TSliceMode::Fill, Slices.Strings(i));

    Pass.emplace(Size.width(), Size.height(), Total);
    Canvas.setFont(Look.Font);
    for (size_t i = 0; i < Slices.Count() && Pass->GoOn(); ++i)
        DrawSlice(Slices.Objects(i).Value, TSliceMode::Label, Slices.Strings(i));
}

void TPiePainter::DrawEmptyPie()
{
    const QRectF bounds = PieBounds(Size, 1);
    Canvas.setPen(QPen(Qt::black, 1, Qt::DotLine, Qt::FlatCap));
    Canvas.setBrush(ColourOf(Look.GhostColour));
    Canvas.drawEllipse(bounds);
    // From the centre pixel up to, not including, the last pixel before the outline.
    Canvas.drawLine(QPointF(Size.width() / 2, bounds.center().y()),
                    QPointF(Size.width() - 2, bounds.center().y()));
}

void TPiePainter::DrawSlice(double Value, TSliceMode Mode, const std::string& Line)
{
    const std::optional<TWedge> wedge = Pass->Next(Value);
    if (!wedge) return;
    Current = *wedge;
    if (Mode == TSliceMode::Fill)
        FillSlice(IsGhostLine(Line));
    else
        DrawSliceLabel(SliceLabel(Line));
}

void TPiePainter::FillSlice(bool Ghost)
{
    const TColourPalette& palette = Look.Palette;
    // An empty palette (a palette text that failed) leaves the first slot as the only colour.
    const TColor slot = palette.ColourSlots[static_cast<size_t>(ColourIndex)];
    if (palette.NumColours > 0) ColourIndex = (ColourIndex + 1) % palette.NumColours;

    const QRectF bounds = PieBounds(Size, 0);
    const double halfWidth = bounds.width() / 2;
    const double halfHeight = bounds.height() / 2;
    const TPiePoint centre = Pass->Centre();
    const double start = Current.PaintedStart(centre);
    const double startParameter = EllipseParameter(start, halfWidth, halfHeight);
    double span = EllipseParameter(start + Current.PaintedSpan(centre), halfWidth, halfHeight) -
                  startParameter;
    if (span <= 0) span += 2 * std::numbers::pi;

    QPainterPath wedge(bounds.center());
    wedge.arcTo(bounds, Degrees(startParameter), Degrees(span));
    wedge.closeSubpath();
    Canvas.setPen(QPen(Qt::black, 1));
    Canvas.setBrush(ColourOf(Ghost ? Look.GhostColour : slot));
    Canvas.drawPath(wedge);
}

void TPiePainter::DrawSliceLabel(const std::string& Label)
{
    if (Current.Sweep() <= kMinLabelledSweep || Label.empty()) return;
    const QString text = QString::fromStdString(Label);
    const QFontMetrics metrics = Canvas.fontMetrics();
    const TPiePoint topLeft = LabelTopLeft(Current, Size.width(), Size.height(),
                                           metrics.horizontalAdvance(text), metrics.height());
    Canvas.save();
    Canvas.setBackgroundMode(Qt::TransparentMode);
    Canvas.setPen(Look.TextColour);
    Canvas.drawText(QPoint(topLeft.X, topLeft.Y + metrics.ascent()), text);
    Canvas.restore();
}
