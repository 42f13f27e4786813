// Where the running program keeps its settings: "Software/Keldor/" and the base name of its
// executable, so that a renamed copy starts afresh under a key of its own.
#pragma once

#include <string>
#include <string_view>

// The file name of Path without its extension. The name starts after the last "\", "/" or
// ":"; the extension is everything from the last "." after that point, if there is one.
std::string ExecutableBaseName(std::string_view Path);

// "Software/Keldor/" + the base name of the running executable. Needs a QCoreApplication.
std::string SettingsKeyPath();
