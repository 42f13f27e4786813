// The path bar; see PathBar.h.
#include "PathBar.h"

#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QToolButton>

#include <algorithm>

namespace {

// A part is cut in its middle beyond this width, so that one long name leaves room for others.
constexpr int kMostPartWidth = 200;
// Decoded with fromUtf8 in SetParts, so the literal has to be compiled as UTF-8.
constexpr char kSeparator[] = "\u203A"; // "›" before every part but the top

} // namespace

// The bar itself takes the focus, by Tab, and its buttons take none: the keys move KeyboardStop
// among them instead. Hidden is made once and kept, while SetParts replaces the buttons of the
// parts.
TPathBar::TPathBar(QWidget* Parent) : QWidget(Parent)
{
    setFocusPolicy(Qt::TabFocus);
    setAccessibleName(tr("Path of the folder shown"));
    Row = new QHBoxLayout(this);
    Row->setContentsMargins(0, 0, 0, 0);
    Row->setSpacing(0);
    Hidden = new QToolButton(this);
    Hidden->setObjectName("PathHidden");
    Hidden->setText(QStringLiteral("\u2026"));
    Hidden->setToolTip(tr("Folders of the path left out for room"));
    Hidden->setAutoRaise(true);
    Hidden->setFocusPolicy(Qt::NoFocus);
    Hidden->setPopupMode(QToolButton::InstantPopup);
    Hidden->setMenu(new QMenu(Hidden));
    Hidden->hide();
}

void TPathBar::SetParts(const QStringList& Parts)
{
    PathParts = Parts;
    qDeleteAll(Buttons);
    Buttons.clear();
    for (int i = 0; i < Parts.size(); ++i) {
        auto* button = new QToolButton(this);
        const QString text = (i > 0 ? QString::fromUtf8(kSeparator) + ' ' : QString()) + Parts[i];
        button->setText(fontMetrics().elidedText(text, Qt::ElideMiddle, kMostPartWidth));
        button->setToolTip(Parts[i]);
        button->setAccessibleName(Parts[i]);
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::NoFocus);
        // The last part is the folder shown. Its font is set before Arrange, which measures the
        // buttons by their size hints.
        if (i == Parts.size() - 1) {
            QFont font = button->font();
            font.setBold(true);
            button->setFont(font);
        }
        connect(button, &QToolButton::clicked, this, [this, i] { emit PartChosen(i); });
        Buttons << button;
    }
    // No stop yet; MarkKeyboardPart, which ends Arrange, clamps this to 0.
    KeyboardStop = -1;
    Arrange();
    updateGeometry();
}

QToolButton* TPathBar::ButtonOf(int Part) const { return Buttons.value(Part); }

QList<int> TPathBar::ShownParts() const
{
    QList<int> shown;
    // isHidden and not isVisible, so that the answer holds while the bar's window is itself not on
    // screen.
    for (int i = 0; i < Buttons.size(); ++i)
        if (!Buttons[i]->isHidden()) shown << i;
    return shown;
}

