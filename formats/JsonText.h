// The pieces every JSON writer of a tree shares: a name as a JSON string, a size as a number.
#pragma once

#include "SiteQuota.h"

#include <string>
#include <string_view>

// A listed name as a JSON string: UTF-8 as NameToUtf8 makes it, with quotes, backslashes and
// every control character (C0, DEL and C1) escaped, so that the JSON is safe to show on a
// terminal.
std::string JsonName(std::string_view Name);

// A size in bytes as a whole JSON number, without an exponent however large.
std::string JsonNumber(double Value);

// What a site said of the account's space as a JSON object: the figures its source gives
// ("used", "limit", "free"), then the "source".
std::string JsonQuota(const TSiteQuota& Quota);
