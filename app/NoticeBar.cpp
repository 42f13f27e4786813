// The notice bar; see NoticeBar.h.
#include "NoticeBar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QToolButton>

// Shows one notice at a time and remembers the text the user closed. SetNotice and Close first
// change the stored texts, then let ShowWhetherClosed derive the visibility from them, and last
// emit Changed, so that a listener finds the bar in its new state. The bar starts hidden, having
// no text.
TNoticeBar::TNoticeBar(QWidget* Parent)
    : QFrame(Parent), Message(new QLabel(this)), CloseButton(new QToolButton(this))
{
    setObjectName("NoticeBar");
    setFrameStyle(QFrame::StyledPanel | QFrame::Plain);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::ToolTipBase);
    Message->setObjectName("NoticeText");
    Message->setWordWrap(true);
    // Characters such as < in a notice are shown as they are, not read as markup.
    Message->setTextFormat(Qt::PlainText);
    Message->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Message->setForegroundRole(QPalette::ToolTipText);
    CloseButton->setObjectName("NoticeClose");
    CloseButton->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    CloseButton->setAutoRaise(true);
    CloseButton->setToolTip(tr("Close this notice"));
    CloseButton->setAccessibleName(tr("Close this notice"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 3, 3, 3);
    layout->addWidget(Message, 1);
    layout->addWidget(CloseButton, 0, Qt::AlignTop);
    connect(CloseButton, &QToolButton::clicked, this, &TNoticeBar::Close);
    hide();
}

void TNoticeBar::SetNotice(const QString& Text, const QString& Details)
{
    // Set before the early return, so that new details for an unchanged text still reach the
    // tooltip.
    setToolTip(Details == Text ? QString() : Details);
    if (Text == Message->text()) return;
    // Only the latest closed text is remembered: close A, let B come, and a later A shows again.
    Closed.clear();
    Message->setText(Text);
    ShowWhetherClosed();
    emit Changed();
}

QString TNoticeBar::Text() const { return Message->text(); }

void TNoticeBar::Close()
{
    Closed = Message->text();
    ShowWhetherClosed();
    emit Changed();
}

void TNoticeBar::ShowWhetherClosed()
{
    setVisible(!Message->text().isEmpty() && Message->text() != Closed);
}

int TNoticeBar::heightForWidth(int Width) const { return layout()->totalHeightForWidth(Width); }
