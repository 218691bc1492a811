// VST 2 preset files: a program (.fxp) or a bank (.fxb), each either as a
// list of parameter values or as the effect's own opaque chunk. Reading is
// a pure function over the file's bytes; nothing here talks to an effect.
//
// Layout, every integer and float big-endian:
//   'CcnK', byte size (file length - 8; 0 is read as "not given"), kind,
//   format version (1 or 2), unique id, effect version, count
//   program ('FxCk', 'FPCh'): count = parameters; 28-byte name, NUL-padded;
//     then count floats, or a 32-bit chunk size and the chunk
//   bank ('FxBk', 'FBCh'): count = programs; 128 reserved bytes (version 2:
//     the first four hold the current program); then count complete 'FxCk'
//     records, each with its own 'CcnK' header, or a chunk size and the chunk
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace sprinz::tool {

enum class PresetKind { Program, ProgramChunk, Bank, BankChunk };  // FxCk, FPCh, FxBk, FBCh

// Every way a file can fail, read alone or against an effect.
enum class PresetError {
    None,
    Truncated,     // ends inside a field, a record or a chunk
    BadMagic,      // does not start with 'CcnK'
    SizeMismatch,  // a size field disagrees with the bytes there are
    UnknownKind,
    UnsupportedVersion,  // a format version other than 1 and 2
    BadCount,            // a negative count or chunk size
    BadProgram,          // a bank's program that is not an 'FxCk' record
    NotFinite,           // a parameter value that is NaN or infinite
    TooLarge,            // more than a preset file may hold
    WrongEffect,         // the unique id is another effect's
    ParameterCount,      // a program's count differs from the effect's parameters
    TooManyPrograms,     // a bank with more programs than the effect has
    CurrentProgram,      // a version 2 bank's current program the effect does not have
    ChunkRefused,        // the effect did not take the chunk
};

// The error's name, for tools and tests ("truncated", "wrong-effect", ...).
const char* presetErrorName(PresetError error);

struct PresetStatus {
    PresetError code = PresetError::None;
    std::string text;  // one short line, empty when code is None
    bool ok() const { return code == PresetError::None; }
};

struct PresetProgram {
    std::string name;               // at most 28 characters
    std::vector<float> parameters;  // empty for a chunk program
};

struct PresetFile {
    PresetKind kind = PresetKind::Program;
    std::int32_t formatVersion = 1;
    std::int32_t uniqueId = 0;
    std::int32_t effectVersion = 0;
    std::int32_t count = 0;               // parameters of a program, programs of a bank
    std::int32_t currentProgram = -1;     // a version 2 bank's; -1 when the file has none
    std::vector<PresetProgram> programs;  // one for a program file, `count` for 'FxBk', none for 'FBCh'
    std::vector<std::uint8_t> chunk;      // 'FPCh' and 'FBCh'
};

constexpr std::int32_t kPresetMagic = 0x43636e4b;  // 'CcnK'
constexpr std::size_t kPresetNameBytes = 28;
constexpr std::size_t kProgramHeaderBytes = 56;  // up to the parameters or the chunk size
constexpr std::size_t kBankHeaderBytes = 156;    // up to the programs or the chunk size
// Far beyond any bank of parameter values; a chunk this large is not a preset.
constexpr std::size_t kMaxPresetFileBytes = std::size_t{256} << 20;

bool isBank(PresetKind kind);
bool isChunk(PresetKind kind);
// 'FxCk', 'FPCh', 'FxBk' or 'FBCh'.
const char* presetKindCode(PresetKind kind);

// Reads a whole file's bytes; `file` is filled only when the answer is ok.
PresetStatus parsePreset(const std::uint8_t* data, std::size_t size, PresetFile& file);

// The bytes of `file` as it stands: its kind, version and count fields, the
// byte size filled in; a version 2 bank carries its current program.
std::vector<std::uint8_t> serialisePreset(const PresetFile& file);

// What a file is checked against before anything is loaded.
struct PresetTarget {
    std::int32_t uniqueId = 0;
    std::int32_t parameters = 0;
    std::int32_t programs = 0;
};

// Whether `file` can load into such an effect whole; `force` lets a file
// with another unique id through.
PresetStatus checkPresetFits(const PresetFile& file, const PresetTarget& target, bool force);

// A four-character code as its characters, '?' for those not printable.
std::string fourCharText(std::int32_t code);

}  // namespace sprinz::tool
