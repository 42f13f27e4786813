// The JSON writers' shared pieces; see JsonText.h.
#include "JsonText.h"

#include "NameText.h"

#include <cstdio>

std::string JsonName(std::string_view Name)
{
    const std::string text = NameToUtf8(Name);
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

std::string JsonNumber(double Value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.0f", Value);
    return text;
}
