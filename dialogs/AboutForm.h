// The one About box the program makes at start and keeps for the whole run.
#pragma once

#include "KeldorAboutBox.h"

// The program's About box as it is shown; it adds nothing.
class TAboutBoxKeldor1 : public TAboutBoxKeldor {
    Q_OBJECT
public:
    using TAboutBoxKeldor::TAboutBoxKeldor;
};
