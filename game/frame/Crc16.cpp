/*
 * Computes a CRC-16 with one table step per input byte, using two byte tables derived from the
 * bitwise form.
 */
#include "game/frame/Crc16.h"

namespace game {
namespace {

constexpr std::uint16_t ReflectedCrcOf(std::uint8_t value) {
    std::uint16_t crc = value;
    for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? static_cast<std::uint16_t>((crc >> 1) ^ 0xA001) : static_cast<std::uint16_t>(crc >> 1);
    return crc;
}

constexpr std::array<std::uint8_t, 256> MakeTable(bool highTable) {
    std::array<std::uint8_t, 256> t{};
    for (int i = 0; i < 256; ++i) {
        std::uint16_t crc = ReflectedCrcOf(static_cast<std::uint8_t>(i));
        // For i = 1 the CRC is 0xC0C1, so the Hi table gets 0xC1 and the Lo table 0xC0.
        t[static_cast<size_t>(i)] = static_cast<std::uint8_t>(highTable ? (crc & 0xFF) : (crc >> 8));
    }
    return t;
}

}  // namespace

const std::array<std::uint8_t, 256> Crc16::_auchCRCHi = MakeTable(true);
const std::array<std::uint8_t, 256> Crc16::_auchCRCLo = MakeTable(false);

std::uint16_t Crc16::CalculateCrc16(std::span<const std::uint8_t> buffer) {
    std::uint8_t hi = 0xFF, lo = 0xFF;
    for (std::uint8_t b : buffer) {
        std::uint8_t i = hi ^ b;
        // hi carries the low byte of the reflected CRC, hence the swapped result. It reads the old
        // lo, so it has to be updated first.
        hi = lo ^ _auchCRCHi[i];
        lo = _auchCRCLo[i];
    }
    return static_cast<std::uint16_t>(hi << 8 | lo);
}

}  // namespace game
