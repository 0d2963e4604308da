// The time that a build stamps into what it makes. Two builds of the same inputs make the same
// bytes only when that time is fixed from outside: the SOURCE_DATE_EPOCH environment variable
// (seconds since 1970-01-01 00:00 UTC) does so, as for other build tools.
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>

struct CSourceDate {
    bool set = false;            // the variable is there (even when its value is unusable)
    std::optional<int64_t> time; // its value, when it is a plain number of seconds
    std::string text;            // its text as found, for a message about an unusable one
};

CSourceDate ReadSourceDate();
// The value of TEXT as SOURCE_DATE_EPOCH takes it: decimal digits only, within 64 bits.
std::optional<int64_t> ParseSourceDate(const std::string& text);

// The calendar fields of a build's time: in UTC when the time came from SOURCE_DATE_EPOCH (the
// same on every machine), else in local time. False when the time cannot be converted.
bool BuildTimeFields(std::time_t time, bool fromSourceDate, std::tm& fields);
