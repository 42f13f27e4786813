// The window's one way from a server's bytes to text on screen; see ShownText.h.
#include "ShownText.h"

#include "DisplayText.h"
#include "NameText.h"

#include <algorithm>

namespace {

bool IsPrintableAscii(std::string_view Raw)
{
    return std::all_of(Raw.begin(), Raw.end(), [](char c) { return c >= 0x20 && c < 0x7F; });
}

} // namespace

void AppendShownText(std::string& Into, std::string_view Raw)
{
    if (IsPrintableAscii(Raw))
        Into.append(Raw);
    else
        Into += DisplayText(NameToUtf8(Raw));
}

std::string ShownUtf8(std::string_view Raw)
{
    std::string shown;
    AppendShownText(shown, Raw);
    return shown;
}

QString ShownText(std::string_view Raw) { return QString::fromStdString(ShownUtf8(Raw)); }

QString ShownText(const QString& Text)
{
    return QString::fromStdString(DisplayText(Text.toStdString()));
}