// The top and the folder shown always show; the parts next to the folder shown come back
// first as the room allows, the rest go into "…".
void TPathBar::Arrange()
{
    // takeAt hands over the layout's item, which is deleted here; the button it held lives on and
    // is added again below.
    while (Row->count() > 0)
        delete Row->takeAt(0);
    const int count = int(Buttons.size());
    int used = Hidden->sizeHint().width();
    if (count > 0) used += Buttons.front()->sizeHint().width();
    if (count > 1) used += Buttons.back()->sizeHint().width();
    int firstShown = count - 1; // of the parts below the top
    // Room for "…", the top and the last part is already counted. With five parts of 50, "…" of 20
    // and a width of 200, used starts at 120; part 3 makes it 170, part 2 would make it 220, so
    // parts 1 and 2 go into the menu.
    while (firstShown > 1 && used + Buttons[firstShown - 1]->sizeHint().width() <= width()) {
        --firstShown;
        used += Buttons[firstShown]->sizeHint().width();
    }
    int whole = 0;
    for (QToolButton* button : Buttons)
        whole += button->sizeHint().width();
    // When all parts fit, "…" needs no room: three parts of 50 in a width of 160 take 150, though
    // the loop, counting 20 more, left the middle one out. The minimum gives 0 for an empty path.
    if (whole <= width()) firstShown = std::min(1, count);
    QMenu& menu = *Hidden->menu();
    menu.clear();
    for (int i = 0; i < count; ++i) {
        const bool shown = i == 0 || i >= firstShown;
        Buttons[i]->setVisible(shown);
        if (!shown) menu.addAction(PathParts[i], this, [this, i] { emit PartChosen(i); });
        if (shown) Row->addWidget(Buttons[i]);
        // Placed right after the top, where the missing parts would be; this order is also the one
        // the arrow keys follow.
        if (i == 0 && firstShown > 1) Row->addWidget(Hidden);
    }
    Hidden->setVisible(firstShown > 1);
    Row->addStretch();
    MarkKeyboardPart();
}

QList<QToolButton*> TPathBar::Stops() const
{
    QList<QToolButton*> stops;
    // The stretch at the end has no widget, so the cast gives null and it is passed over.
    for (int i = 0; i < Row->count(); ++i)
        if (auto* button = qobject_cast<QToolButton*>(Row->itemAt(i)->widget())) stops << button;
    return stops;
}

QSize TPathBar::sizeHint() const
{
    // Measured on a button of its own, so the height is the same with no parts set.
    QToolButton probe;
    probe.setText(QStringLiteral("/"));
    return {kMostPartWidth, probe.sizeHint().height()};
}

// No least width, so the bar can be made narrower than its parts and Arrange moves some into the
// menu.
QSize TPathBar::minimumSizeHint() const { return {0, sizeHint().height()}; }

void TPathBar::resizeEvent(QResizeEvent* Event)
{
    QWidget::resizeEvent(Event);
    Arrange();
}

void TPathBar::keyPressEvent(QKeyEvent* Event)
{
    const QList<QToolButton*> stops = Stops();
    if (stops.isEmpty()) return QWidget::keyPressEvent(Event);
    const int last = int(stops.size()) - 1;
    switch (Event->key()) {
    case Qt::Key_Left:
        KeyboardStop = std::max(0, KeyboardStop - 1);
        break;
    case Qt::Key_Right:
        KeyboardStop = std::min(last, KeyboardStop + 1);
        break;
    case Qt::Key_Home:
        KeyboardStop = 0;
        break;
    case Qt::Key_End:
        KeyboardStop = last;
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // Only the buttons of the parts emit PartChosen on a click; for "…" the menu is opened,
        // and its entries emit it.
        if (stops[KeyboardStop] == Hidden)
            Hidden->showMenu();
        else
            stops[KeyboardStop]->click();
        return;
    default:
        return QWidget::keyPressEvent(Event);
    }
    MarkKeyboardPart();
}

void TPathBar::focusInEvent(QFocusEvent* Event)
{
    QWidget::focusInEvent(Event);
    // The keyboard starts at the folder shown, the last stop; with no stops this is -1, which the
    // next call clamps.
    KeyboardStop = int(Stops().size()) - 1;
    MarkKeyboardPart();
}

void TPathBar::focusOutEvent(QFocusEvent* Event)
{
    QWidget::focusOutEvent(Event);
    MarkKeyboardPart();
}

// The part the keyboard is at stands raised while the bar has the focus.
void TPathBar::MarkKeyboardPart()
{
    const QList<QToolButton*> stops = Stops();
    // A new arrangement may leave fewer stops than before. The inner maximum keeps the upper bound
    // from falling below 0 when there are none, as clamp requires.
    KeyboardStop = std::clamp(KeyboardStop, 0, std::max(0, int(stops.size()) - 1));
    for (int i = 0; i < stops.size(); ++i)
        stops[i]->setAutoRaise(!(hasFocus() && i == KeyboardStop));
}
