// Decoding of server names for display; see NameText.h.
#include "NameText.h"

#include <QUtf8StringView>

QString NameToDisplay(std::string_view name)
{
    const QByteArrayView bytes(name.data(), static_cast<qsizetype>(name.size()));
    if (QUtf8StringView(bytes.data(), bytes.size()).isValidUtf8()) return QString::fromUtf8(bytes);
    return QString::fromLatin1(bytes);
}

std::string NameToUtf8(std::string_view name) { return NameToDisplay(name).toStdString(); }
