// What a server sent (names, paths, replies), made fit for the window: decoded as
// NameToDisplay decodes it, and every control character replaced as DisplayText does, so
// that no escape sequence, bell or line break from a server reaches a label or a tooltip.
#pragma once

#include <QString>

#include <string>
#include <string_view>

// Appends the decoded and cleaned Raw to Into as UTF-8; a name of printable ASCII, the usual
// case, goes in as it is, without a conversion.
void AppendShownText(std::string& Into, std::string_view Raw);
std::string ShownUtf8(std::string_view Raw);
QString ShownText(std::string_view Raw);
// Text already decoded (an error message), with its control characters replaced.
QString ShownText(const QString& Text);
