// The colour of each kind of file, shared by the treemap's tiles and the By type table's
// swatches, so that the table is the treemap's legend.
#pragma once

#include "FileType.h"

#include <QColor>

QColor FileTypeColour(TFileType Type);
