// Loading the program's translations; see ProgramTranslations.h.
#include "ProgramTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <memory>

namespace {

bool InstallOne(QCoreApplication& application, const QLocale& locale, const QString& name,
                const QString& folder)
{
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(locale, name, QStringLiteral("_"), folder)) return false;
    translator->setParent(&application);
    QCoreApplication::installTranslator(translator.release());
    return true;
}

} // namespace

void InstallTranslations(QCoreApplication& Application, const QLocale& Locale)
{
    // Qt's own catalogues come with the system's Qt (Debian: qt6-translations-l10n); ours are
    // built into the program.
    InstallOne(Application, Locale, QStringLiteral("qt"),
               QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    // A language of ours has its own plural forms; any other reads English, whose "%n file(s)"
    // texts need English's.
    if (!InstallOne(Application, Locale, QStringLiteral("orvanta"), QStringLiteral(":/i18n")))
        InstallOne(Application, QLocale(QLocale::English), QStringLiteral("orvanta"),
                   QStringLiteral(":/i18n"));
}
