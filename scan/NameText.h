// File names travel as the bytes the server sent; these turn them into text for people.
#pragma once

#include <QString>
#include <string>
#include <string_view>

// UTF-8 when the bytes are valid UTF-8, else Latin-1.
QString NameToDisplay(std::string_view name);
std::string NameToUtf8(std::string_view name);
