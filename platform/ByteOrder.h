// Byte order of binary file formats: Windows executables and their resources, most image
// formats and the archive form are little-endian; font tables and a few image formats are
// big-endian. T is the unsigned integer of the field's width; the caller makes sure that
// sizeof(T) bytes are there.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <vector>

template <std::unsigned_integral T> constexpr T ReadLE(const uint8_t* p) {
    uint64_t v = 0;
    for (size_t i = 0; i < sizeof(T); ++i)
        v |= uint64_t(p[i]) << (8 * i);
    return T(v);
}

template <std::unsigned_integral T> constexpr T ReadBE(const uint8_t* p) {
    uint64_t v = 0;
    for (size_t i = 0; i < sizeof(T); ++i)
        v = v << 8 | p[i];
    return T(v);
}

template <std::unsigned_integral T> constexpr void WriteLE(uint8_t* p, T v) {
    for (size_t i = 0; i < sizeof(T); ++i)
        p[i] = uint8_t(uint64_t(v) >> (8 * i));
}

template <std::unsigned_integral T> void AppendLE(std::vector<uint8_t>& out, T v) {
    uint8_t bytes[sizeof(T)];
    WriteLE(bytes, v);
    out.insert(out.end(), bytes, bytes + sizeof(T));
}
