// The values the Options menu offers as radio items, each with its caption: the window builds
// its menus from these tables and maps a clicked item back to its value by position.
#pragma once

#include "ConnectionLimits.h"
#include "FolderSummary.h"

#include <QtGlobal>

#include <algorithm>
#include <cstdint>

struct TOptionChoice {
    const char* Caption;
    int32_t Value;
};

// Captions are translated where the menu is built, in the window's context.
inline constexpr TOptionChoice kUnitChoices[] = {
    {QT_TRANSLATE_NOOP("TFormMain", "Bytes"), kUnitBytes},
    {QT_TRANSLATE_NOOP("TFormMain", "KB"), kUnitKB},
    {QT_TRANSLATE_NOOP("TFormMain", "MB"), kUnitMB},
    {QT_TRANSLATE_NOOP("TFormMain", "File count"), kUnitFileCount},
    {QT_TRANSLATE_NOOP("TFormMain", "Growth"), kUnitGrowth}};

// Bytes; the first item also stands for any size the menu does not offer.
inline constexpr TOptionChoice kClusterSizeChoices[] = {
    {"&0", 0},       {"&1024", 1024},   {"&2048", 2048},  {"&4096", 4096},
    {"&8192", 8192}, {"1638&4", 16384}, {"&32768", 32768}};

// Automatic: as many as help, up to the limit, as the server allows.
inline constexpr TOptionChoice kConnectionChoices[] = {
    {QT_TRANSLATE_NOOP("TFormMain", "&Automatic"), kAutomaticConnections},
    {"&1", 1},
    {"&2", 2},
    {"&4", 4},
    {"&8", 8}};

// The default must be one of the items, and no item may ask for more than a scan allows.
static_assert(std::ranges::any_of(kConnectionChoices, [](TOptionChoice c) {
    return c.Value == kAutomaticConnections;
}));
static_assert(std::ranges::all_of(kConnectionChoices,
                                  [](TOptionChoice c) { return c.Value <= kMaxConnections; }));

// The chart beside the list: the pie of the folder's entries, or several levels at once.
inline constexpr int kChartPie = 0;
inline constexpr int kChartRings = 1;
inline constexpr int kChartTreemap = 2;
inline constexpr TOptionChoice kChartViewChoices[] = {
    {QT_TRANSLATE_NOOP("TFormMain", "&Pie"), kChartPie},
    {QT_TRANSLATE_NOOP("TFormMain", "R&ings"), kChartRings},
    {QT_TRANSLATE_NOOP("TFormMain", "&Treemap"), kChartTreemap}};
