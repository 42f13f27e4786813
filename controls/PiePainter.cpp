// Pie painting; see PiePainter.h.
#include "PiePainter.h"

#include "ChartLook.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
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

QColor LabelColourOn(QColor Fill)
{
    // Perceived lightness (ITU-R BT.601 weights): the pastel fills are all well above the
    // middle, a saturated blue well below it.
    const double lightness = 0.299 * Fill.redF() + 0.587 * Fill.greenF() + 0.114 * Fill.blueF();
    return lightness > 0.5 ? QColor(Qt::black) : QColor(Qt::white);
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
    Fills.clear();
    Other.reset();
    std::optional<TWedge> current;
    size_t i = 0;
    for (; i < Slices.Count() && Pass->GoOn(); ++i) {
        DrawSlice(i, Slices.Objects(i).Value, TSliceMode::Fill, Slices.Strings(i));
        if (Look.Current == i && i < Fills.size() && Fills[i].isValid()) current = Current;
    }
    if (!Pass->GoOn()) {
        DrawOther(Slices, i - 1, TSliceMode::Fill);
        if (Other && Look.Current && *Look.Current >= i - 1) current = Other;
    }
    if (current) OutlineCurrent(*current);

    Pass.emplace(Size.width(), Size.height(), Total);
    Labels.clear();
    Canvas.setFont(Look.Font);
    for (i = 0; i < Slices.Count() && Pass->GoOn(); ++i)
        DrawSlice(i, Slices.Objects(i).Value, TSliceMode::Label, Slices.Strings(i));
    if (!Pass->GoOn()) DrawOther(Slices, i - 1, TSliceMode::Label);
}

void TPiePainter::DrawOther(const TStringListWithDouble& Slices, size_t Index, TSliceMode Mode)
{
    double rest = 0;
    for (size_t i = Index; i < Slices.Count(); ++i)
        rest += Slices.Objects(i).Value;
    const std::optional<TWedge> wedge = Pass->Rest(rest);
    if (!wedge) return;
    Current = *wedge;
    const QColor fill = ColourOf(kOtherColour);
    if (Mode == TSliceMode::Label) {
        if (Current.Sweep() > kMinLabelledSweep)
            WriteLabel(OtherLabel(uint32_t(Slices.Count() - Index)), fill);
        return;
    }
    Other = wedge;
    Canvas.setPen(QPen(Qt::black, 1));
    Canvas.setBrush(fill);
    Canvas.drawPath(WedgePath());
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

void TPiePainter::DrawSlice(size_t Index, double Value, TSliceMode Mode, const std::string& Line)
{
    const std::optional<TWedge> wedge = Pass->Next(Value);
    if (!wedge) return;
    Current = *wedge;
    if (Mode == TSliceMode::Fill)
        FillSlice(Index, IsGhostLine(Line));
    else
        DrawSliceLabel(Index, SliceLabel(Line));
}

QPainterPath TPiePainter::WedgePath() const
{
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
    return wedge;
}

void TPiePainter::FillSlice(size_t Index, bool Ghost)
{
    const TColourPalette& palette = Look.Palette;
    // An empty palette (a palette text that failed) leaves the first slot as the only colour.
    const TColor slot = palette.ColourSlots[static_cast<size_t>(ColourIndex)];
    if (palette.NumColours > 0) ColourIndex = (ColourIndex + 1) % palette.NumColours;

    const QColor fill = ColourOf(Ghost ? Look.GhostColour : slot);
    if (Fills.size() <= Index) Fills.resize(Index + 1);
    Fills[Index] = fill;
    Canvas.setPen(QPen(Qt::black, 1));
    Canvas.setBrush(fill);
    Canvas.drawPath(WedgePath());
}

// Drawn over the neighbours' edges, after every fill, so that no later wedge covers it.
void TPiePainter::OutlineCurrent(const TWedge& Wedge)
{
    const TWedge kept = Current;
    Current = Wedge;
    Canvas.save();
    Canvas.setPen(QPen(Look.CurrentOutline, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    Canvas.setBrush(Qt::NoBrush);
    Canvas.drawPath(WedgePath());
    Canvas.restore();
    Current = kept;
}

// A name too long for the room is cut in its middle, keeping the ending that tells the kind
// of file; a label that would cover one written before it (of a larger slice) is left out.
void TPiePainter::DrawSliceLabel(size_t Index, const std::string& Label)
{
    if (Current.Sweep() <= kMinLabelledSweep || Label.empty()) return;
    WriteLabel(QString::fromStdString(Label),
               Index < Fills.size() ? Fills[Index] : ColourOf(Look.GhostColour));
}

void TPiePainter::WriteLabel(const QString& Label, QColor Fill)
{
    const QFontMetrics metrics = Canvas.fontMetrics();
    const QString text =
        metrics.elidedText(Label, Qt::ElideMiddle, LabelRoom(Size.width(), Size.height()));
    const std::optional<TLabelBox> box = LabelBox(
        Current, Size.width(), Size.height(), metrics.horizontalAdvance(text), metrics.height());
    if (!box ||
        std::ranges::any_of(Labels, [&](const TLabelBox& other) { return box->Overlaps(other); }))
        return;
    Labels.push_back(*box);
    Canvas.save();
    Canvas.setBackgroundMode(Qt::TransparentMode);
    Canvas.setPen(LabelColourOn(Fill));
    Canvas.drawText(QPoint(box->Left, box->Top + metrics.ascent()), text);
    Canvas.restore();
}
