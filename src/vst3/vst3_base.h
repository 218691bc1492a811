// Our own declarations of the VST 3 binary contract, the part every
// interface shares: result codes, 16-byte interface ids, UTF-16 strings and
// FUnknown. Written from the published facts of the format: a COM-like ABI
// in which an interface pointer points at a vtable pointer, the methods
// come in declaration order after queryInterface/addRef/release, and on
// Windows the methods are __stdcall and the ids are stored as COM GUIDs.
// tests/vst3/declarations_test.cpp holds them against an independent copy.
#pragma once

#include <cstdint>
#include <cstring>

#if defined(_WIN32)
#define SPRINZ_VST3_CALL __stdcall
#define SPRINZ_VST3_COM 1
#else
#define SPRINZ_VST3_CALL
#define SPRINZ_VST3_COM 0
#endif

namespace sprinz::vst3 {

using tresult = std::int32_t;
using TBool = std::uint8_t;
using ParamID = std::uint32_t;
using ParamValue = double;
using TChar = char16_t;
using String128 = TChar[128];
using SpeakerArrangement = std::uint64_t;
using Tuid = char[16];

// The codes differ between Windows (where they are HRESULTs) and the rest.
#if SPRINZ_VST3_COM
constexpr tresult kNoInterface = static_cast<tresult>(0x80004002u);
constexpr tresult kResultOk = 0;
constexpr tresult kResultTrue = 0;
constexpr tresult kResultFalse = 1;
constexpr tresult kInvalidArgument = static_cast<tresult>(0x80070057u);
constexpr tresult kNotImplemented = static_cast<tresult>(0x80004001u);
constexpr tresult kInternalError = static_cast<tresult>(0x80004005u);
constexpr tresult kNotInitialized = static_cast<tresult>(0x8000FFFFu);
constexpr tresult kOutOfMemory = static_cast<tresult>(0x8007000Eu);
#else
constexpr tresult kNoInterface = -1;
constexpr tresult kResultOk = 0;
constexpr tresult kResultTrue = 0;
constexpr tresult kResultFalse = 1;
constexpr tresult kInvalidArgument = 2;
constexpr tresult kNotImplemented = 3;
constexpr tresult kInternalError = 4;
constexpr tresult kNotInitialized = 5;
constexpr tresult kOutOfMemory = 6;
#endif

// An interface or class id as the four 32-bit words it is written in. On
// Windows the first eight bytes are laid out as a GUID's Data1..Data3
// (little-endian), elsewhere every word is big-endian.
struct Uid {
    char bytes[16];

    static constexpr Uid of(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        Uid u{};
        const std::uint32_t words[4] = {a, b, c, d};
        for (int w = 0; w < 4; ++w)
            for (int k = 0; k < 4; ++k) u.bytes[w * 4 + k] = static_cast<char>((words[w] >> (24 - 8 * k)) & 0xFF);
#if SPRINZ_VST3_COM
        const auto byte = [](std::uint32_t x, int shift) { return static_cast<char>((x >> shift) & 0xFF); };
        u.bytes[0] = byte(a, 0);
        u.bytes[1] = byte(a, 8);
        u.bytes[2] = byte(a, 16);
        u.bytes[3] = byte(a, 24);
        u.bytes[4] = byte(b, 16);
        u.bytes[5] = byte(b, 24);
        u.bytes[6] = byte(b, 0);
        u.bytes[7] = byte(b, 8);
#endif
        return u;
    }
    bool matches(const char* other) const { return other != nullptr && std::memcmp(bytes, other, 16) == 0; }
};

class FUnknown {
public:
    static constexpr Uid iid = Uid::of(0x00000000, 0x00000000, 0xC0000000, 0x00000046);
    virtual tresult SPRINZ_VST3_CALL queryInterface(const Tuid iid, void** object) = 0;
    virtual std::uint32_t SPRINZ_VST3_CALL addRef() = 0;
    virtual std::uint32_t SPRINZ_VST3_CALL release() = 0;
};

}  // namespace sprinz::vst3
