// TFormMain: a server's key or certificate that nothing vouched for. A new one is put to the
// user once, and when taken on trust it is kept beside the settings and the site scanned again
// at once; an SSH host key other than the one known_hosts holds is never offered.
#include "MainForm.h"

#include "ShownText.h"
#include "TrustedPeers.h"

#include <QApplication>
#include <QMessageBox>

// The answer to the scan controller's TrustRefused. Returns true when a new scan has started.
bool TFormMain::AnswerPeerRefusal(const QString& Message, const TTrustRefusal& Refusal)
{
    if (Refusal.Changed) {
        // What an attack looks like, as ssh warns of it: only the server's owner can tell.
        QMessageBox box(QMessageBox::Warning, QApplication::applicationName(),
                        ErrorBoxText(Message), QMessageBox::Ok, this);
        box.exec();
        return false;
    }
    // A scan with the answer that still fails says why, without asking again.
    if (TrustAsked || Refusal.Fingerprint.empty()) {
        ShowErrorBox(Message);
        return false;
    }
    TrustAsked = true;
    const std::string site = TrustedSiteName(OpenedSite);
    // The fingerprint on a line of its own, never broken: it is read against the one the
    // server's owner gives.
    const QString text =
        QStringLiteral("<p>%1</p><p style=\"white-space:pre\">%2 %3</p><p>%4</p>")
            .arg(ErrorBoxText(Message).toHtmlEscaped(), tr("Fingerprint:"),
                 ShownText(Refusal.Fingerprint).toHtmlEscaped(),
                 tr("Trust it for %1 from now on?").arg(ShownText(site).toHtmlEscaped()));
    QMessageBox box(QMessageBox::Warning, tr("Orvanta - confirm trust"), text,
                    QMessageBox::Yes | QMessageBox::No, this);
    box.setTextFormat(Qt::RichText);
    box.setDefaultButton(QMessageBox::No);
    if (box.exec() != QMessageBox::Yes) {
        SetPanel(kMessagePanel, ErrorBoxText(Message));
        return false;
    }
    if (!TrustedPeers->Trust(site, Refusal.Fingerprint)) {
        LastingNotice = tr("The trust could not be kept in %1: it holds until Orvanta closes")
                            .arg(TrustedPeers->File());
        ShowOutcome();
    }
    StartScan(ScanFromOpenSite);
    return true;
}
