// The engine's texts translated; see EngineTexts.h.
#include "EngineTexts.h"

#include "ScanError.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <functional>
#include <vector>

namespace {

// Translates the engine's English texts by matching each against a table of patterns and
// rebuilding the first match in the window's language from its captured parts. EngineText hands
// the text to TranslatedText, which walks the table from Forms; two forms call TranslatedText
// again on their tail, which may be an engine text itself. A text that fits no pattern comes back
// unchanged, so a pattern has to change together with the wording it matches.
QString Tr(const char* Text) { return QCoreApplication::translate("EngineText", Text); }

// Declared ahead because forms in the table call it for a nested text, while its own body reads
// that table.
QString TranslatedText(const QString& English);

// The system's words for the errors a connection meets most; others stay as the system wrote.
QString Reason(const QString& English)
{
    // The static array keeps the English words, only marked for the translation tools; Tr looks
    // the translation up at each call, in the language installed by then.
    static const char* const kReasons[] = {
        QT_TRANSLATE_NOOP("EngineText", "Connection refused"),
        QT_TRANSLATE_NOOP("EngineText", "Connection timed out"),
        QT_TRANSLATE_NOOP("EngineText", "Connection reset by peer"),
        QT_TRANSLATE_NOOP("EngineText", "No route to host"),
        QT_TRANSLATE_NOOP("EngineText", "Network is unreachable"),
    };
    // The whole text has to be equal, case included; a reason with anything added stays in
    // English.
    for (const char* reason : kReasons)
        if (English == QLatin1String(reason)) return Tr(reason);
    return English;
}

// "HOST port N", with the address tried where the engine gave it.
QString Where(const QString& Host, const QString& Port, const QString& Address)
{
    // Both parts go in with one arg call, so a "%2" inside the host is not taken for the port's
    // place.
    QString where = QCoreApplication::translate("EngineText", "%1 port %2").arg(Host, Port);
    if (!Address.isEmpty()) where += " (" + Address + ")";
    return where;
}

// The notice of a server that allows fewer logins than the scan asked for.
QString ConnectionsInUse(int Count)
{
    // Count picks the plural form of the translation; with no translation loaded, 2 gives "Using 2
    // connection(s): ...".
    return QCoreApplication::translate(
        "EngineText", "Using %n connection(s): the server refused more", nullptr, Count);
}

// One row of the table: the pattern of an English text and the function that composes its
// translation, run anew at each match.
struct TForm {
    QRegularExpression English;
    std::function<QString(const QRegularExpressionMatch& Part)> Translated;
};

// Built at the first call and kept, so the patterns are not set up again for each text.
const std::vector<TForm>& Forms()
{
    // The anchors make a pattern cover the text from start to end, so words before or after it
    // prevent a match. Pattern goes in unescaped: the engine's constants must hold no character
    // with a meaning of its own in a regular expression.
    const auto form = [](const std::string& Pattern, auto Translated) {
        return TForm{QRegularExpression(QString::fromStdString("^" + Pattern + "$")), Translated};
    };
    static const std::vector<TForm> forms = {
        form(std::string(kConnectionFailedText) +
                 ": could not connect to (the proxy )?(.+?) port (\\d+)(?: \\((.+)\\))?(?:: (.+))?",
             [](const QRegularExpressionMatch& part) {
                 // For "could not connect to the proxy gate port 1080: Connection refused", part 1
                 // is "the proxy ", 2 is "gate", 3 is "1080", 4 is missing and so empty, which
                 // leaves out the brackets, and 5 is "Connection refused".
                 const QString where = Where(part.captured(2), part.captured(3), part.captured(4));
                 // Each case is a sentence of its own, so that a translation can fit the proxy
                 // into its grammar.
                 QString text =
                     part.captured(1).isEmpty()
                         ? QCoreApplication::translate("EngineText",
                                                       "Connection Failed: could not connect to %1")
                               .arg(where)
                         : QCoreApplication::translate(
                               "EngineText", "Connection Failed: could not connect to the proxy %1")
                               .arg(where);
                 // Without this test a text that gave no reason would end in a bare colon.
                 if (part.hasCaptured(5)) text += ": " + Reason(part.captured(5));
                 return text;
             }),
        form(kConnectionFailedText,
             [](auto&) { return QCoreApplication::translate("EngineText", "Connection Failed"); }),
        form(std::string(kHostLookupFailedText) + "(?:: (.+))?",
             [](const QRegularExpressionMatch& part) {
                 return part.hasCaptured(1)
                            ? QCoreApplication::translate("EngineText", "Host Lookup Failed: %1")
                                  .arg(part.captured(1))
                            : QCoreApplication::translate("EngineText", "Host Lookup Failed");
             }),
        form(kConnectionClosedText,
             [](auto&) {
                 return QCoreApplication::translate("EngineText",
                                                    "The server closed the connection");
             }),
        form(kScanAbortedText,
             [](auto&) {
                 return QCoreApplication::translate("EngineText", "The scan was aborted");
             }),
        form("The folder listing stalled \\(no data for (\\d+) s\\)",
             [](const QRegularExpressionMatch& part) {
                 return QCoreApplication::translate("EngineText",
                                                    "The folder listing stalled (no data for %1 s)")
                     .arg(part.captured(1));
             }),
        form("Timed out connecting to the server and logging in \\((\\d+) s\\)",
             [](const QRegularExpressionMatch& part) {
                 return QCoreApplication::translate(
                            "EngineText",
                            "Timed out connecting to the server and logging in (%1 s)")
                     .arg(part.captured(1));
             }),
        form("The (server|proxy) (.+) port (\\d+) closed the connection (before it greeted|during "
             "the login)",
             [](const QRegularExpressionMatch& part) {
                 const bool proxy = part.captured(1) == QLatin1String("proxy");
                 // The pattern allows two endings, so one that is not "before it greeted" is
                 // "during the login".
                 const bool greeted = part.captured(4) != QLatin1String("before it greeted");
                 // The sentence is chosen here and translated below through a variable, which the
                 // translation tools cannot read; the marks let them find all four.
                 const char* text =
                     proxy
                         ? (greeted ? QT_TRANSLATE_NOOP(
                                          "EngineText",
                                          "The proxy %1 closed the connection during the login")
                                    : QT_TRANSLATE_NOOP(
                                          "EngineText",
                                          "The proxy %1 closed the connection before it greeted"))
                         : (greeted
                                ? QT_TRANSLATE_NOOP(
                                      "EngineText",
                                      "The server %1 closed the connection during the login")
                                : QT_TRANSLATE_NOOP("EngineText",
                                                    "The server %1 closed the connection before it "
                                                    "greeted"));
                 return Tr(text).arg(Where(part.captured(2), part.captured(3), {}));
             }),
        form("The proxy (.+) port (\\d+) did not answer \\((\\d+) s\\)",
             [](const QRegularExpressionMatch& part) {
                 return QCoreApplication::translate("EngineText",
                                                    "The proxy %1 did not answer (%2 s)")
                     .arg(Where(part.captured(1), part.captured(2), {}), part.captured(3));
             }),
        form("The proxy (.+?) could not log in to (.+?): (.*)",
             [](const QRegularExpressionMatch& part) {
                 // The reason after the colon may be an engine text, such as "it closed the
                 // connection without an answer", which the next form translates; a reply of the
                 // proxy's own that fits no form stays as it came. The reason may also be empty.
                 return QCoreApplication::translate("EngineText",
                                                    "The proxy %1 could not log in to %2: %3")
                     .arg(part.captured(1), part.captured(2), TranslatedText(part.captured(3)));
             }),
        form("it closed the connection without an answer",
             [](auto&) {
                 return QCoreApplication::translate("EngineText",
                                                    "it closed the connection without an answer");
             }),
        form("The start folder (.+?) could not be read: (.*)",
             [](const QRegularExpressionMatch& part) {
                 return QCoreApplication::translate("EngineText",
                                                    "The start folder %1 could not be read: %2")
                     .arg(part.captured(1), TranslatedText(part.captured(2)));
             }),
        form("The server did not answer as an FTP server: (.*)",
             [](const QRegularExpressionMatch& part) {
                 // The server's words are put in as they stand, with no second pass through the
                 // table.
                 return QCoreApplication::translate(
                            "EngineText", "The server did not answer as an FTP server: %1")
                     .arg(part.captured(1));
             }),
        form("Using (\\d+) connections?: the server refused more",
             [](const QRegularExpressionMatch& part) {
                 // Turned back into a number because the plural form depends on it; the other
                 // forms keep their digits as text.
                 return ConnectionsInUse(part.captured(1).toInt());
             }),
        form("The scan stopped at (\\d+) entries, its limit: the tree holds what was read until "
             "then",
             [](const QRegularExpressionMatch& part) {
                 return QCoreApplication::translate(
                            "EngineText",
                            "The scan stopped at %1 entries, its limit: the tree holds what was "
                            "read until then")
                     .arg(part.captured(1));
             }),
    };
    return forms;
}

// The calls it makes to itself through the forms come to an end, since a captured tail is shorter
// than the text it was cut from.
QString TranslatedText(const QString& English)
{
    for (const TForm& form : Forms())
        if (const QRegularExpressionMatch part = form.English.match(English); part.hasMatch())
            return form.Translated(part);
    return English;
}

} // namespace

QString EngineText(const std::string& English)
{
    return TranslatedText(QString::fromStdString(English));
}
