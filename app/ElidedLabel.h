// A status bar panel whose text may be cut to fit: it keeps its whole text (text() and the
// tooltip) and shows as much as its width allows, with "…" where the cut is.
#pragma once

#include <QLabel>

// Asks for little room, so that the panels beside it keep their whole texts.
class TElidedLabel : public QLabel {
public:
    explicit TElidedLabel(Qt::TextElideMode Mode, QWidget* Parent = nullptr);

    // The text and its tooltip.
    void SetFullText(const QString& Text);
    // What the panel shows at its present width.
    QString ShownText() const;

    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* Event) override;

private:
    Qt::TextElideMode Mode;
};
