// Decoding of server names for display; see NameText.h.
#include "NameText.h"

#include "DisplayText.h"

#include <algorithm>

#include <QUtf8StringView>

// Decodes the bytes of a server name as a whole: a single invalid UTF-8 sequence makes the entire
// name Latin-1, where every byte value has a character.
QString NameToDisplay(std::string_view name)
{
    const QByteArrayView bytes(name.data(), static_cast<qsizetype>(name.size()));
    if (QUtf8StringView(bytes.data(), bytes.size()).isValidUtf8()) return QString::fromUtf8(bytes);
    return QString::fromLatin1(bytes);
}

std::string NameToUtf8(std::string_view name) { return NameToDisplay(name).toStdString(); }

void AppendShownUtf8(std::string& Into, std::string_view Raw)
{
    // Bytes from 0x80 up fail this test whether char is signed or not, so they get decoded.
    const bool printableAscii =
        std::all_of(Raw.begin(), Raw.end(), [](char c) { return c >= 0x20 && c < 0x7F; });
    if (printableAscii)
        Into.append(Raw);
    else
        Into += DisplayText(NameToUtf8(Raw));
}

std::string ShownUtf8(std::string_view Raw)
{
    std::string shown;
    AppendShownUtf8(shown, Raw);
    return shown;
}
