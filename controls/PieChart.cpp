// The pie chart widget; see PieChart.h.
#include "PieChart.h"

#include "ChartLook.h"
#include "PiePainter.h"

#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr int kInitialSize = 65;

} // namespace

TPieChart::TPieChart(QWidget* Parent)
    : TMultiColourControl(Parent), SliceList(std::make_shared<TStringListWithDouble>())
{
    resize(kInitialSize, kInitialSize);
    setFocusPolicy(Qt::StrongFocus);
}

void TPieChart::LoadSlices(const std::vector<TSummaryLine>& Lines, TSliceOrder Order)
{
    Load(Lines, Order);
}

void TPieChart::LoadSlices(std::vector<TSummaryLine>&& Lines, TSliceOrder Order)
{
    Load(std::move(Lines), Order);
}

// The list box reads the new slices through its model; nothing is copied into it.
template <typename TLines> void TPieChart::Load(TLines&& Lines, TSliceOrder Order)
{
    Current.reset();
    auto slices = std::make_shared<TStringListWithDouble>();
    SliceTotal = BuildSlices(std::forward<TLines>(Lines), *slices);
    if (Order == TSliceOrder::LargestFirst && slices->Count() > 0)
        SortSliceRange(*slices, 0, slices->Count() - 1);
    SliceList = std::move(slices);
    if (LinkedListBox && ListModel) ListModel->SetSlices(SliceList);
    update();
}

void TPieChart::SortSlices(size_t Lo, size_t Hi)
{
    SortSliceRange(*SliceList, Lo, Hi);
    if (LinkedListBox && ListModel) ListModel->RowsReordered(Lo, Hi);
    update();
}

void TPieChart::SetListBox(QListView* ListBox)
{
    disconnect(FollowListBox);
    LinkedListBox = ListBox;
    ListModel = nullptr;
    if (!ListBox) return;
    // A model this box had from an earlier link goes: nothing else shows it.
    auto* oldModel = dynamic_cast<TSliceListModel*>(ListBox->model());
    QItemSelectionModel* oldSelection = ListBox->selectionModel();
    ListModel = new TSliceListModel(ListBox);
    // The model may outlive the chart, in its box.
    ListModel->Hint = [chart = QPointer<TPieChart>(this)](size_t Row) {
        return chart && Row < chart->Slices().Count() ? chart->HintOf(Row) : QString();
    };
    ListBox->setModel(ListModel);
    // setModel leaves the old selection model to whoever made it: here, the box.
    delete oldSelection;
    if (oldModel && oldModel->parent() == ListBox) delete oldModel;
    FollowListBox = connect(ListBox->selectionModel(), &QItemSelectionModel::currentRowChanged,
                            this, [this](const QModelIndex& Row) {
                                if (Row.isValid())
                                    Current = static_cast<size_t>(Row.row());
                                else
                                    Current.reset();
                                update();
                            });
}

void TPieChart::SetCurrentSlice(std::optional<size_t> Index)
{
    if (Index && *Index >= SliceList->Count()) return;
    if (LinkedListBox && ListModel && Index) {
        const QModelIndex line = ListModel->index(static_cast<int>(*Index));
        LinkedListBox->setCurrentIndex(line);
        LinkedListBox->scrollTo(line);
    }
    Current = Index;
    update();
}

bool TPieChart::HitTest()
{
    const std::optional<size_t> hit =
        HitTestSlice(SliceList->Values(), SliceTotal, width(), height(), Down.X, Down.Y);
    if (!hit) return false;
    Selected = SliceList->Objects(*hit).SourceObject;
    SelectedText = SliceLabel(SliceList->Strings(*hit));
    return true;
}

void TPieChart::SetGhostColour(TColor Colour)
{
    Ghost = Colour;
    update();
}

const void* TPieChart::LineObject(const QModelIndex& Line)
{
    return Line.data(kObjectRole).value<const void*>();
}

QString TPieChart::HintOf(size_t Slice) const
{
    if (SliceHint) return SliceHint(Slice);
    return QString::fromStdString(SliceLabel(SliceList->Strings(Slice)));
}

