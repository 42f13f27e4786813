// Node colours and labels; see ChartLook.h.
#include "ChartLook.h"

#include "PiePainter.h"

#include <QCoreApplication>

QColor NodeFill(const TTreeLook& Look, const TChartTree& Tree, uint32_t Node)
{
    const TChartNode& node = Tree.Nodes[Node];
    if (node.IsOther()) return ColourOf(kOtherColour);
    if (Look.Colour)
        if (const QColor colour = Look.Colour(Tree, Node); colour.isValid()) return colour;
    const int count = Look.Palette.NumColours;
    // An empty palette (a palette text that failed) leaves the first slot as the only colour.
    return ColourOf(Look.Palette.ColourSlots[count > 0 ? node.Group % count : 0]);
}

QString OtherLabel(uint32_t Count)
{
    return QCoreApplication::translate("ChartLook", "(other: %Ln entries)", nullptr, int(Count));
}

QString NodeLabel(const TChartNode& Node)
{
    return Node.IsOther() ? OtherLabel(Node.OtherCount) : QString::fromStdString(Node.Label);
}
