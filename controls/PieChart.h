// The pie chart widget: shows summary lines as a pie, mirrors them into a linked list box,
// and reports double-clicks and right-clicks on a slice. It neither acts on them nor owns
// the objects that come with its lines. Its current slice is the list box's current line:
// a click on a slice or the arrow keys move it, and the list follows.
#pragma once

#include "MultiColour.h"
#include "PieGeometry.h"
#include "SliceList.h"

#include <QListWidget>
#include <QPointer>

#include <optional>

// Owns its slices; the list box is a link only, dropped by itself if the box is destroyed.
class TPieChart : public TMultiColourControl {
public:
    static constexpr TColor kDefaultGhostColour = 0x00C0C0C0;
    // The list box item data role that holds a slice's object (a const void*).
    static constexpr int kObjectRole = Qt::UserRole;

    explicit TPieChart(QWidget* Parent = nullptr);

    // Replaces the slices with the lines whose value text reads as a number, largest first,
    // refills the linked list box with them and repaints. Lines and objects stay the caller's.
    void LoadSlices(const std::vector<TSummaryLine>& Lines);
    // Sorts the slices Lo..Hi largest first (the list box is not touched).
    void SortSlices(size_t Lo, size_t Hi) { SortSliceRange(SliceList, Lo, Hi); }
    // Finds the slice under the last press; on a hit sets SelectedObject and SelectedLabel.
    bool HitTest();

    const TStringListWithDouble& Slices() const { return SliceList; }
    double Total() const { return SliceTotal; }
    QListWidget* ListBox() const { return LinkedListBox; }
    // Only links; the box is filled by the next LoadSlices.
    void SetListBox(QListWidget* ListBox);
    // The slice outlined while the chart has the focus: the list box's current line.
    std::optional<size_t> CurrentSlice() const { return Current; }
    void SetCurrentSlice(std::optional<size_t> Index);
    TColor GhostColour() const { return Ghost; }
    void SetGhostColour(TColor Colour);
    int DownX() const { return Down.X; }
    int DownY() const { return Down.Y; }
    const void* SelectedObject() const { return Selected; }
    const std::string& SelectedLabel() const { return SelectedText; }

    // The object LoadSlices attached to one of the list box's items.
    static const void* ItemObject(const QListWidgetItem& Item);

    // Called only for a hit, with this chart as sender; while unassigned no hit test runs.
    TNotifyEvent OnDblClick;
    TNotifyEvent OnRightClick;

protected:
    void paintEvent(QPaintEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;
    void mouseDoubleClickEvent(QMouseEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;
    void focusInEvent(QFocusEvent* Event) override;
    void focusOutEvent(QFocusEvent* Event) override;

    void Paint();
    void MouseDown(int X, int Y);
    void MouseUp(Qt::MouseButton Button);
    void DblClick();

private:
    void FillListBox();

    TStringListWithDouble SliceList;
    QPointer<QListWidget> LinkedListBox;
    QMetaObject::Connection FollowListBox;
    std::optional<size_t> Current;
    TPiePoint Down;
    double SliceTotal = 0;
    TColor Ghost = kDefaultGhostColour;
    const void* Selected = nullptr;
    std::string SelectedText;
};
