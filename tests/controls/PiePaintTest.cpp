// The painted pie, checked pixel by pixel at chosen angles and distances: palette order, the
// ghost colour, the slices too thin to draw as one, labels cut to their room, and the picture's
// place on the widget at every scale.
#include "ChartLook.h"
#include "PieChart.h"
#include "PiePainter.h"

#include <QtTest>

#include <cmath>
#include <numbers>

namespace {

// Turns summary lines into a picture and compares single pixels with the colour expected there.
// Compose() reads, sorts and paints the lines without a widget, PointAt() converts an angle and
// distance into a pixel, and MiddleAngles() gives the angle farthest from a slice's borders. The
// last tests grab a real chart instead, because the theme and the picture's offset come into play
// only there. Expected angles rely on slices being sorted largest first and laid anticlockwise
// from three o'clock.
constexpr double kPi = std::numbers::pi;
constexpr QSize kChartSize(321, 313); // centre (160, 156), painted radius 156
const TPiePoint kCentre{160, 156};
// Its three channels are equal, so the value reads the same in either channel order;
// StandardLook() must use the same number.
const QColor kGhost = ColourOf(0x00C0C0C0);

TPieLook StandardLook() { return {TColourPalette(), 0x00C0C0C0, QFont(), std::nullopt, Qt::black}; }

// Follows the steps a pie needs in order: read, sort, paint. Lines may therefore be given in any
// order, while the expected colours go by size.
QImage Compose(const std::vector<TSummaryLine>& Lines, const TPieLook& Look = StandardLook(),
               QSize Size = kChartSize)
{
    TStringListWithDouble slices;
    const double total = BuildSlices(Lines, slices);
    // Count() is unsigned, so without this guard an empty list would give a last index of 0 - 1,
    // which wraps to a huge number.
    if (slices.Count() > 0) SortSliceRange(slices, 0, slices.Count() - 1);
    return ComposePie(slices, total, Size, Look);
}

// Screen y grows downwards, so the sine is subtracted to make angles run anticlockwise. For the
// centre (160, 156), an angle of pi and a distance of 100 give (60, 156).
QPoint PointAt(TPiePoint Centre, double Angle, double Distance)
{
    return {Centre.X + int(std::lround(std::cos(Angle) * Distance)),
            Centre.Y - int(std::lround(std::sin(Angle) * Distance))};
}

QColor PixelAt(const QImage& Image, QPoint Point) { return Image.pixelColor(Point); }

// The middle angle of each slice of Values (sorted, largest first).
std::vector<double> MiddleAngles(const std::vector<double>& Values)
{
    double total = 0;
    for (double v : Values)
        total += v;
    std::vector<double> middles;
    double start = 0;
    // For {50, 30, 20} the sweeps are pi, 0.6 pi and 0.4 pi, so the middles are 0.5 pi, 1.3 pi and
    // 1.8 pi. The values must not add up to 0, as the total divides each of them.
    for (double v : Values) {
        const double sweep = 2 * kPi * v / total;
        middles.push_back(start + sweep / 2);
        start += sweep;
    }
    return middles;
}

// Transparent pixels have black as their colour, so without the alpha test the area round the pie
// would count as dark. Pure red has a grey of 87 and counts as dark too; tests that look for lines
// or text need a lighter fill.
bool IsDark(QColor Colour) { return Colour.alpha() > 0 && qGray(Colour.rgb()) < 100; }

} // namespace

class PiePaintTest : public QObject {
    Q_OBJECT

private slots:
    void emptyPieIsGhostWithDottedRadius()
    {
        const QImage picture = Compose({});
        QCOMPARE(PixelAt(picture, {kCentre.X, kCentre.Y - 20}), kGhost);
        QCOMPARE(PixelAt(picture, PointAt(kCentre, 1.25 * kPi, 140)), kGhost);
        // The corner is about 220 pixels from the centre, well outside the pie, and must stay
        // transparent.
        QCOMPARE(PixelAt(picture, {2, 2}).alpha(), 0);
        int dark = 0;
        int light = 0;
        // Walks the radius at three o'clock, leaving out a few pixels at the centre and the rim
        // where other lines meet it. A dotted line gives a good number of both kinds; a solid or a
        // missing one would leave one counter near 0.
        for (int x = kCentre.X + 4; x < kChartSize.width() - 6; ++x)
            (IsDark(PixelAt(picture, {x, kCentre.Y})) ? dark : light)++;
        QVERIFY(dark > 10);
        QVERIFY(light > 10);
    }

