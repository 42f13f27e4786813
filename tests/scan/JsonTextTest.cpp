// SPDX-License-Identifier: GPL-3.0-or-later
// A name in the JSON output: every byte a terminal acts on is escaped, all else stays as it is,
// and the string reads back as the name.
#include "JsonText.h"
#include "NameText.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

TEST(JsonText, EscapesWhatATerminalActsOn)
{
    const struct {
        const char* name;
        std::string raw;
        const char* json;
    } cases[] = {
        {"plain", "a b.txt", R"("a b.txt")"},
        {"quote and backslash", R"(say "hi"\now)", R"("say \"hi\"\\now")"},
        {"C0 controls", std::string("\x00\x01\x1b[2J\x1f", 7), R"("\u0000\u0001\u001b[2J\u001f")"},
        {"DEL",
         "a\x7f"
         "b",
         R"("a\u007fb")"},
        {"C1 controls in UTF-8",
         "\xc2\x80|\xc2\x9b"
         "2J|\xc2\x9f",
         R"("\u0080|\u009b2J|\u009f")"},
        // Latin-1 bytes are read as the same code points, so 0x9b is U+009B too.
        {"C1 control in Latin-1", "caf\xe9\x9b", "\"caf\xc3\xa9\\u009b\""},
        {"printable beyond ASCII", "\xc2\xa0\xc3\xbc\xe2\x82\xac",
         "\"\xc2\xa0\xc3\xbc\xe2\x82\xac\""},
        {"a lead byte at the end", "\xc2", "\"\xc3\x82\""},
    };
    for (const auto& c : cases) {
        const std::string json = JsonName(c.raw);
        EXPECT_EQ(json, c.json) << c.name;
        const QJsonArray read = QJsonDocument::fromJson(("[" + json + "]").c_str()).array();
        EXPECT_EQ(read.at(0).toString().toStdString(), NameToUtf8(c.raw)) << c.name;
    }
}

} // namespace
