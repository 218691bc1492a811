#include "preset_file.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace sprinz::tool {

namespace {

constexpr std::int32_t code(const char (&c)[5]) {
    return static_cast<std::int32_t>((static_cast<std::uint32_t>(static_cast<unsigned char>(c[0])) << 24) |
                                     (static_cast<std::uint32_t>(static_cast<unsigned char>(c[1])) << 16) |
                                     (static_cast<std::uint32_t>(static_cast<unsigned char>(c[2])) << 8) |
                                     static_cast<std::uint32_t>(static_cast<unsigned char>(c[3])));
}

constexpr std::int32_t kProgramCode = code("FxCk");
constexpr std::int32_t kProgramChunkCode = code("FPCh");
constexpr std::int32_t kBankCode = code("FxBk");
constexpr std::int32_t kBankChunkCode = code("FBCh");
constexpr std::size_t kReservedBytes = 128;

PresetStatus failure(PresetError error, const std::string& text) { return PresetStatus{error, text}; }

std::string number(std::uint64_t n) { return std::to_string(n); }

// Reads big-endian fields off the front of a byte range, never past its end.
class FieldReader {
public:
    FieldReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    std::size_t left() const { return size_ - at_; }
    std::size_t at() const { return at_; }

    bool word(std::uint32_t& value) {
        if (left() < 4) return false;
        const std::uint8_t* p = data_ + at_;
        value = static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
                static_cast<std::uint32_t>(p[2]) << 8 | static_cast<std::uint32_t>(p[3]);
        at_ += 4;
        return true;
    }
    bool word(std::int32_t& value) {
        std::uint32_t u = 0;
        if (!word(u)) return false;
        value = static_cast<std::int32_t>(u);
        return true;
    }
    bool real(float& value) {
        std::uint32_t u = 0;
        if (!word(u)) return false;
        std::memcpy(&value, &u, sizeof value);
        return true;
    }
    bool name(std::string& text) {
        if (left() < kPresetNameBytes) return false;
        const char* p = reinterpret_cast<const char*>(data_ + at_);
        text.assign(p, strnlen(p, kPresetNameBytes));
        at_ += kPresetNameBytes;
        return true;
    }
    bool skip(std::size_t n) {
        if (left() < n) return false;
        at_ += n;
        return true;
    }
    bool bytes(std::size_t n, std::vector<std::uint8_t>& out) {
        if (left() < n) return false;
        out.assign(data_ + at_, data_ + at_ + n);
        at_ += n;
        return true;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

PresetStatus truncated(const char* where, std::size_t offset) {
    return failure(PresetError::Truncated,
                   std::string("truncated: the file ends in ") + where + " at byte " + number(offset));
}

PresetStatus readValues(FieldReader& in, std::int32_t count, const char* where, std::vector<float>& values) {
    if (static_cast<std::uint64_t>(count) > in.left() / 4)
        return failure(PresetError::Truncated, std::string("truncated: ") + where + " announces " +
                                                   number(static_cast<std::uint64_t>(count)) +
                                                   " parameter values, the file holds room for " +
                                                   number(in.left() / 4));
    values.resize(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) {
        in.real(values[static_cast<std::size_t>(i)]);
        if (!std::isfinite(values[static_cast<std::size_t>(i)]))
            return failure(PresetError::NotFinite, std::string(where) + ": parameter " + std::to_string(i) +
                                                       " is not a finite number");
    }
    return {};
}

PresetStatus readChunk(FieldReader& in, std::vector<std::uint8_t>& chunk) {
    std::int32_t size = 0;
    if (!in.word(size)) return truncated("the chunk size", in.at());
    if (size < 0)
        return failure(PresetError::BadCount, "the chunk size is negative (" + std::to_string(size) + ")");
    if (static_cast<std::uint64_t>(size) > in.left())
        return failure(PresetError::Truncated, "truncated: the chunk announces " + std::to_string(size) +
                                                   " bytes, the file holds " + number(in.left()));
    in.bytes(static_cast<std::size_t>(size), chunk);
    return {};
}

// A bank's program: a complete 'FxCk' record of its own.
PresetStatus readBankProgram(FieldReader& in, std::int32_t index, PresetProgram& program) {
    const std::string where = "program " + std::to_string(index) + " of the bank";
    const std::size_t start = in.at();
    std::int32_t magic = 0, byteSize = 0, kind = 0, version = 0, id = 0, effectVersion = 0, count = 0;
    if (!in.word(magic) || !in.word(byteSize) || !in.word(kind) || !in.word(version) || !in.word(id) ||
        !in.word(effectVersion) || !in.word(count) || !in.name(program.name))
        return truncated(where.c_str(), in.at());
    if (magic != kPresetMagic || kind != kProgramCode)
        return failure(PresetError::BadProgram,
                       where + " at byte " + number(start) + " is not an FxCk record");
    if (version != 1 && version != 2)
        return failure(
            PresetError::UnsupportedVersion,
            where + " has format version " + std::to_string(version) + "; versions 1 and 2 are read");
    if (count < 0)
        return failure(PresetError::BadCount,
                       where + " has a negative parameter count (" + std::to_string(count) + ")");
    if (const PresetStatus s = readValues(in, count, where.c_str(), program.parameters); !s.ok()) return s;
    const std::uint64_t recordBytes = kProgramHeaderBytes + 4 * static_cast<std::uint64_t>(count);
    if (byteSize != 0 && static_cast<std::uint64_t>(static_cast<std::uint32_t>(byteSize)) != recordBytes - 8)
        return failure(PresetError::SizeMismatch,
                       where + ": its size field says " + number(static_cast<std::uint32_t>(byteSize)) +
                           " bytes, its " + "record holds " + number(recordBytes - 8));
    return {};
}

void putWord(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v >> 24));
    out.push_back(static_cast<std::uint8_t>(v >> 16));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
    out.push_back(static_cast<std::uint8_t>(v));
}

void putWord(std::vector<std::uint8_t>& out, std::int32_t v) { putWord(out, static_cast<std::uint32_t>(v)); }

void putName(std::vector<std::uint8_t>& out, const std::string& name) {
    // Always terminated within the field, for readers that take it as a C string.
    const std::size_t n = std::min(strnlen(name.c_str(), name.size()), kPresetNameBytes - 1);
    out.insert(out.end(), name.begin(), name.begin() + static_cast<std::ptrdiff_t>(n));
    out.insert(out.end(), kPresetNameBytes - n, 0);
}

void putProgram(std::vector<std::uint8_t>& out, const PresetFile& file, const PresetProgram& program,
                std::int32_t kind) {
    const std::size_t start = out.size();
    putWord(out, kPresetMagic);
    putWord(out, 0u);  // filled in below
    putWord(out, kind);
    putWord(out, file.formatVersion);
    putWord(out, file.uniqueId);
    putWord(out, file.effectVersion);
    putWord(out, kind == kProgramCode ? static_cast<std::int32_t>(program.parameters.size()) : file.count);
    putName(out, program.name);
    if (kind == kProgramCode) {
        for (float v : program.parameters) {
            std::uint32_t u = 0;
            std::memcpy(&u, &v, sizeof u);
            putWord(out, u);
        }
    } else {
        putWord(out, static_cast<std::int32_t>(file.chunk.size()));
        out.insert(out.end(), file.chunk.begin(), file.chunk.end());
    }
    const auto byteSize = static_cast<std::uint32_t>(out.size() - start - 8);
    for (int i = 0; i < 4; ++i)
        out[start + 4 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(byteSize >> (24 - 8 * i));
}

}  // namespace

const char* presetErrorName(PresetError error) {
    switch (error) {
    case PresetError::None: return "none";
    case PresetError::Truncated: return "truncated";
    case PresetError::BadMagic: return "bad-magic";
    case PresetError::SizeMismatch: return "size-mismatch";
    case PresetError::UnknownKind: return "unknown-kind";
    case PresetError::UnsupportedVersion: return "unsupported-version";
    case PresetError::BadCount: return "bad-count";
    case PresetError::BadProgram: return "bad-program";
    case PresetError::NotFinite: return "not-finite";
    case PresetError::TooLarge: return "too-large";
    case PresetError::WrongEffect: return "wrong-effect";
    case PresetError::ParameterCount: return "parameter-count";
    case PresetError::TooManyPrograms: return "too-many-programs";
    case PresetError::CurrentProgram: return "current-program";
    case PresetError::ChunkRefused: return "chunk-refused";
    }
    return "unknown";
}

bool isBank(PresetKind kind) { return kind == PresetKind::Bank || kind == PresetKind::BankChunk; }

bool isChunk(PresetKind kind) { return kind == PresetKind::ProgramChunk || kind == PresetKind::BankChunk; }

const char* presetKindCode(PresetKind kind) {
    switch (kind) {
    case PresetKind::Program: return "FxCk";
    case PresetKind::ProgramChunk: return "FPCh";
    case PresetKind::Bank: return "FxBk";
    case PresetKind::BankChunk: return "FBCh";
    }
    return "?";
}

std::string fourCharText(std::int32_t value) {
    std::string text;
    for (int shift = 24; shift >= 0; shift -= 8) {
        const auto c = static_cast<char>((static_cast<std::uint32_t>(value) >> shift) & 0xFF);
        text += c >= 0x20 && c < 0x7F ? c : '?';
    }
    return text;
}

PresetStatus parsePreset(const std::uint8_t* data, std::size_t size, PresetFile& file) {
    if (size > kMaxPresetFileBytes)
        return failure(PresetError::TooLarge, "the file holds " + number(size) + " bytes, more than the " +
                                                  number(kMaxPresetFileBytes) + " a preset file may");
    FieldReader in(data, size);
    std::int32_t magic = 0;
    std::uint32_t byteSize = 0;
    if (!in.word(magic)) return truncated("the header", in.at());
    if (magic != kPresetMagic)
        return failure(PresetError::BadMagic,
                       "not a preset file: it starts with '" + fourCharText(magic) + "', not 'CcnK'");
    if (!in.word(byteSize)) return truncated("the header", in.at());
    // Some hosts write 0 here; any other value must be what follows.
    if (byteSize != 0 && byteSize > in.left())
        return failure(PresetError::Truncated, "truncated: the header announces " + number(byteSize) +
                                                   " bytes after it, the file holds " + number(in.left()));
    if (byteSize != 0 && byteSize < in.left())
        return failure(PresetError::SizeMismatch, "the header announces " + number(byteSize) +
                                                      " bytes after it, the file holds " + number(in.left()));

    PresetFile f;
    std::int32_t kind = 0;
    if (!in.word(kind)) return truncated("the header", in.at());
    if (kind == kProgramCode)
        f.kind = PresetKind::Program;
    else if (kind == kProgramChunkCode)
        f.kind = PresetKind::ProgramChunk;
    else if (kind == kBankCode)
        f.kind = PresetKind::Bank;
    else if (kind == kBankChunkCode)
        f.kind = PresetKind::BankChunk;
    else
        return failure(PresetError::UnknownKind,
                       "unknown kind '" + fourCharText(kind) + "'; FxCk, FPCh, FxBk and FBCh are read");
    if (!in.word(f.formatVersion) || !in.word(f.uniqueId) || !in.word(f.effectVersion) || !in.word(f.count))
        return truncated("the header", in.at());
    if (f.formatVersion != 1 && f.formatVersion != 2)
        return failure(PresetError::UnsupportedVersion, "format version " + std::to_string(f.formatVersion) +
                                                            " is not supported; versions 1 and 2 are read");
    if (f.count < 0)
        return failure(PresetError::BadCount, "the count is negative (" + std::to_string(f.count) + ")");

    if (!isBank(f.kind)) {
        PresetProgram program;
        if (!in.name(program.name)) return truncated("the program name", in.at());
        const PresetStatus s = f.kind == PresetKind::Program
                                   ? readValues(in, f.count, "the program", program.parameters)
                                   : readChunk(in, f.chunk);
        if (!s.ok()) return s;
        f.programs.push_back(std::move(program));
    } else {
        const std::size_t reserved = in.at();
        if (!in.skip(kReservedBytes)) return truncated("the bank header", in.at());
        if (f.formatVersion == 2) {
            FieldReader current(data + reserved, 4);
            current.word(f.currentProgram);
        }
        if (f.kind == PresetKind::Bank) {
            // Each program takes at least its header; a count beyond that cannot be there.
            if (static_cast<std::uint64_t>(f.count) > in.left() / kProgramHeaderBytes)
                return failure(PresetError::Truncated, "truncated: the bank announces " +
                                                           std::to_string(f.count) +
                                                           " programs, the file holds room for at most " +
                                                           number(in.left() / kProgramHeaderBytes));
            f.programs.resize(static_cast<std::size_t>(f.count));
            for (std::int32_t i = 0; i < f.count; ++i)
                if (const PresetStatus s = readBankProgram(in, i, f.programs[static_cast<std::size_t>(i)]);
                    !s.ok())
                    return s;
        } else if (const PresetStatus s = readChunk(in, f.chunk); !s.ok()) {
            return s;
        }
    }
    if (in.left() != 0)
        return failure(PresetError::SizeMismatch,
                       number(in.left()) + (in.left() == 1 ? " byte follows" : " bytes follow") +
                           " the end of the " + (isBank(f.kind) ? "bank" : "program"));
    file = std::move(f);
    return {};
}

std::vector<std::uint8_t> serialisePreset(const PresetFile& file) {
    std::vector<std::uint8_t> out;
    if (file.kind == PresetKind::Program || file.kind == PresetKind::ProgramChunk) {
        const PresetProgram none;
        const PresetProgram& program = file.programs.empty() ? none : file.programs.front();
        putProgram(out, file, program, file.kind == PresetKind::Program ? kProgramCode : kProgramChunkCode);
        return out;
    }
    putWord(out, kPresetMagic);
    putWord(out, 0u);
    putWord(out, file.kind == PresetKind::Bank ? kBankCode : kBankChunkCode);
    putWord(out, file.formatVersion);
    putWord(out, file.uniqueId);
    putWord(out, file.effectVersion);
    putWord(out,
            file.kind == PresetKind::Bank ? static_cast<std::int32_t>(file.programs.size()) : file.count);
    const std::size_t reserved = out.size();
    out.insert(out.end(), kReservedBytes, 0);
    if (file.formatVersion == 2) {
        const auto current = static_cast<std::uint32_t>(file.currentProgram);
        for (int i = 0; i < 4; ++i)
            out[reserved + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(current >> (24 - 8 * i));
    }
    if (file.kind == PresetKind::Bank) {
        for (const PresetProgram& program : file.programs) putProgram(out, file, program, kProgramCode);
    } else {
        putWord(out, static_cast<std::int32_t>(file.chunk.size()));
        out.insert(out.end(), file.chunk.begin(), file.chunk.end());
    }
    const auto byteSize = static_cast<std::uint32_t>(out.size() - 8);
    for (int i = 0; i < 4; ++i)
        out[4 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(byteSize >> (24 - 8 * i));
    return out;
}

PresetStatus checkPresetFits(const PresetFile& file, const PresetTarget& target, bool force) {
    if (file.uniqueId != target.uniqueId && !force)
        return failure(PresetError::WrongEffect,
                       "the file is for the effect '" + fourCharText(file.uniqueId) + "', not '" +
                           fourCharText(target.uniqueId) + "'; --force loads it anyway");
    if (isBank(file.kind) && file.count > target.programs)
        return failure(PresetError::TooManyPrograms, "the bank holds " + std::to_string(file.count) +
                                                         " programs, the effect has " +
                                                         std::to_string(target.programs));
    if (file.kind == PresetKind::Program && file.count != target.parameters)
        return failure(PresetError::ParameterCount, "the program holds " + std::to_string(file.count) +
                                                        " parameter values, the effect has " +
                                                        std::to_string(target.parameters) + " parameters");
    if (file.kind == PresetKind::Bank)
        for (std::size_t i = 0; i < file.programs.size(); ++i)
            if (file.programs[i].parameters.size() != static_cast<std::size_t>(target.parameters))
                return failure(PresetError::ParameterCount,
                               "program " + std::to_string(i) + " of the bank holds " +
                                   std::to_string(file.programs[i].parameters.size()) +
                                   " parameter values, the effect has " + std::to_string(target.parameters) +
                                   " parameters");
    if (isBank(file.kind) && file.formatVersion == 2 &&
        (file.currentProgram < 0 || file.currentProgram >= target.programs))
        return failure(PresetError::CurrentProgram,
                       "the bank's current program " + std::to_string(file.currentProgram) +
                           " is not one of the effect's " + std::to_string(target.programs) + " programs");
    return {};
}

}  // namespace sprinz::tool