    void oneSliceFillsThePieWithASolidRadius()
    {
        const QImage picture = Compose({{"5"}});
        QCOMPARE(PixelAt(picture, PointAt(kCentre, kPi, 100)), ColourOf(kStandardColours[0]));
        for (int x = kCentre.X + 2; x < kChartSize.width() - 4; ++x)
            QVERIFY2(IsDark(PixelAt(picture, {x, kCentre.Y})), qPrintable(QString::number(x)));
    }

    void slicesTakeThePaletteInTurn()
    {
        // Nine slices and six colours in use: the seventh and eighth repeat the first two.
        const std::vector<double> values = {9, 8, 7, 6, 5, 4, 3, 2, 1};
        std::vector<TSummaryLine> lines;
        // The lines carry a number and no label, so text cannot cover a sampled pixel.
        for (double v : values)
            lines.push_back({std::to_string(int(v))});
        const QImage picture = Compose(lines);
        const std::vector<double> middles = MiddleAngles(values);
        // The smallest slice, 1 of 45, sweeps 0.14 rad. At distance 95 that is about 13 pixels,
        // which keeps its middle clear of the border lines.
        for (size_t n = 0; n < values.size(); ++n)
            QCOMPARE(PixelAt(picture, PointAt(kCentre, middles[n], 95)),
                     ColourOf(kStandardColours[n % 6]));
    }

    void ghostSliceUsesUpItsSlot()
    {
        // The minus marks a ghost slice, whose size is still 50. It sorts first and takes slot 0
        // without showing it, so the slice of 30 gets the second colour and not the first.
        const QImage picture = Compose({{"30"}, {"-50"}, {"20"}});
        const std::vector<double> middles = MiddleAngles({50, 30, 20});
        QCOMPARE(PixelAt(picture, PointAt(kCentre, middles[0], 95)), kGhost);
        QCOMPARE(PixelAt(picture, PointAt(kCentre, middles[1], 95)), ColourOf(kStandardColours[1]));
        QCOMPARE(PixelAt(picture, PointAt(kCentre, middles[2], 95)), ColourOf(kStandardColours[2]));
    }

    void tooThinSlicesAreOneOtherSlice()
    {
        // Ten slices of 1 beside one of 1000: each 0.0062 rad, too thin; together 0.062 rad,
        // filled as one slice of their own colour, too narrow for its label.
        std::vector<TSummaryLine> lines = {{"1000"}};
        for (int i = 0; i < 10; ++i)
            lines.push_back({"1"});
        const QImage picture = Compose(lines);
        const double restMiddle = 2 * kPi * (1 - 5.0 / 1010);
        QCOMPARE(PixelAt(picture, PointAt(kCentre, restMiddle, 140)), ColourOf(kOtherColour));
        QCOMPARE(PixelAt(picture, PointAt(kCentre, kPi, 140)), ColourOf(kStandardColours[0]));
    }

    void aFolderOfManySmallEntriesIsOneLabelledOtherSlice()
    {
        std::vector<TSummaryLine> lines(20000, TSummaryLine{"5   photo.jpg"});
        const QImage picture = Compose(lines);
        for (const double angle : {0.5, 2.0, 4.0, 5.5})
            QCOMPARE(PixelAt(picture, PointAt(kCentre, angle, 120)), ColourOf(kOtherColour));
        // "(other: 20,000 entries)" is written across the middle.
        int dark = 0;
        for (int x = kCentre.X - 60; x < kCentre.X + 60; ++x)
            for (int y = kCentre.Y - 12; y < kCentre.Y + 12; ++y)
                dark += IsDark(PixelAt(picture, {x, y}));
        QVERIFY2(dark > 40, qPrintable(QString::number(dark)));
    }

    void emptyPaletteFillsWithTheFirstSlot()
    {
        TPieLook look = StandardLook();
        // The second entry cannot be read, so the call fails and the count stays 0. The fills
        // below still come out red, the colour of the first entry, whose lowest byte is the red
        // channel.
        QVERIFY(!look.Palette.WriteColours("$000000FF,bad"));
        QCOMPARE(look.Palette.NumColours, 0);
        const QImage picture = Compose({{"3"}, {"2"}, {"-1"}}, look);
        const std::vector<double> middles = MiddleAngles({3, 2, 1});
        QCOMPARE(PixelAt(picture, PointAt(kCentre, middles[0], 95)), QColor(Qt::red));
        QCOMPARE(PixelAt(picture, PointAt(kCentre, middles[1], 95)), QColor(Qt::red));
        QCOMPARE(PixelAt(picture, PointAt(kCentre, middles[2], 95)), kGhost);
    }

