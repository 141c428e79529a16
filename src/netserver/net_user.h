#pragma once
// A registered client as the store keeps it: 522 bytes, kept byte for byte.
//   0   256  Name       length byte + up to 255 single-byte characters
//   256 256  Password   the same form
//   512 4    Commands   one byte per client command 1..4, non-zero: permitted
//   516 2    spare
//   518 2    Number     16-bit little-endian, read by nothing
//   520 1    EditEnable non-zero: the privileges reply carries "EditEnable"
//   521 1    spare
#include <QByteArray>
#include <array>
#include <cstdint>

class TNetUser {
public:
    static constexpr int kSize = 522;
    static constexpr int kMaxText = 255;

    std::array<std::uint8_t, kSize> bytes{};  // a new record is all zero

    QByteArray Name() const { return Text(0); }
    QByteArray Password() const { return Text(256); }
    // Cut to 255 bytes; the rest of the field becomes zero.
    void SetName(const QByteArray& name) { SetText(0, name); }
    void SetPassword(const QByteArray& password) { SetText(256, password); }

    bool Command(int n) const { return bytes[size_t(511 + n)] != 0; }  // n = 1..4
    void SetCommand(int n, bool permitted) { bytes[size_t(511 + n)] = permitted ? 1 : 0; }

    std::uint16_t Number() const { return std::uint16_t(bytes[518] | (bytes[519] << 8)); }
    void SetNumber(std::uint16_t number)
    {
        bytes[518] = std::uint8_t(number & 0xFF);
        bytes[519] = std::uint8_t(number >> 8);
    }
    bool EditEnable() const { return bytes[520] != 0; }

private:
    QByteArray Text(int offset) const
    {
        return QByteArray(reinterpret_cast<const char*>(&bytes[size_t(offset) + 1]), bytes[size_t(offset)]);
    }
    void SetText(int offset, const QByteArray& text);
};
