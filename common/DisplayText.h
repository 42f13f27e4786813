// Texts that came from a server, made safe to show: on a terminal, a control character in a
// folder name or a reply could clear the screen, set the title or ring the bell.
#pragma once

#include <string>
#include <string_view>

// Text with every control character replaced by "?": bytes below 0x20 and DEL, and the C1
// controls (U+0080 to U+009F in UTF-8, or bytes 0x80 to 0x9F in a text that is not UTF-8).
std::string DisplayText(std::string_view text);