    // If the angles were stretched with the 2:1 shape, the border at 120 degrees would show up
    // near 139 degrees, and the samples between the two would have the wrong colour.
    void paintedBordersFollowTheHitTestOnAWideChart()
    {
        // On a 400 x 200 chart the borders at 120 and 240 degrees are true screen angles.
        const QSize size(400, 200);
        const TPiePoint centre{200, 100};
        const QImage picture = Compose({{"1"}, {"1"}, {"1"}}, StandardLook(), size);
        for (int degrees = 2; degrees < 360; degrees += 4) {
            // Leaves out samples within 3 degrees of a border, such as 118 and 122, where the
            // border line or rounding to whole pixels could decide the colour.
            if (degrees % 120 < 3 || degrees % 120 > 117) continue;
            const QPoint point = PointAt(centre, degrees * kPi / 180, 80);
            const std::optional<size_t> hit =
                HitTestSlice({1, 1, 1}, 3, size.width(), size.height(), point.x(), point.y());
            QVERIFY(hit);
            QVERIFY2(PixelAt(picture, point) == ColourOf(kStandardColours[*hit]),
                     qPrintable(QString("at %1 degrees").arg(degrees)));
        }
    }

    void labelSitsInItsBox()
    {
        const QImage picture = Compose({{"5   Label"}});
        const QFontMetrics metrics(QFont(), &picture);
        const int width = metrics.horizontalAdvance("Label");
        const int height = metrics.height();
        TPiePass pass(kChartSize.width(), kChartSize.height(), 5);
        const TLabelBox box =
            *LabelBox(*pass.Next(5), kChartSize.width(), kChartSize.height(), width, height);
        const QRect expected(box.Left - 1, box.Top - 1, width + 2, height + 2);

        // Dark pixels well inside the pie, away from the radius at three o'clock, are text.
        QRect found;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                const int dx = x - kCentre.X;
                const int dy = y - kCentre.Y;
                if (dx * dx + dy * dy > 150 * 150 || (dx >= 0 && std::abs(dy) <= 1)) continue;
                if (IsDark(PixelAt(picture, {x, y}))) found |= QRect(x, y, 1, 1);
            }
        }
        QVERIFY(!found.isEmpty());
        QVERIFY2(expected.contains(found), qPrintable(QString("text at %1,%2 %3x%4")
                                                          .arg(found.x())
                                                          .arg(found.y())
                                                          .arg(found.width())
                                                          .arg(found.height())));
    }

    void onlyWideEnoughSlicesAreLabelled_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<bool>("labelled");
        // Beside 100: 2 sweeps 0.123 rad, 3 sweeps 0.183 rad; the threshold is 0.13.
        QTest::newRow("narrow") << 2 << false;
        QTest::newRow("wide") << 3 << true;
    }

    void onlyWideEnoughSlicesAreLabelled()
    {
        QFETCH(int, value);
        QFETCH(bool, labelled);
        // The two pictures differ in nothing but the label text, so a difference between them
        // means that the label was painted.
        const QImage withLabel = Compose({{"100"}, {std::to_string(value) + "   Tiny"}});
        const QImage without = Compose({{"100"}, {std::to_string(value)}});
        QCOMPARE(withLabel != without, labelled);
    }

    // The label of a single slice sits at the left, on the slice's fill, whatever the theme.
    void labelColourFollowsTheFill_data()
    {
        QTest::addColumn<QString>("fill");
        QTest::addColumn<bool>("darkTheme");
        QTest::addColumn<bool>("darkText");
        QTest::newRow("pale pink on a dark theme") << "$00E0E0FF" << true << true;
        QTest::newRow("pale pink on a light theme") << "$00E0E0FF" << false << true;
        QTest::newRow("navy on a light theme") << "$00400000" << false << false;
    }

    void labelColourFollowsTheFill()
    {
        QFETCH(QString, fill);
        QFETCH(bool, darkTheme);
        QFETCH(bool, darkText);
        TPieChart chart;
        chart.resize(kChartSize);
        QPalette theme = chart.palette();
        theme.setColor(QPalette::WindowText, darkTheme ? Qt::white : Qt::black);
        theme.setColor(QPalette::Window, darkTheme ? QColor(0x30, 0x30, 0x30) : Qt::white);
        chart.setPalette(theme);
        chart.SetColours(fill.toStdString());
        chart.LoadSlices({{"5   WWWWWW"}});
        const QImage shown = chart.grab().toImage();

        const QFontMetrics metrics(chart.font());
        TPiePass pass(kChartSize.width(), kChartSize.height(), 5);
        const TLabelBox label = *LabelBox(*pass.Next(5), kChartSize.width(), kChartSize.height(),
                                          metrics.horizontalAdvance("WWWWWW"), metrics.height());
        const QRect box(label.Left, label.Top, label.Width, label.Height);
        const int fillGray = qGray(ColourOf(chart.ColourSlots()[0]).rgb());
        int text = 0;
        for (int y = box.top(); y <= box.bottom(); ++y) {
            for (int x = box.left(); x <= box.right(); ++x) {
                const int gray = qGray(shown.pixel(x, y));
                // Text pixels stand well apart from the fill, on the side asked for.
                if (darkText ? gray < fillGray - 120 : gray > fillGray + 120) ++text;
            }
        }
        QVERIFY2(text > 20, qPrintable(QString("%1 text pixels").arg(text)));
    }

    // A long name is cut in its middle to the room a label has, and stays within the circle.
    void longLabelIsCutToFitInThePie()
    {
        const QString name = "WordPress-full-backup-2026-12-31-before-plugin-update-final.tar.gz";
        const QImage picture = Compose({{"3   " + name.toStdString()}, {"1"}});
        QRect text;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                const int dx = x - kCentre.X;
                const int dy = y - kCentre.Y;
                // Away from the outline and the slices' borders, dark pixels are text.
                if (dx * dx + dy * dy > 152 * 152 || std::abs(dy) <= 1 || std::abs(dx) <= 1)
                    continue;
                if (IsDark(PixelAt(picture, {x, y}))) text |= QRect(x, y, 1, 1);
            }
        }
        const QFontMetrics metrics(QFont(), &picture);
        QVERIFY(metrics.horizontalAdvance(name) > 2 * 156);
        QVERIFY(!text.isEmpty());
        QVERIFY2(text.width() <= LabelRoom(kChartSize.width(), kChartSize.height()),
                 qPrintable(QString::number(text.width())));
        for (const QPoint corner :
             {text.topLeft(), text.topRight(), text.bottomLeft(), text.bottomRight()}) {
            const QPoint out = corner - QPoint(kCentre.X, kCentre.Y);
            QVERIFY(out.x() * out.x() + out.y() * out.y() < 156 * 156);
        }
    }

    // Four near quarters with long names: the second label would cover the first, the fourth
    // the third, so those two are left out, though alone each would be written.
    void labelWithoutRoomIsLeftOut()
    {
        const auto line = [](const char* Value, const char* Name) {
            return TSummaryLine{std::string(Value) + "   " + Name + "-rather-long-name.tar.gz"};
        };
        const QImage all = Compose({line("25.3", "first"), line("25.2", "second"),
                                    line("25.1", "third"), line("24.4", "fourth")});
        QCOMPARE(all, Compose({line("25.3", "first"), {"25.2"}, line("25.1", "third"), {"24.4"}}));
        QVERIFY(Compose({{"25.3"}, line("25.2", "second"), {"25.1"}, {"24.4"}}) !=
                Compose({{"25.3"}, {"25.2"}, {"25.1"}, {"24.4"}}));
    }

    // The picture goes onto the widget at the origin, device pixel for device pixel: whole to
    // its right and bottom edges, and as sharp at a scale of 1.5 or 2 (the suite runs this
    // under both) as the painter drew it.
    void widgetShowsThePictureWholeAndSharp()
    {
        TPieChart chart;
        chart.resize(101, 101);
        chart.LoadSlices({{"3   Label"}, {"1"}});
        const QImage shown = chart.grab().toImage();
        const qreal ratio = chart.devicePixelRatioF();
        QCOMPARE(shown.size(), QSize(101, 101) * ratio);
        const TPieLook look{chart.ColourPalette(), chart.GhostColour(), chart.font(), std::nullopt,
                            Qt::black};
        const QImage drawn = ComposePie(chart.Slices(), chart.Total(), chart.size(), look, ratio);
        QCOMPARE(drawn.size(), shown.size());
        int compared = 0;
        for (int y = 0; y < drawn.height(); ++y) {
            for (int x = 0; x < drawn.width(); ++x) {
                if (qAlpha(drawn.pixel(x, y)) != 255) continue;
                QVERIFY2(shown.pixel(x, y) == drawn.pixel(x, y),
                         qPrintable(QString("at %1,%2").arg(x).arg(y)));
                ++compared;
            }
        }
        QVERIFY(compared > shown.width() * shown.height() / 2);
        // The outline reaches the last device pixels on either side.
        const int middle = shown.height() / 2;
        const int last = shown.width() - 1;
        QVERIFY(IsDark(shown.pixelColor(0, middle)) || IsDark(shown.pixelColor(1, middle)));
        QVERIFY(IsDark(shown.pixelColor(last, middle)) ||
                IsDark(shown.pixelColor(last - 1, middle)));
    }
};

QTEST_MAIN(PiePaintTest)
#include "PiePaintTest.moc"
