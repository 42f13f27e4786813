// The status bar panel that cuts its text to fit; see ElidedLabel.h.
#include "ElidedLabel.h"

#include <QPainter>

namespace {

// Room for "a…b" at the least.
constexpr int kLeastCharacters = 6;

} // namespace

TElidedLabel::TElidedLabel(Qt::TextElideMode Mode, QWidget* Parent) : QLabel(Parent), Mode(Mode)
{
    // Ignoring the width hint keeps a long text from claiming room in the layout.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

void TElidedLabel::SetFullText(const QString& Text)
{
    setText(Text);
    setToolTip(Text);
}

QString TElidedLabel::ShownText() const
{
    // Worked out afresh on each call, so a resize needs only a repaint and text() stays whole.
    return fontMetrics().elidedText(text(), Mode, contentsRect().width());
}

QSize TElidedLabel::minimumSizeHint() const
{
    const QMargins margins = contentsMargins();
    // Based on six average characters, not on the text: at 7 pixels each and no margins, 42
    // pixels.
    return {fontMetrics().averageCharWidth() * kLeastCharacters + margins.left() + margins.right(),
            QLabel::minimumSizeHint().height()};
}

void TElidedLabel::paintEvent(QPaintEvent*)
{
    // Replaces QLabel's own painting, so the frame has to be drawn here as well.
    QPainter painter(this);
    drawFrame(&painter);
    painter.setPen(palette().color(foregroundRole()));
    painter.drawText(contentsRect(), int(Qt::AlignLeft | Qt::AlignVCenter), ShownText());
}
