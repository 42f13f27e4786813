// The charts of several levels; see TreeChart.h.
#include "TreeChart.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

TTreeChart::TTreeChart(QWidget* Parent) : TMultiColourControl(Parent)
{
    setFocusPolicy(Qt::StrongFocus);
}

void TTreeChart::SetSource(TSource NewSource)
{
    Source = std::move(NewSource);
    Current.reset();
    Refresh(true);
}

void TTreeChart::Refresh(bool Always)
{
    const TChartLimits limits = LimitsFor(size());
    const bool rebuild = Always || AskedFor != limits;
    if (!rebuild && ArrangedFor == size()) return;
    if (rebuild) {
        AskedFor = limits;
        const void* currentObject = Current ? ChartTree.Nodes[*Current].Object : nullptr;
        ChartTree = Source ? Source(limits) : TChartTree();
        Current.reset();
        Selected = 0;
        // The entry shown as current stays so across a new tree of the same folder.
        if (!Always && currentObject) SetCurrentObject(currentObject);
    }
    ArrangedFor = size();
    Arrange();
    update();
}

void TTreeChart::SetCurrentNode(std::optional<uint32_t> Node)
{
    if (Node && *Node >= ChartTree.Nodes.size()) return;
    Current = Node;
    update();
}

void TTreeChart::SetCurrentObject(const void* Object)
{
    std::optional<uint32_t> found;
    if (!ChartTree.Nodes.empty() && Object) {
        const TChartNode& root = ChartTree.Nodes[0];
        for (uint32_t i = root.FirstChild; i < root.FirstChild + root.ChildCount; ++i)
            if (ChartTree.Nodes[i].Object == Object) found = i;
    }
    // A node deeper in that child stays the current one.
    uint32_t top = Current.value_or(0);
    while (top != 0 && ChartTree.Nodes[top].Depth > 1)
        top = ChartTree.Nodes[top].Parent;
    if (found && Current && top == *found) return;
    SetCurrentNode(found);
}

std::optional<uint32_t> TTreeChart::NodeAt(int X, int Y) const
{
    if (ChartTree.Empty()) return std::nullopt;
    return HitTest(X, Y);
}

// The tooltip names the node under the pointer; away from every node there is none.
bool TTreeChart::event(QEvent* Event)
{
    if (Event->type() != QEvent::ToolTip) return TMultiColourControl::event(Event);
    auto* help = static_cast<QHelpEvent*>(Event);
    const std::optional<uint32_t> node = NodeAt(help->x(), help->y());
    return ShowHint(*help, !node      ? QString()
                           : NodeHint ? NodeHint(*node)
                                      : NodeLabel(ChartTree.Nodes[*node]));
}

void TTreeChart::paintEvent(QPaintEvent*)
{
    Refresh(false);
    TTreeLook look;
    look.Palette = ColourPalette();
    look.Font = font();
    look.Current = hasFocus() ? Current : std::nullopt;
    look.CurrentOutline = palette().color(QPalette::Highlight);
    look.Colour = NodeColour;
    // The whole chart goes on in one step, at the origin (see TPieChart::Paint).
    QPainter(this).drawImage(QPoint(0, 0), Compose(look, devicePixelRatioF()));
}

void TTreeChart::resizeEvent(QResizeEvent* Event)
{
    TMultiColourControl::resizeEvent(Event);
    Refresh(false);
}

void TTreeChart::mousePressEvent(QMouseEvent* Event)
{
    if (Event->button() != Qt::LeftButton) return;
    const QPoint point = Event->position().toPoint();
    const std::optional<uint32_t> node = NodeAt(point.x(), point.y());
    if (!node) return;
    Selected = *node;
    SetCurrentNode(node);
    if (OnClick) OnClick(this);
}

void TTreeChart::mouseDoubleClickEvent(QMouseEvent* Event)
{
    if (Event->button() != Qt::LeftButton) return;
    const QPoint point = Event->position().toPoint();
    const std::optional<uint32_t> node = NodeAt(point.x(), point.y());
    if (!node) return;
    Selected = *node;
    if (OnDblClick) OnDblClick(this);
}

// Left and Up go to the larger neighbour among the current node's siblings, Right and Down
// to the smaller, Home and End to the ends; without a current node, to the folder's largest
// entry. Each move is reported as a click. Other keys (Return among them) go on to the window.
void TTreeChart::keyPressEvent(QKeyEvent* Event)
{
    if (ChartTree.Empty() || ChartTree.Nodes[0].ChildCount == 0) {
        Event->ignore();
        return;
    }
    // The folder shown itself (the rings' centre) has no siblings: the keys start from its
    // entries as with no current node.
    const std::optional<uint32_t> current = Current == 0u ? std::nullopt : Current;
    const TChartNode& parent = ChartTree.Nodes[current ? ChartTree.Nodes[*current].Parent : 0];
    const uint32_t first = parent.FirstChild;
    const uint32_t last = parent.FirstChild + parent.ChildCount - 1;
    const uint32_t at = current.value_or(first);
    uint32_t next = at;
    switch (Event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
        next = current && at > first ? at - 1 : first;
        break;
    case Qt::Key_Right:
    case Qt::Key_Down:
        next = current ? std::min(at + 1, last) : first;
        break;
    case Qt::Key_Home:
        next = first;
        break;
    case Qt::Key_End:
        next = last;
        break;
    default:
        Event->ignore();
        return;
    }
    Selected = next;
    SetCurrentNode(next);
    if (OnClick) OnClick(this);
}
