// The program's About box: the template filled from the program's version record, with a
// web site link that opens in the user's browser.
#pragma once

#include "About.h"
#include "VersInfo.h"

// The copyright and product name labels are filled once, when the box is made; the caption,
// icon, version line and web link each time it is shown. Escape on OK closes with
// QDialog::Rejected, Enter or a click on OK with QDialog::Accepted.
class TAboutBoxKeldor : public TAboutBox {
    Q_OBJECT
public:
    explicit TAboutBoxKeldor(QWidget* Parent = nullptr,
                             TVersionInfoResource VersionInfo = TVersionInfoResource());

protected:
    void showEvent(QShowEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void FormShow();
    void WebSiteClick();
    // True when the key was used.
    bool OKButtonKeyPress(int Key);

    TVersionInfoResource VI;
    QLabel* WebSite = nullptr;
};
