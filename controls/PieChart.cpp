// The pie chart widget; see PieChart.h.
#include "PieChart.h"

#include "PiePainter.h"

#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr int kInitialSize = 65;

} // namespace

TPieChart::TPieChart(QWidget* Parent) : TMultiColourControl(Parent)
{
    resize(kInitialSize, kInitialSize);
    setFocusPolicy(Qt::StrongFocus);
}

void TPieChart::LoadSlices(const std::vector<TSummaryLine>& Lines)
{
    Current.reset();
    if (LinkedListBox) LinkedListBox->clear();
    SliceTotal = BuildSlices(Lines, SliceList);
    if (SliceList.Count() > 0) {
        SortSlices(0, SliceList.Count() - 1);
        if (LinkedListBox) FillListBox();
    }
    update();
}

// The lines go in with one insertion, and their objects with the model's signals held back:
// added one at a time, each item costs the view a round of bookkeeping, and a folder of
// 100,000 entries took seconds to show.
void TPieChart::FillListBox()
{
    QStringList texts;
    texts.reserve(static_cast<qsizetype>(SliceList.Count()));
    for (size_t i = 0; i < SliceList.Count(); ++i)
        texts.append(QString::fromStdString(SliceList.Strings(i)));
    LinkedListBox->setUpdatesEnabled(false);
    LinkedListBox->insertItems(0, texts);
    QAbstractItemModel* model = LinkedListBox->model();
    const bool wasBlocked = model->blockSignals(true);
    for (size_t i = 0; i < SliceList.Count(); ++i)
        LinkedListBox->item(static_cast<int>(i))
            ->setData(kObjectRole, QVariant::fromValue(SliceList.Objects(i).SourceObject));
    model->blockSignals(wasBlocked);
    LinkedListBox->setUpdatesEnabled(true);
}

void TPieChart::SetListBox(QListWidget* ListBox)
{
    disconnect(FollowListBox);
    LinkedListBox = ListBox;
    if (!ListBox) return;
    FollowListBox = connect(ListBox, &QListWidget::currentRowChanged, this, [this](int Row) {
        if (Row >= 0)
            Current = static_cast<size_t>(Row);
        else
            Current.reset();
        update();
    });
}

void TPieChart::SetCurrentSlice(std::optional<size_t> Index)
{
    if (Index && *Index >= SliceList.Count()) return;
    if (LinkedListBox && Index) {
        LinkedListBox->setCurrentRow(static_cast<int>(*Index));
        LinkedListBox->scrollToItem(LinkedListBox->currentItem());
    }
    Current = Index;
    update();
}

bool TPieChart::HitTest()
{
    const std::optional<size_t> hit =
        HitTestSlice(SliceList.Values(), SliceTotal, width(), height(), Down.X, Down.Y);
    if (!hit) return false;
    Selected = SliceList.Objects(*hit).SourceObject;
    SelectedText = SliceLabel(SliceList.Strings(*hit));
    return true;
}

void TPieChart::SetGhostColour(TColor Colour)
{
    Ghost = Colour;
    update();
}

const void* TPieChart::ItemObject(const QListWidgetItem& Item)
{
    return Item.data(kObjectRole).value<const void*>();
}

void TPieChart::paintEvent(QPaintEvent*) { Paint(); }

void TPieChart::Paint()
{
    const TPieLook look{ColourPalette(), Ghost, font(), hasFocus() ? Current : std::nullopt,
                        palette().color(QPalette::Highlight)};
    const QImage picture = ComposePie(SliceList, SliceTotal, size(), look, devicePixelRatioF());
    // The whole pie goes on in one step, so a repaint never shows a half-drawn chart.
    QPainter(this).drawImage(QPoint(1, 1), picture);
}

// A press on a slice also makes it the current one, so that its line shows in the list.
void TPieChart::mousePressEvent(QMouseEvent* Event)
{
    const QPoint point = Event->position().toPoint();
    MouseDown(point.x(), point.y());
    if (Event->button() != Qt::LeftButton) return;
    if (const std::optional<size_t> hit =
            HitTestSlice(SliceList.Values(), SliceTotal, width(), height(), point.x(), point.y()))
        SetCurrentSlice(hit);
}

// Left and Up go to the larger neighbour, Right and Down to the smaller; Home and End to the
// ends. Other keys (Return among them) go on to the window.
void TPieChart::keyPressEvent(QKeyEvent* Event)
{
    const size_t count = SliceList.Count();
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

void TPieChart::focusInEvent(QFocusEvent* Event)
{
    TMultiColourControl::focusInEvent(Event);
    update();
}

void TPieChart::focusOutEvent(QFocusEvent* Event)
{
    TMultiColourControl::focusOutEvent(Event);
    update();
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

void TPieChart::MouseUp(Qt::MouseButton Button)
{
    if (Button == Qt::RightButton && OnRightClick && HitTest()) OnRightClick(this);
}

void TPieChart::DblClick()
{
    if (OnDblClick && HitTest()) OnDblClick(this);
}
