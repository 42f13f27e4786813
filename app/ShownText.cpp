// The window's one way from a server's bytes to text on screen; see ShownText.h.
#include "ShownText.h"

#include "DisplayText.h"

QString ShownText(std::string_view Raw) { return QString::fromStdString(ShownUtf8(Raw)); }

QString ShownText(const QString& Text)
{
    return QString::fromStdString(DisplayText(Text.toStdString()));
}
