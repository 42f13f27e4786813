// The JSON writers' shared pieces; see JsonText.h.
#include "JsonText.h"

#include "NameText.h"

#include <cstdio>

namespace {

// Turns names, sizes and quota figures into pieces of JSON text. JsonName has the name decoded to
// UTF-8 and then walks it byte by byte, sending control characters through AppendEscaped;
// JsonQuota uses it for the source. Each function returns a finished string and keeps nothing
// between calls.
void AppendEscaped(std::string& out, unsigned codePoint)
{
    char escaped[8];
    std::snprintf(escaped, sizeof escaped, "\\u%04x", codePoint);
    out += escaped;
}

} // namespace

std::string JsonName(std::string_view Name)
{
    const std::string text = NameToUtf8(Name);
    std::string out = "\"";
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const unsigned char next =
            i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c == 0x7F) {
            AppendEscaped(out, c);
        } else if (c == 0xC2 && next >= 0x80 && next <= 0x9F) {
            // U+0080 to U+009F, two bytes in UTF-8: a terminal takes U+009B as the start of
            // an escape sequence, as it takes ESC [.
            AppendEscaped(out, next);
            ++i;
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

std::string JsonQuota(const TSiteQuota& Quota)
{
    std::string json = "{";
    // A figure that is not set leaves its key out. Each one written ends with a comma, which is
    // valid because "source" follows: a lone Used of 5 gives {"used": 5, "source": ...}.
    for (const auto& [key, value] :
         {std::pair{"used", Quota.Used}, std::pair{"limit", Quota.Limit},
          std::pair{"free", Quota.Free}, std::pair{"inodes_used", Quota.InodesUsed},
          std::pair{"inodes_limit", Quota.InodesLimit}})
        if (value)
            json.append("\"")
                .append(key)
                .append("\": ")
                .append(std::to_string(*value))
                .append(", ");
    return json.append("\"source\": ").append(JsonName(Quota.Source)).append("}");
}
