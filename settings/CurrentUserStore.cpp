// The platform's choice of settings store: the JSON files under the user's configuration folder.
#include "JsonFileStore.h"

#include <QStandardPaths>

QString CurrentUserRoot()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

std::unique_ptr<TSettingsStore> OpenCurrentUserStore()
{
    return std::make_unique<TJsonFileStore>(CurrentUserRoot());
}
