/*
 * Reads and writes integers low byte first, whatever the machine's byte order or the pointer's
 * alignment.
 */
#pragma once

#include <cstdint>

namespace miragedots {

inline uint16_t ReadU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
inline uint32_t ReadU32(const uint8_t* p)
{
    // Widened before shifting: a byte of 0x80 moved up 24 bits would overflow int.
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}
inline void WriteU16(uint8_t* p, uint32_t v)
{
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
inline void WriteU32(uint8_t* p, uint32_t v)
{
    // WriteU16 drops all but the low 16 bits, so v needs no mask.
    WriteU16(p, v);
    WriteU16(p + 2, v >> 16);
}

}  // namespace miragedots
