// The platform's choice of settings store: the JSON files under the user's configuration folder.
#include "JsonFileStore.h"

#include <QStandardPaths>

std::unique_ptr<TSettingsStore> OpenCurrentUserStore()
{
    return std::make_unique<TJsonFileStore>(
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
}
