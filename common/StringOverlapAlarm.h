// GCC 12 at -O3 (the Release build) warns with -Wrestrict that std::string copies between
// overlapping buffers when a short literal is assigned to a string or put before one
// ("x" + text), and with -Wmaybe-uninitialized that a string member of a table of aggregates
// may be read uninitialized: known false positives of that version's inlined string code, gone
// in GCC 13. The functions that trip them are put between these two; other compilers see
// nothing.
#pragma once

#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ == 12
#define BEGIN_GCC12_STRING_OVERLAP_ALARM_OFF                                                       \
    _Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \"-Wrestrict\"")                \
        _Pragma("GCC diagnostic ignored \"-Wmaybe-uninitialized\"")
#define END_GCC12_STRING_OVERLAP_ALARM_OFF _Pragma("GCC diagnostic pop")
#else
#define BEGIN_GCC12_STRING_OVERLAP_ALARM_OFF
#define END_GCC12_STRING_OVERLAP_ALARM_OFF
#endif
