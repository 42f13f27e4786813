// What a server sent (names, paths, replies), made fit for the window: decoded as
// NameToDisplay decodes it, and every control character replaced as DisplayText does, so
// that no escape sequence, bell or line break from a server reaches a label or a tooltip.
#pragma once

#include "NameText.h"

#include <QString>

#include <string>
#include <string_view>

QString ShownText(std::string_view Raw);
// Text already decoded (an error message), with its control characters replaced.
QString ShownText(const QString& Text);
