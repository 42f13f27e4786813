// File names travel as the bytes the server sent; these turn them into text for people.
#pragma once

#include <QString>
#include <string>
#include <string_view>
#include <vector>

// UTF-8 when the bytes are valid UTF-8, else Latin-1.
QString NameToDisplay(std::string_view name);
std::string NameToUtf8(std::string_view name);

// What a server sent (a name, a path, a reply) as UTF-8 fit to show on a terminal or in the
// window: decoded as NameToUtf8 decodes it, every control character replaced as DisplayText
// does. Appended to Into; a text of printable ASCII, the usual case, goes in as it is.
void AppendShownUtf8(std::string& Into, std::string_view Raw);
std::string ShownUtf8(std::string_view Raw);

// Names in the order of the user's locale, case ignored (QCollator), decoded as NameToDisplay
// decodes them: the order the programs give the scan (SetNameOrder).
void SortNamesForPeople(const std::vector<std::string_view>& Names, std::vector<size_t>& Order);
