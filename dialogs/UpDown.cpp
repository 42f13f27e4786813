// The up-down control; see UpDown.h.
#include "UpDown.h"

#include "TextRules.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QStyleOptionFocusRect>
#include <QStylePainter>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kArrowWidth = 16;
constexpr int kArrowIconSize = 7;

QToolButton* NewArrow(Qt::ArrowType Direction, const char* Name, QWidget* Parent)
{
    auto* Arrow = new QToolButton(Parent);
    Arrow->setObjectName(QLatin1String(Name));
    Arrow->setArrowType(Direction);
    // While an arrow is held, clicked is emitted again and again, and each one runs Step.
    Arrow->setAutoRepeat(true);
    Arrow->setFocusPolicy(Qt::NoFocus);
    // The two arrows share the height of the attached edit between them.
    Arrow->setIconSize(QSize(kArrowIconSize, kArrowIconSize));
    Arrow->setFixedWidth(kArrowWidth);
    // Ignoring the height hint lets the layout squeeze both arrows into the fixed height that
    // SetAssociate takes from the edit.
    Arrow->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Ignored);
    return Arrow;
}

} // namespace

TUpDown::TUpDown(QWidget* Parent) : QWidget(Parent)
{
    setFocusPolicy(Qt::StrongFocus);
    UpArrow = NewArrow(Qt::UpArrow, "UpArrow", this);
    DownArrow = NewArrow(Qt::DownArrow, "DownArrow", this);
    connect(UpArrow, &QToolButton::clicked, this, [this] { Step(TButton::Up); });
    connect(DownArrow, &QToolButton::clicked, this, [this] { Step(TButton::Down); });

    auto* Arrows = new QVBoxLayout(this);
    // The one-pixel margin keeps the arrows, which paint over their parent, off the edge where
    // paintEvent draws the focus frame.
    Arrows->setContentsMargins(1, 1, 1, 1);
    Arrows->setSpacing(0);
    Arrows->addWidget(UpArrow);
    Arrows->addWidget(DownArrow);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
}

void TUpDown::SetAssociate(QLineEdit* Edit)
{
    // Null detaches the edit and leaves the height as it was. The edit is held by a plain pointer,
    // so it must outlive its attachment.
    if (Associate) Associate->removeEventFilter(this);
    Associate = Edit;
    if (Associate) {
        Associate->installEventFilter(this);
        setFixedHeight(Associate->sizeHint().height());
    }
    ShowPosition();
}

void TUpDown::SetRange(int Minimum, int Maximum)
{
    MinimumPosition = Minimum;
    // A maximum below the minimum collapses the range to one value, so SetRange(5, 2) gives 5 to
    // 5; std::clamp requires bounds in order.
    MaximumPosition = std::max(Minimum, Maximum);
    // The old position may lie outside the new range, so it is clamped again and the text
    // rewritten.
    SetPosition(CurrentPosition);
}

void TUpDown::SetPosition(int Value)
{
    CurrentPosition = std::clamp(Value, MinimumPosition, MaximumPosition);
    ShowPosition();
}

void TUpDown::Step(TButton Button)
{
    const int Next = CurrentPosition + (Button == TButton::Up ? 1 : -1);
    // A step past either end is dropped without wrapping round or emitting Click.
    if (Next < MinimumPosition || Next > MaximumPosition) return;
    CurrentPosition = Next;
    ShowPosition();
    // Click comes last, so a listener such as TFormSpace::UpDownSpaceClick already reads the new
    // value from Position().
    emit Click(Button);
}

void TUpDown::ShowPosition()
{
    if (!Associate) return;
    // The separator travels as UTF-8 text, since in some locales it is not a single byte.
    const std::string Separator = QLocale().groupSeparator().toStdString();
    Associate->setText(QString::fromStdString(FormatGrouped(CurrentPosition, Separator)));
}

// An arrow key counts as used even at the end of the range, where Step does nothing.
bool TUpDown::StepForKey(int Key)
{
    if (Key == Qt::Key_Up)
        Step(TButton::Up);
    else if (Key == Qt::Key_Down)
        Step(TButton::Down);
    else
        return false;
    return true;
}

void TUpDown::keyPressEvent(QKeyEvent* Event)
{
    // The base class ignores other keys, which lets them travel on to the dialog.
    if (!StepForKey(Event->key())) QWidget::keyPressEvent(Event);
}

bool TUpDown::eventFilter(QObject* Watched, QEvent* Event)
{
    // True keeps the arrow key from the edit; other keys return false and reach it as usual.
    if (Watched == Associate && Event->type() == QEvent::KeyPress)
        return StepForKey(static_cast<QKeyEvent*>(Event)->key());
    return QWidget::eventFilter(Watched, Event);
}

// The arrows never take the focus, so the control shows its own.
void TUpDown::paintEvent(QPaintEvent*)
{
    if (!hasFocus()) return;
    QStylePainter Painter(this);
    QStyleOptionFocusRect Option;
    Option.initFrom(this);
    Painter.drawPrimitive(QStyle::PE_FrameFocusRect, Option);
}
