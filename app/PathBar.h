// The bar above the chart that names the folder shown as the parts of its path, from the top
// of the tree down; a click on a part steps up to that folder. Long paths lose their middle
// parts to a "…" button that lists them.
#pragma once

#include <QStringList>
#include <QWidget>

class QHBoxLayout;
class QToolButton;

// Holds texts only, never the tree: the window maps a part back to its folder. One stop in
// the tab order: Left and Right (Home, End) move between the parts shown, Return or Space
// chooses one.
class TPathBar : public QWidget {
    Q_OBJECT
public:
    explicit TPathBar(QWidget* Parent = nullptr);

    // The parts, the top of the tree first; none empties the bar.
    void SetParts(const QStringList& Parts);
    const QStringList& Parts() const { return PathParts; }
    // The parts that have a button of their own at the present width, by index.
    QList<int> ShownParts() const;
    QToolButton* ButtonOf(int Part) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // Part Index was chosen: 0 is the top, Parts().size() - 1 the folder shown.
    void PartChosen(int Index);

protected:
    void resizeEvent(QResizeEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;
    void focusInEvent(QFocusEvent* Event) override;
    void focusOutEvent(QFocusEvent* Event) override;

private:
    void Arrange();
    void MarkKeyboardPart();
    // The buttons the keyboard steps through: the parts shown and "…", left to right.
    QList<QToolButton*> Stops() const;

    QStringList PathParts;
    QList<QToolButton*> Buttons;   // one per part
    QToolButton* Hidden = nullptr; // "…": the parts left out, as a menu
    QHBoxLayout* Row = nullptr;
    int KeyboardStop = -1;
};
