#pragma once
// Table-driven CRC-16 as on the Modbus serial line (reflected polynomial 0xA001, start 0xFFFF),
// returned with its two bytes swapped: "123456789" gives 0x374B, an empty buffer 0xFFFF.
#include <array>
#include <cstdint>
#include <span>

namespace game {

class Crc16 {
public:
    static std::uint16_t CalculateCrc16(std::span<const std::uint8_t> buffer);

    // The two lookup tables: the low and high bytes of the reflected CRC of each byte value.
    static const std::array<std::uint8_t, 256> _auchCRCHi;
    static const std::array<std::uint8_t, 256> _auchCRCLo;
};

}  // namespace game
