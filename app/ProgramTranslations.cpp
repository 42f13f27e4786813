// Loading the program's translations; see ProgramTranslations.h.
#include "ProgramTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <memory>

namespace {

void InstallOne(QCoreApplication& application, const QLocale& locale, const QString& name,
                const QString& folder)
{
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(locale, name, QStringLiteral("_"), folder)) return;
    translator->setParent(&application);
    QCoreApplication::installTranslator(translator.release());
}

} // namespace

void InstallTranslations(QCoreApplication& Application, const QLocale& Locale)
{
    // Qt's own catalogues come with the system's Qt (Debian: qt6-translations-l10n); ours are
    // built into the program.
    InstallOne(Application, Locale, QStringLiteral("qt"),
               QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    InstallOne(Application, Locale, QStringLiteral("orvanta"), QStringLiteral(":/i18n"));
}
