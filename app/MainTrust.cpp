// TFormMain: a server's key or certificate that nothing vouched for. A new one is put to the
// user once, and when taken on trust it is kept beside the settings and the site scanned again
// at once; an SSH host key other than the one known_hosts holds is never offered.
#include "MainForm.h"

#include "ShownText.h"
#include "TrustedPeers.h"

#include <QApplication>
#include <QMessageBox>

// The answer to the scan controller's TrustRefused, or to a panel's certificate refused, for
// Site ("scheme://host:port"). Returns true when a new scan has started.
bool TFormMain::AnswerPeerRefusal(const QString& Message, const TTrustRefusal& Refusal,
                                  const std::string& Site)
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
    const std::string& site = Site;
    // The fingerprint is given once, never broken, to be read against the one the server's
    // owner gives: where the server's message names it, and else on a line of its own.
    const QString fingerprint = ShownText(Refusal.Fingerprint).toHtmlEscaped();
    const QString unbroken = QStringLiteral("<span style=\"white-space:pre\">%1</span>");
    QString message = ErrorBoxText(Message).toHtmlEscaped();
    const bool named = message.contains(fingerprint);
    message.replace(fingerprint, unbroken.arg(fingerprint));
    const QString kind =
        Refusal.Key == ETrustError::TKey::Certificate ? tr("TLS certificate") : tr("SSH host key");
    QString text =
        QStringLiteral("<p>%1</p><p>%2 %3</p>").arg(message, tr("Key type:"), kind.toHtmlEscaped());
    if (!named)
        text += QStringLiteral("<p>%1 %2</p>").arg(tr("Fingerprint:"), unbroken.arg(fingerprint));
    text += QStringLiteral("<p>%1</p>")
                .arg(tr("Trust it for %1 from now on?").arg(ShownText(site).toHtmlEscaped()));
    QMessageBox box(QMessageBox::Warning, tr("Orvanta - confirm trust"), text,
                    QMessageBox::Yes | QMessageBox::No, this);
    box.setTextFormat(Qt::RichText);
    box.setDefaultButton(QMessageBox::No);
    if (box.exec() != QMessageBox::Yes) {
        ScanOutcome = ErrorBoxText(Message);
        ShowOutcome();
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
