// The settings key path of the running program.
#include "SettingsKeyPath.h"

#include <QCoreApplication>

std::string ExecutableBaseName(std::string_view Path)
{
    const size_t lastSeparator = Path.find_last_of("\\/:");
    const std::string_view name =
        lastSeparator == std::string_view::npos ? Path : Path.substr(lastSeparator + 1);
    return std::string(name.substr(0, name.rfind('.')));
}

std::string SettingsKeyPath()
{
    // The file the process runs from, not argv[0], which whoever starts us may set freely.
    const QString executable = QCoreApplication::applicationFilePath();
    return "Software/Keldor/" + ExecutableBaseName(executable.toStdString());
}
