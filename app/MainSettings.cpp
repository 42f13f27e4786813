// The main window's settings variables; see MainSettings.h.
#include "MainSettings.h"

// Members would go in reverse; each reset saves one value, in the order they were made.
TMainSettings::~TMainSettings()
{
    for (std::unique_ptr<TRegistryVariable>& Variable : Made)
        Variable.reset();
}