QString TPieChart::OtherHintOf(size_t First) const
{
    if (OtherHint) return OtherHint(First);
    return OtherLabel(uint32_t(SliceList->Count() - First));
}

// The tooltip names the slice under the pointer, or the "other" slice that holds it; away
// from every slice there is none.
bool TPieChart::event(QEvent* Event)
{
    if (Event->type() != QEvent::ToolTip) return TMultiColourControl::event(Event);
    auto* help = static_cast<QHelpEvent*>(Event);
    const std::optional<size_t> hit =
        HitTestSlice(SliceList->Values(), SliceTotal, width(), height(), help->x(), help->y());
    const size_t drawn = hit ? DrawnSliceCount(SliceList->Values(), SliceTotal) : 0;
    return ShowHint(*help, !hit ? QString() : *hit >= drawn ? OtherHintOf(drawn) : HintOf(*hit));
}

void TPieChart::paintEvent(QPaintEvent*) { Paint(); }

void TPieChart::Paint()
{
    const TPieLook look{ColourPalette(), Ghost, font(), hasFocus() ? Current : std::nullopt,
                        palette().color(QPalette::Highlight)};
    const QImage picture = ComposePie(*SliceList, SliceTotal, size(), look, devicePixelRatioF());
    // The whole pie goes on in one step, so a repaint never shows a half-drawn chart. It goes
    // at the origin: the picture is the widget's size, and at a fractional scale an offset of
    // one pixel would fall between device pixels and blur it.
    QPainter(this).drawImage(QPoint(0, 0), picture);
}

// A press on a slice also makes it the current one, so that its line shows in the list.
void TPieChart::mousePressEvent(QMouseEvent* Event)
{
    const QPoint point = Event->position().toPoint();
    MouseDown(point.x(), point.y());
    if (Event->button() != Qt::LeftButton) return;
    if (const std::optional<size_t> hit =
            HitTestSlice(SliceList->Values(), SliceTotal, width(), height(), point.x(), point.y()))
        SetCurrentSlice(hit);
}

// Left and Up go to the larger neighbour, Right and Down to the smaller; Home and End to the
// ends. Other keys (Return among them) go on to the window.
void TPieChart::keyPressEvent(QKeyEvent* Event)
{
    const size_t count = SliceList->Count();
    if (count == 0) {
        Event->ignore();
        return;
    }
    const size_t last = count - 1;
    switch (Event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
        SetCurrentSlice(Current && *Current > 0 ? *Current - 1 : 0);
        break;
    case Qt::Key_Right:
    case Qt::Key_Down:
        SetCurrentSlice(Current ? std::min(*Current + 1, last) : 0);
        break;
    case Qt::Key_Home:
        SetCurrentSlice(0);
        break;
    case Qt::Key_End:
        SetCurrentSlice(last);
        break;
    default:
        Event->ignore();
    }
}

void TPieChart::mouseReleaseEvent(QMouseEvent* Event) { MouseUp(Event->button()); }

void TPieChart::mouseDoubleClickEvent(QMouseEvent* Event)
{
    // The second click arrives as this event instead of a press: test the first click's
    // point, then record the second one as a press.
    if (Event->button() == Qt::LeftButton) DblClick();
    const QPoint point = Event->position().toPoint();
    MouseDown(point.x(), point.y());
}

void TPieChart::MouseDown(int X, int Y) { Down = {X, Y}; }

// The menu key reports the current slice as a right-click on it would, from the chart's
// middle; a right-click itself is reported as its button is released (MouseUp).
void TPieChart::contextMenuEvent(QContextMenuEvent* Event)
{
    Event->accept();
    if (Event->reason() != QContextMenuEvent::Keyboard || !Current || !OnRightClick) return;
    Down = {width() / 2, height() / 2};
    Selected = SliceList->Objects(*Current).SourceObject;
    SelectedText = SliceLabel(SliceList->Strings(*Current));
    OnRightClick(this);
}

void TPieChart::MouseUp(Qt::MouseButton Button)
{
    if (Button == Qt::RightButton && OnRightClick && HitTest()) OnRightClick(this);
}

void TPieChart::DblClick()
{
    if (OnDblClick && HitTest()) OnDblClick(this);
}
