// The pie chart widget; see PieChart.h.
#include "PieChart.h"

#include "PiePainter.h"

#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr int kInitialSize = 65;

} // namespace

TPieChart::TPieChart(QWidget* Parent) : TMultiColourControl(Parent)
{
    resize(kInitialSize, kInitialSize);
}

void TPieChart::LoadSlices(const std::vector<TSummaryLine>& Lines)
{
    if (LinkedListBox) LinkedListBox->clear();
    SliceTotal = BuildSlices(Lines, SliceList);
    if (SliceList.Count() > 0) {
        SortSlices(0, SliceList.Count() - 1);
        if (LinkedListBox) {
            LinkedListBox->setUpdatesEnabled(false);
            for (size_t i = 0; i < SliceList.Count(); ++i) {
                auto* item = new QListWidgetItem(QString::fromStdString(SliceList.Strings(i)),
                                                 LinkedListBox);
                item->setData(kObjectRole, QVariant::fromValue(SliceList.Objects(i).SourceObject));
            }
            LinkedListBox->setUpdatesEnabled(true);
        }
    }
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
    const TPieLook look{ColourPalette(), Ghost, font(), palette().color(QPalette::WindowText)};
    const QImage picture = ComposePie(SliceList, SliceTotal, size(), look, devicePixelRatioF());
    // The whole pie goes on in one step, so a repaint never shows a half-drawn chart.
    QPainter(this).drawImage(QPoint(1, 1), picture);
}

void TPieChart::mousePressEvent(QMouseEvent* Event)
{
    const QPoint point = Event->position().toPoint();
    MouseDown(point.x(), point.y());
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
