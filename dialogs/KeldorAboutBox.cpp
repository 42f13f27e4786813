// The program's About box; see KeldorAboutBox.h.
#include "KeldorAboutBox.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QUrl>

#include <utility>

namespace {

// Fills the About box from the version record VI and answers its link and its OK button. The
// constructor sets the texts that stay, and showEvent calls FormShow for the rest on each new
// showing. Mouse and key events of WebSite and OKButton arrive through eventFilter, which hands
// the ones it wants to WebSiteClick and OKButtonKeyPress.
constexpr int kIconSize = 32;

QString ExecutableFileName()
{
    return QFileInfo(QCoreApplication::applicationFilePath()).fileName();
}

} // namespace

TAboutBoxKeldor::TAboutBoxKeldor(QWidget* Parent, TVersionInfoResource VersionInfo)
    : TAboutBox(Parent), VI(std::move(VersionInfo))
{
    ProgramIcon->setFixedSize(kIconSize, kIconSize);
    QFont Bold = ProductName->font();
    Bold.setBold(true);
    ProductName->setFont(Bold);
    // The comments are part of the version line; the label's design text is never filled.
    Comments->hide();

    WebSite = new QLabel(Panel1);
    WebSite->setObjectName(QStringLiteral("WebSite"));
    WebSite->setTextFormat(Qt::PlainText);
    WebSite->setAlignment(Qt::AlignRight | Qt::AlignTop);
    QFont Underlined = WebSite->font();
    Underlined.setUnderline(true);
    WebSite->setFont(Underlined);
    QPalette Navy = WebSite->palette();
    Navy.setColor(QPalette::WindowText, QColor(0, 0, 0x80));
    WebSite->setPalette(Navy);
    WebSite->setCursor(Qt::PointingHandCursor);
    // A QLabel has no clicked signal, so the filter watches for the mouse release.
    WebSite->installEventFilter(this);
    // Row 4 lies below the template's rows 0 to 3.
    PanelGrid()->addWidget(WebSite, 4, 0, 1, 2, Qt::AlignRight | Qt::AlignTop);

    OKButton->installEventFilter(this);

    Copyright->setText(VI.StringEntry(QStringLiteral("LegalCopyright")));
    ProductName->setText(VI.StringEntry(QStringLiteral("ProductName")));
}

void TAboutBoxKeldor::showEvent(QShowEvent* Event)
{
    // The texts must be set first, as the base class sizes and centres the box by them. A
    // spontaneous event, such as a restore from the task bar, fills nothing.
    if (!Event->spontaneous()) FormShow();
    TAboutBox::showEvent(Event);
}

bool TAboutBoxKeldor::eventFilter(QObject* Watched, QEvent* Event)
{
    // A key other than Escape gives false here and goes on to the button as usual.
    if (Watched == OKButton && Event->type() == QEvent::KeyPress)
        return OKButtonKeyPress(static_cast<QKeyEvent*>(Event)->key());
    if (Watched == WebSite && Event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(Event)->button() == Qt::LeftButton) {
        WebSiteClick();
        return true;
    }
    return TAboutBox::eventFilter(Watched, Event);
}

void TAboutBoxKeldor::FormShow()
{
    setWindowTitle(tr("About Keldor's ") + VI.StringEntry(QStringLiteral("ProductName")));
    ProgramIcon->setPixmap(QApplication::windowIcon().pixmap(kIconSize, kIconSize));
    Version->setText(ExecutableFileName() + QStringLiteral(", V") + VI.ProductVersion() +
                     QStringLiteral(", ") + VI.StringEntry(QStringLiteral("Comments")));
    WebSite->setText(VI.StringEntry(QStringLiteral("Web site")));
}

// Only the exact lower-case "http://" counts as a scheme; anything else gets one in front.
// What the browser makes of the address is its own business, so the result is not checked.
void TAboutBoxKeldor::WebSiteClick()
{
    QString Address = WebSite->text();
    // An empty label has no address to open; without this test the bare prefix would be opened.
    if (Address.isEmpty()) return;
    if (!Address.contains(QLatin1String("http://"), Qt::CaseSensitive))
        Address.prepend(QLatin1String("http://"));
    QDesktopServices::openUrl(QUrl(Address));
}

bool TAboutBoxKeldor::OKButtonKeyPress(int Key)
{
    if (Key != Qt::Key_Escape) return false;
    // The true returned after this stops the key here, so neither button nor dialog handles it a
    // second time.
    reject();
    return true;
}
