// The bar above the chart and the list that says what the user should know of the last scan
// and of the run (a partial tree, a password kept without a credential store): the whole text,
// wrapped, until the user closes it.
#pragma once

#include <QFrame>
#include <QString>

class QLabel;
class QToolButton;

// A child of the window's inside, placed by the window: it asks for the height its wrapped
// text takes at a width (heightForWidth) and says when that may have changed (Changed).
class TNoticeBar : public QFrame {
    Q_OBJECT
public:
    explicit TNoticeBar(QWidget* Parent);

    // Shows Text, with Details as its tooltip; an empty Text hides the bar. A text the user
    // closed stays closed until another one comes.
    void SetNotice(const QString& Text, const QString& Details);
    QString Text() const;
    // Hides the bar until another text comes, as its close button does.
    void Close();

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int Width) const override;

signals:
    // Shown, hidden, or another text.
    void Changed();

private:
    void ShowWhetherClosed();

    QLabel* Message;
    QToolButton* CloseButton;
    QString Closed; // the text the user closed
};
