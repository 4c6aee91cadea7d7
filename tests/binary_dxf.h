// Test support: binary DXF written group by group, and a binary copy of a
// text drawing, for the tests, the benchmark drawings and the fuzz seeds.
// The copy takes the value types from the reader's own table; the tests'
// fixtures name each value's type themselves.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "dxf/group_binary.h"
#include "dxf/input.h"

namespace TrivexTest {

struct BinaryDxf {
    // One-byte codes with 255 before a two-byte one (R12 and earlier), or
    // two-byte codes throughout.
    bool r12 = false;
    std::string bytes = std::string(Trivex::BinarySentinel, Trivex::BinarySentinelSize);

    void Raw(std::uint64_t v, int n) {
        for (int i = 0; i < n; ++i) bytes += static_cast<char>(v >> (8 * i) & 0xFF);
    }
    void Code(int code) {
        if (!r12) return Raw(static_cast<std::uint16_t>(code), 2);
        if (code >= 0 && code < 255) return Raw(static_cast<std::uint64_t>(code), 1);
        Raw(255, 1);
        Raw(static_cast<std::uint16_t>(code), 2);
    }
    void String(int code, const std::string& value) {
        Code(code);
        bytes += value;
        bytes += '\0';
    }
    void Double(int code, double value) {
        Code(code);
        std::uint64_t b;
        std::memcpy(&b, &value, 8);
        Raw(b, 8);
    }
    void Int16(int code, std::int16_t value) { Code(code), Raw(static_cast<std::uint16_t>(value), 2); }
    void Int32(int code, std::int32_t value) { Code(code), Raw(static_cast<std::uint32_t>(value), 4); }
    void Int64(int code, std::int64_t value) { Code(code), Raw(static_cast<std::uint64_t>(value), 8); }
    void Bool(int code, unsigned value) { Code(code), Raw(value, 1); }
    void Chunk(int code, const std::string& data) {
        Code(code);
        Raw(data.size(), 1);
        bytes += data;
    }
    // The header that makes a reader take two-byte codes: $ACADVER AC1015.
    void Header(const char* version) {
        String(0, "SECTION");
        String(2, "HEADER");
        String(9, "$ACADVER");
        String(1, version);
        String(0, "ENDSEC");
    }

    // Appends one group given as text, its value converted by its code's
    // type; codes with no type are written as strings.
    void Group(int code, const std::string& value) {
        const char* v = value.c_str();
        switch (Trivex::BinaryValueType(code)) {
            case Trivex::BinaryDouble: return Double(code, std::strtod(v, nullptr));
            case Trivex::BinaryInt16: return Int16(code, static_cast<std::int16_t>(std::strtol(v, nullptr, 10)));
            case Trivex::BinaryInt32: return Int32(code, static_cast<std::int32_t>(std::strtol(v, nullptr, 10)));
            case Trivex::BinaryInt64: return Int64(code, std::strtoll(v, nullptr, 10));
            case Trivex::BinaryBool: return Bool(code, static_cast<unsigned>(std::strtoul(v, nullptr, 10)) & 0xFF);
            case Trivex::BinaryChunk: {
                std::string data;
                for (std::size_t i = 0; i + 1 < value.size(); i += 2)
                    data += static_cast<char>(std::strtoul(value.substr(i, 2).c_str(), nullptr, 16));
                return Chunk(code, data);
            }
            default: return String(code, value);
        }
    }
};

// A text drawing's groups, taken two lines at a time with CRs dropped and
// cut at a Ctrl-Z, appended in binary. The form follows the text's
// $ACADVER, as a CAD program writing the same drawing would choose it.
inline void AppendText(BinaryDxf& out, const std::string& text) {
    std::string clean;
    for (char c : text.substr(0, text.find('\x1A')))
        if (c != '\r') clean += c;
    std::size_t at = 0;
    while (at < clean.size()) {
        std::size_t lf = clean.find('\n', at);
        if (lf == std::string::npos) break;
        std::size_t end = clean.find('\n', lf + 1);
        if (end == std::string::npos) end = clean.size();
        out.Group(static_cast<int>(std::strtol(clean.c_str() + at, nullptr, 10)), clean.substr(lf + 1, end - lf - 1));
        at = end + 1;
    }
}

inline bool NewerThanR12(const std::string& text) {
    std::size_t at = text.find("$ACADVER");
    if (at == std::string::npos) return false;
    std::size_t v = text.find("AC", at + 8);
    return v != std::string::npos && text.compare(v, 6, "AC1009") > 0;
}

inline std::string BinaryCopy(const std::string& text) {
    BinaryDxf out;
    out.r12 = !NewerThanR12(text);
    AppendText(out, text);
    return out.bytes;
}

}  // namespace TrivexTest
