// TFormMain: the views of several levels beside the pie (View > Pie, Rings, Treemap): made,
// given the folder shown, placed, and what their clicks, double-clicks and hovers do.
#include "MainForm.h"

#include "EntryHints.h"
#include "FileTypeColours.h"
#include "FolderChartTree.h"
#include "PieChart.h"
#include "RingsChart.h"
#include "ShownText.h"
#include "TreemapChart.h"

#include <QItemSelectionModel>
#include <QListView>
#include <QPushButton>

void TFormMain::CreateChartViews()
{
    RingsChart = new TRingsChart(ChartPane);
    RingsChart->setAccessibleName(tr("Rings of the folder shown"));
    TreemapChart = new TTreemapChart(ChartPane);
    TreemapChart->setAccessibleName(tr("Treemap of the folder shown"));
    for (TTreeChart* chart : std::initializer_list<TTreeChart*>{RingsChart, TreemapChart}) {
        chart->SetNumColours(kDefaultNumColours);
        chart->SetColours(kStandardColoursText);
        chart->OnClick = [this, chart](QObject*) { TreeChartClick(*chart); };
        chart->OnDblClick = [this, chart](QObject*) { TreeChartDblClick(*chart); };
        chart->NodeHint = [this, chart](uint32_t Node) { return NodeHint(*chart, Node); };
        chart->hide();
    }
    // The treemap's files take the colour of their kind, so that it shows what the space is
    // as well as where; its folders, and the rings, keep the colour of their top-level folder.
    TreemapChart->NodeColour = [this](const TChartTree& Tree, uint32_t Node) {
        const TChartNode& node = Tree.Nodes[Node];
        if (node.IsFolder || !DisplayedList()) return QColor();
        std::string folder = DisplayedList()->Path();
        std::vector<const std::string*> below;
        for (uint32_t up = node.Parent; up != kNoNode && up != 0; up = Tree.Nodes[up].Parent)
            below.push_back(&Tree.Nodes[up].Label);
        for (auto name = below.rbegin(); name != below.rend(); ++name)
            folder.append(std::string_view(**name).substr((*name)->starts_with('/') ? 1 : 0))
                .append("/");
        return FileTypeColour(FileTypeOf(node.Label, folder));
    };
    setTabOrder(PieChart, RingsChart);
    setTabOrder(RingsChart, TreemapChart);
    setTabOrder(TreemapChart, ListBoxFiles);
    PieChart->OtherHint = [this](size_t First) { return OtherSliceHint(First); };
    // The list's current line is the current entry of the chart shown, as for the pie.
    connect(ListBoxFiles->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& Line) {
                const void* object = Line.isValid() ? TPieChart::LineObject(Line) : nullptr;
                RingsChart->SetCurrentObject(object);
                TreemapChart->SetCurrentObject(object);
            });
}

// Only the view chosen reads the tree; the others let go of theirs.
void TFormMain::ShowInChartViews(const TFolderList* List, const TSummaryOptions& Options)
{
    const int view = Settings ? Settings->ChartView.Value : kChartPie;
    const auto source = [List, Options](const TChartLimits& Limits) {
        return FolderChartTree(*List, Options, Limits);
    };
    RingsChart->SetSource(List && view == kChartRings ? source : TTreeChart::TSource());
    TreemapChart->SetSource(List && view == kChartTreemap ? source : TTreeChart::TSource());
}

// The pie and the rings stay round; the treemap takes the pane's width and ends with the list,
// where its corner would reach under the buttons beside a round chart.
void TFormMain::PlaceCharts()
{
    const int view = Settings ? Settings->ChartView.Value : kChartPie;
    const int side = std::min(ChartPane->width(), ChartPane->height());
    PieChart->setGeometry(0, 0, side, side);
    RingsChart->setGeometry(0, 0, side, side);
    TreemapChart->setGeometry(0, 0, ChartPane->width(),
                              std::min(ChartPane->height(), ListBoxFiles->geometry().bottom() + 1));
    RingsChart->setVisible(view == kChartRings);
    TreemapChart->setVisible(view == kChartTreemap);
    PieChart->setVisible(!RingsChart->isVisibleTo(ChartPane) &&
                         !TreemapChart->isVisibleTo(ChartPane));
}

