// Orvanta: shows where the space on an FTP site goes.
#include "FreedMemory.h"
#include "KeychainCredentialStore.h"
#include "ProgramForms.h"
#include "ProgramTranslations.h"
#include "SecretGuard.h"
#include "VersInfo.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QIcon>
#include <QLocale>
#include <QUrl>

#include <cstdio>

namespace {

// What the command line asks of the window.
struct TStartRequest {
    bool Answered = false; // --help or --version: printed, nothing to show
    QString ScanFile;      // --open FILE
    QString SiteUrl;       // a site: ftp://..., sftp://..., host[:port]
};

// --help and --version are answered before the window system is reached, so that they work
// without a display (as when the man page is made at build time). Qt's own options
// (-platform, -style, ...) are left to QApplication: unknown options are no error here.
TStartRequest ReadCommandLine(const QStringList& Arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Shows where the space on an FTP site goes: each folder as a pie chart beside the list "
        "of its entries, largest first. The site's details are asked for when the window opens."));
    const QCommandLineOption help(QStringLiteral("help"),
                                  QStringLiteral("Print this help and exit."));
    const QCommandLineOption version(QStringLiteral("version"),
                                     QStringLiteral("Print the version and exit."));
    const QCommandLineOption open(
        QStringLiteral("open"),
        QStringLiteral("Show the saved scan in FILE (written by File > Export scan, "
                       "orvanta-scan -o or ncdu -o) instead of asking for a site."),
        QStringLiteral("FILE"));
    parser.addOptions({help, version, open});
    parser.addPositionalArgument(
        QStringLiteral("SITE"),
        QStringLiteral("The site to offer in the site dialog: host[:port], or a URL ftp://, "
                       "ftpes://, ftps:// or sftp:// with an optional user@, :port and "
                       "/start/folder."),
        QStringLiteral("[SITE]"));
    parser.parse(Arguments);
    TStartRequest request;
    if (parser.isSet(help)) {
        QString text = parser.helpText();
        std::fputs(text.replace(QStringLiteral("<executable_name>"), QStringLiteral("orvanta"))
                       .toLocal8Bit()
                       .constData(),
                   stdout);
        request.Answered = true;
    } else if (parser.isSet(version)) {
        const TVersionRecord record = ProgramVersionRecord();
        std::printf("orvanta %u.%u.%u\n", record.ProductVersionMS >> 16,
                    record.ProductVersionMS & 0xFFFF, record.ProductVersionLS >> 16);
        request.Answered = true;
    }
    request.ScanFile = parser.value(open);
    if (!parser.positionalArguments().isEmpty()) request.SiteUrl = parser.positionalArguments()[0];
    // A file manager hands a saved scan over as a file:// location.
    if (const QUrl url(request.SiteUrl); url.isLocalFile()) {
        request.ScanFile = url.toLocalFile();
        request.SiteUrl.clear();
    }
    return request;
}

QStringList ArgumentsOf(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

} // namespace

int main(int argc, char** argv)
{
    KeepSecretsOutOfDumps(); // the site's password is kept for Refresh
    ShareOneHeap();          // before Qt or a scan makes any thread
    if (ReadCommandLine(ArgumentsOf(argc, argv)).Answered) return 0;
    QApplication application(argc, argv);
    QApplication::setWindowIcon(QIcon(":/orvanta.png"));
    // The desktop entry's name: the desktop matches the window to its entry and icon by it.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.orvanta.Orvanta"));
    QApplication::setApplicationVersion(TVersionInfoResource().ProductVersion());
    InstallTranslations(application, QLocale());
    // Read again without Qt's own options, which QApplication has taken out.
    const TStartRequest request = ReadCommandLine(QApplication::arguments());
    TProgramForms forms(std::make_unique<TKeychainCredentialStore>());
    forms.FormMain->StartScanFile = request.ScanFile;
    forms.FormMain->StartSiteUrl = request.SiteUrl;
    forms.FormMain->show();
    return QApplication::exec();
}
