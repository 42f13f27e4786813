// The pie chart widget: shows summary lines as a pie and, through a model over its slices, in
// a linked list view; reports double-clicks and right-clicks on a slice. It neither acts on
// them nor owns the objects that come with its lines. Its current slice is the list's current
// line: a click on a slice or the arrow keys move it, and the list follows.
#pragma once

#include "ChartLook.h"
#include "MultiColour.h"
#include "PieGeometry.h"
#include "SliceList.h"
#include "SliceListModel.h"

#include <QListView>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

// Owns its slices, sharing them with the list box's model (which the box owns); the list box
// is a link only, dropped by itself if the box is destroyed.
class TPieChart : public TMultiColourControl {
public:
    static constexpr TColor kDefaultGhostColour = kGhostColour;
    // The list box item data role that holds a slice's object (a const void*).
    static constexpr int kObjectRole = kSliceObjectRole;

    explicit TPieChart(QWidget* Parent = nullptr);

    // Replaces the slices with the lines whose value text reads as a number or that come with
    // their value, in Order, shows them in the linked list box and repaints. Objects stay the
    // caller's; the rvalue form takes the lines' texts instead of copying them.
    void LoadSlices(const std::vector<TSummaryLine>& Lines,
                    TSliceOrder Order = TSliceOrder::LargestFirst);
    void LoadSlices(std::vector<TSummaryLine>&& Lines,
                    TSliceOrder Order = TSliceOrder::LargestFirst);
    // Sorts the slices Lo..Hi largest first; the list box shows the new order.
    void SortSlices(size_t Lo, size_t Hi);
    // Finds the slice under the last press; on a hit sets SelectedObject and SelectedLabel.
    bool HitTest();

    const TStringListWithDouble& Slices() const { return *SliceList; }
    double Total() const { return SliceTotal; }
    QListView* ListBox() const { return LinkedListBox; }
    // Only links, giving the box a model of its own; the box shows the next LoadSlices. A box
    // linked before keeps the lines it shows.
    void SetListBox(QListView* ListBox);
    // The slice outlined while the chart has the focus: the list box's current line.
    std::optional<size_t> CurrentSlice() const { return Current; }
    void SetCurrentSlice(std::optional<size_t> Index);
    TColor GhostColour() const { return Ghost; }
    void SetGhostColour(TColor Colour);
    int DownX() const { return Down.X; }
    int DownY() const { return Down.Y; }
    const void* SelectedObject() const { return Selected; }
    const std::string& SelectedLabel() const { return SelectedText; }

    // The object LoadSlices attached to one of the list box's lines.
    static const void* LineObject(const QModelIndex& Line);

    // Called only for a hit, with this chart as sender; while unassigned no hit test runs.
    TNotifyEvent OnDblClick;
    TNotifyEvent OnRightClick;
    // The tooltip of a slice and of its line in the list box, by index; unassigned, the
    // slice's label. It shows the whole name wherever the label or the line is cut, and for a
    // slice whose label had no room.
    std::function<QString(size_t Slice)> SliceHint;
    QString HintOf(size_t Slice) const;
    // The tooltip of the "other" slice, which stands for the slices from First on (too thin
    // to draw one by one); unassigned, its label.
    std::function<QString(size_t First)> OtherHint;
    QString OtherHintOf(size_t First) const;

protected:
    bool event(QEvent* Event) override;
    void paintEvent(QPaintEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;
    void mouseDoubleClickEvent(QMouseEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;
    void contextMenuEvent(QContextMenuEvent* Event) override;

    void Paint();
    void MouseDown(int X, int Y);
    void MouseUp(Qt::MouseButton Button);
    void DblClick();

private:
    template <typename TLines> void Load(TLines&& Lines, TSliceOrder Order);

    // Never null; replaced, not refilled, by each load (see TSliceListModel).
    std::shared_ptr<TStringListWithDouble> SliceList;
    QPointer<QListView> LinkedListBox;
    QPointer<TSliceListModel> ListModel;
    QMetaObject::Connection FollowListBox;
    std::optional<size_t> Current;
    TPiePoint Down;
    double SliceTotal = 0;
    TColor Ghost = kDefaultGhostColour;
    const void* Selected = nullptr;
    std::string SelectedText;
};
