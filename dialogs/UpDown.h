// A pair of arrow buttons that steps a whole number within a range and shows it in an
// attached read-only edit.
#pragma once

#include <QWidget>

class QLineEdit;
class QToolButton;

// The arrows step by one and repeat while held; so do the Up and Down keys while the
// up-down or its edit has the focus. Click is emitted only for a step that changes the
// position, never at the ends of the range or for SetPosition.
class TUpDown : public QWidget {
    Q_OBJECT
public:
    enum class TButton { Up, Down };

    explicit TUpDown(QWidget* Parent = nullptr);

    // Writes the position into Edit from now on, its digits grouped with the user's
    // thousands separator. The edit stays the caller's.
    void SetAssociate(QLineEdit* Edit);
    void SetRange(int Minimum, int Maximum);
    // Moves to Value, held within the range, without a Click.
    void SetPosition(int Value);
    int Position() const { return CurrentPosition; }

signals:
    void Click(TUpDown::TButton Button);

protected:
    void keyPressEvent(QKeyEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    void paintEvent(QPaintEvent* Event) override;

private:
    // True when the key was one of the arrows (and so was used).
    bool StepForKey(int Key);
    void Step(TButton Button);
    void ShowPosition();

    QToolButton* UpArrow = nullptr;
    QToolButton* DownArrow = nullptr;
    QLineEdit* Associate = nullptr;
    int MinimumPosition = 0;
    int MaximumPosition = 100;
    int CurrentPosition = 0;
};
