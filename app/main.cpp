// Orvanta: shows where the space on an FTP site goes.
#include "KeychainCredentialStore.h"
#include "ProgramForms.h"
#include "VersInfo.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QIcon>

#include <cstdio>

namespace {

// --help and --version are answered before the window system is reached, so that they work
// without a display (as when the man page is made at build time). Qt's own options
// (-platform, -style, ...) are left to QApplication.
bool AnsweredCommandLine(int argc, char** argv)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Shows where the space on an FTP site goes: each folder as a pie chart beside the list "
        "of its entries, largest first. The site's details are asked for when the window opens."));
    const QCommandLineOption help(QStringLiteral("help"),
                                  QStringLiteral("Print this help and exit."));
    const QCommandLineOption version(QStringLiteral("version"),
                                     QStringLiteral("Print the version and exit."));
    parser.addOptions({help, version});
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    parser.parse(arguments);
    if (parser.isSet(help)) {
        QString text = parser.helpText();
        std::fputs(text.replace(QStringLiteral("<executable_name>"), QStringLiteral("orvanta"))
                       .toLocal8Bit()
                       .constData(),
                   stdout);
        return true;
    }
    if (parser.isSet(version)) {
        const TVersionRecord record = ProgramVersionRecord();
        std::printf("orvanta %u.%u.%u\n", record.ProductVersionMS >> 16,
                    record.ProductVersionMS & 0xFFFF, record.ProductVersionLS >> 16);
        return true;
    }
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    if (AnsweredCommandLine(argc, argv)) return 0;
    QApplication application(argc, argv);
    QApplication::setWindowIcon(QIcon(":/orvanta.png"));
    // The desktop entry's name: the desktop matches the window to its entry and icon by it.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.orvanta.Orvanta"));
    TProgramForms forms(std::make_unique<TKeychainCredentialStore>());
    forms.FormMain->show();
    return QApplication::exec();
}
