// Renders the pie chart for a typical site folder into a PNG, for the README's screenshot:
//   controls_chart_preview docs/pie-chart.png
#include "PieChart.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.png\n", argv[0]);
        return 2;
    }
    TPieChart chart;
    chart.resize(400, 400);
    chart.SetColours(kStandardColoursText);
    // A web site's root in KB: folders, a few files, the unused allowance. "(free space)" is a
    // slice in the next palette colour, as the window draws it: drawing it grey would need its
    // value written negative, and the list beside the chart would then show a negative size.
    chart.LoadSlices({{"  8.4   index.html"},
                      {"4630.2   /images"},
                      {"2212.7   /downloads"},
                      {"1480.0   /gallery"},
                      {"3100.0   (free space)"},
                      {"712.5   /cgi-bin"},
                      {"530.1   /css"},
                      {"388.9   /scripts"},
                      {"250.3   /docs"},
                      {"96.0   favicon.ico"},
                      {" 41.7   robots.txt"},
                      {" 12.2   sitemap.xml"},
                      {"  2.0   .."},
                      {"  4.0   (folders space)"}});
    if (!chart.grab().save(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
