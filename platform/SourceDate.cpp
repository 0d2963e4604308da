/*
 * Reads a build's time from the environment, keeping an unusable value distinct from an absent
 * one, and splits times into calendar fields.
 */
#include "platform/SourceDate.h"

#include <cstdlib>
#include <limits>

std::optional<int64_t> ParseSourceDate(const std::string& text) {
    if (text.empty())
        return std::nullopt;
    int64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        const int digit = c - '0';
        // Tested before multiplying, since signed overflow is undefined: at 922337203685477580 a
        // further digit 7 still fits, while 8 is refused.
        if (value > (std::numeric_limits<int64_t>::max() - digit) / 10)
            return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

CSourceDate ReadSourceDate() {
    CSourceDate date;
    if (const char* text = std::getenv("SOURCE_DATE_EPOCH")) {
        date.set = true;
        date.text = text;
        date.time = ParseSourceDate(date.text);
    }
    return date;
}

bool BuildTimeFields(std::time_t time, bool fromSourceDate, std::tm& fields) {
    fields = std::tm{};
    return fromSourceDate ? gmtime_r(&time, &fields) != nullptr : localtime_r(&time, &fields) != nullptr;
}
