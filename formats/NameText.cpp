// Decoding of server names for display; see NameText.h.
#include "NameText.h"

#include "DisplayText.h"

#include <algorithm>

#include <QCollator>
#include <QUtf8StringView>

// Decodes raw name bytes for showing and for sorting. NameToDisplay chooses between UTF-8 and
// Latin-1 for the name as a whole, and the other functions decode through it, except that
// AppendShownUtf8 copies printable ASCII unchanged.
QString NameToDisplay(std::string_view name)
{
    const QByteArrayView bytes(name.data(), static_cast<qsizetype>(name.size()));
    if (QUtf8StringView(bytes.data(), bytes.size()).isValidUtf8()) return QString::fromUtf8(bytes);
    return QString::fromLatin1(bytes);
}

std::string NameToUtf8(std::string_view name) { return NameToDisplay(name).toStdString(); }

void AppendShownUtf8(std::string& Into, std::string_view Raw)
{
    // A byte of 0x80 or more fails one of the two tests whether char is signed or not, and so gets
    // decoded.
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

void SortNamesForPeople(const std::vector<std::string_view>& Names, std::vector<size_t>& Order)
{
    // One collator per thread: the listings of a scan are sorted on its workers.
    thread_local const QCollator collator = [] {
        QCollator c;
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    // Decoded once for each name, as the sort may compare a name many times.
    std::vector<QString> keys;
    keys.reserve(Names.size());
    for (const std::string_view name : Names)
        keys.push_back(NameToDisplay(name));
    // Order must come in holding indexes into Names; those whose names compare equal keep the
    // order they had.
    std::stable_sort(Order.begin(), Order.end(),
                     [&](size_t a, size_t b) { return collator.compare(keys[a], keys[b]) < 0; });
}