QWidget* TFormMain::ShownChart() const
{
    if (RingsChart->isVisibleTo(ChartPane)) return RingsChart;
    if (TreemapChart->isVisibleTo(ChartPane)) return TreemapChart;
    return PieChart;
}

// A value the menu does not offer (set in the settings file) shows the pie.
void TFormMain::UpdateChartViewMenu()
{
    int checked = 0;
    for (size_t i = 0; i < std::size(kChartViewChoices); ++i)
        if (Settings->ChartView.Value == kChartViewChoices[i].Value) checked = int(i);
    ChartViewItems[checked]->setChecked(true);
    PlaceCharts();
}

void TFormMain::ChartViewClick(QAction* Sender)
{
    for (size_t i = 0; i < std::size(ChartViewItems); ++i)
        if (ChartViewItems[i] == Sender) Settings->ChartView.Value = kChartViewChoices[i].Value;
    UpdateChartViewMenu();
    ShowCurrentFolder();
}

namespace {

// The node's path below the folder shown: its folders' names (each shown as "/name") with a
// "/" after each, then its own.
QString NodePath(const TChartTree& Tree, uint32_t Node)
{
    QString path;
    for (uint32_t n = Node; n != 0; n = Tree.Nodes[n].Parent) {
        const TChartNode& node = Tree.Nodes[n];
        const QString label = NodeLabel(node);
        path.prepend(node.IsFolder && label.startsWith('/') ? label.mid(1) + '/' : label);
    }
    return path;
}

} // namespace

// The click names the entry in the status bar, and the list shows the line of the folder
// shown's entry it lies in.
void TFormMain::TreeChartClick(const TTreeChart& Chart)
{
    const TFolderList* shown = Navigation.Shown();
    const TChartTree& tree = Chart.Tree();
    if (!shown || tree.Nodes.empty()) return;
    uint32_t top = Chart.SelectedNode();
    while (top != 0 && tree.Nodes[top].Depth > 1)
        top = tree.Nodes[top].Parent;
    const TStringListWithDouble& lines = PieChart->Slices();
    for (size_t i = 0; top != 0 && tree.Nodes[top].Object && i < lines.Count(); ++i) {
        if (lines.Objects(i).SourceObject != tree.Nodes[top].Object) continue;
        PieChart->SetCurrentSlice(i);
        break;
    }
    SetPanel(kMessagePanel, ShownText(shown->Path()) + NodePath(tree, Chart.SelectedNode()));
}

// A folder's node opens it; the folder shown itself, or a file, steps out, as ".." and a
// file's line do; the other entries, which are no one entry, do nothing.
void TFormMain::TreeChartDblClick(const TTreeChart& Chart)
{
    if (Chart.SelectedNode() == 0) {
        if (BitBtnUp->isEnabled()) BitBtnUpClick();
        return;
    }
    if (const void* object = Chart.SelectedObject())
        OpenEntry(static_cast<const TFolderData*>(object));
}

QString TFormMain::NodeHint(const TTreeChart& Chart, uint32_t Node) const
{
    const TFolderList* shown = Navigation.Shown();
    if (!shown) return {};
    const TChartTree& tree = Chart.Tree();
    const TChartNode& node = tree.Nodes[Node];
    if (Node == 0) return FolderDetails(*shown);
    if (node.IsOther())
        return OtherDetails(node.OtherCount, node.Value, tree.Nodes[0].Value,
                            UnitCode(Settings->Units.Value) == kUnitFileCount);
    return EntryDetails(static_cast<const TFolderData*>(node.Object), node.Label, shown->Total);
}

// The pie's slices from First on, too thin to draw, as one.
QString TFormMain::OtherSliceHint(size_t First) const
{
    const TFolderList* shown = Navigation.Shown();
    const TStringListWithDouble& lines = PieChart->Slices();
    if (!shown || First >= lines.Count()) return {};
    const bool inFiles = UnitCode(Settings->Units.Value) == kUnitFileCount;
    double value = 0;
    for (size_t i = First; i < lines.Count(); ++i)
        if (const auto* data = static_cast<const TFolderData*>(lines.Objects(i).SourceObject))
            value += inFiles ? data->FileCount() : data->Size();
    return OtherDetails(uint32_t(lines.Count() - First), value,
                        inFiles ? shown->FileCount : shown->Total, inFiles);
}
