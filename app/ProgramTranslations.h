// The program in the user's language: its own translation and Qt's (the standard buttons and
// dialogs), chosen by the system's language settings.
#pragma once

class QCoreApplication;
class QLocale;

// Installs the translations of Locale's languages into Application, which owns them; a
// language without a translation leaves the texts as they are written, in English's plural
// forms.
void InstallTranslations(QCoreApplication& Application, const QLocale& Locale);
