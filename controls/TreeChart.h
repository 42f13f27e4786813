// The base of the charts that show several levels of a folder at once (treemap, rings): it
// asks its source for the part of the tree its size can show, keeps the current node, and
// reports clicks, double-clicks and the pointer resting on a node. It neither acts on them
// nor owns the objects that come with the nodes. The subclasses lay out and paint.
#pragma once

#include "ChartLook.h"
#include "MultiColour.h"

#include <QPoint>

#include <functional>
#include <optional>

class QPainter;

class TTreeChart : public TMultiColourControl {
public:
    // Gives the tree of the folder shown, within the limits asked for; called again whenever
    // the chart's size changes what it can show.
    using TSource = std::function<TChartTree(const TChartLimits& Limits)>;

    explicit TTreeChart(QWidget* Parent = nullptr);

    // Shows the tree Source gives from now on (another folder, other options): the current
    // node is dropped.
    void SetSource(TSource Source);
    const TChartTree& Tree() const { return ChartTree; }

    // The node outlined while the chart has the focus.
    std::optional<uint32_t> CurrentNode() const { return Current; }
    void SetCurrentNode(std::optional<uint32_t> Node);
    // Makes the child of the folder shown whose object is Object the current node (or keeps
    // a current node that lies in it); none when no child has it.
    void SetCurrentObject(const void* Object);
    // The node of the last click or double-click that hit one.
    uint32_t SelectedNode() const { return Selected; }
    const void* SelectedObject() const
    {
        return Selected < ChartTree.Nodes.size() ? ChartTree.Nodes[Selected].Object : nullptr;
    }

    // Called only for a hit, with this chart as sender; SelectedNode names the node.
    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    // The tooltip of a node; unassigned, its label.
    std::function<QString(uint32_t Node)> NodeHint;
    // The fill of a node (by file type, say); unassigned, by the folder shown's child it lies
    // in.
    TNodeColour NodeColour;

    // The node under (X, Y), in widget pixels, as painted now.
    std::optional<uint32_t> NodeAt(int X, int Y) const;

protected:
    // What the subclass can show on its present size.
    virtual TChartLimits LimitsFor(QSize Size) const = 0;
    // Lays the tree out again, for the tree or the size changed.
    virtual void Arrange() = 0;
    virtual std::optional<uint32_t> HitTest(int X, int Y) const = 0;
    virtual QImage Compose(const TTreeLook& Look, qreal PixelRatio) const = 0;

    bool event(QEvent* Event) override;
    void paintEvent(QPaintEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseDoubleClickEvent(QMouseEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;

private:
    // Asks the source again when the size changed what the chart can show (or Always), and
    // lays the tree out again when the tree or the size changed.
    void Refresh(bool Always);

    TSource Source;
    TChartTree ChartTree;
    std::optional<TChartLimits> AskedFor;
    QSize ArrangedFor;
    std::optional<uint32_t> Current;
    uint32_t Selected = 0;
};
