#include "preset_command.h"

#include <cstdio>
#include <cstring>

#include "info.h"
#include "options.h"
#include "platform/host_services.h"

namespace sprinz::tool {

namespace {

bool readWholeFile(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& error) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) {
        error = "cannot read " + path;
        return false;
    }
    bytes.clear();
    std::uint8_t block[65536];
    std::size_t got = 0;
    // One byte past the limit is enough to know the file is too large.
    while (bytes.size() <= kMaxPresetFileBytes && (got = std::fread(block, 1, sizeof block, f)) > 0)
        bytes.insert(bytes.end(), block, block + got);
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) error = "cannot read " + path;
    return !failed;
}

PresetTarget targetOf(EffectHost& host) {
    const vst::AEffect& e = host.effect();
    return PresetTarget{e.uniqueID, e.numParams, e.numPrograms};
}

void setProgramName(EffectHost& host, const std::string& name) {
    // Hosts hand over at most the interface's 24 characters.
    std::string text = name.substr(0, vst::kMaxProgNameLen);
    host.dispatch(vst::effSetProgramName, 0, 0, text.data());
}

void setValues(vst::AEffect& e, const std::vector<float>& values) {
    for (std::size_t i = 0; i < values.size(); ++i) e.setParameter(&e, static_cast<vst::Int32>(i), values[i]);
}

bool setChunk(EffectHost& host, const std::vector<std::uint8_t>& chunk, bool isPreset,
              const std::string& path, std::string& error) {
    // The effect gets a copy it may scribble on; never a null pointer.
    std::vector<std::uint8_t> copy(chunk);
    if (copy.empty()) copy.reserve(1);
    if (host.dispatch(vst::effSetChunk, isPreset ? 1 : 0, static_cast<vst::IntPtr>(chunk.size()),
                      copy.data()) == 0) {
        error = path + ": the effect refused the " + std::string(isPreset ? "program" : "bank") + " chunk (" +
                std::to_string(chunk.size()) + " bytes)";
        return false;
    }
    return true;
}

PresetProgram currentProgram(EffectHost& host) {
    vst::AEffect& e = host.effect();
    PresetProgram program;
    program.name = host.text(vst::effGetProgramName);
    for (vst::Int32 i = 0; i < e.numParams; ++i) program.parameters.push_back(e.getParameter(&e, i));
    return program;
}

bool hasExtension(const std::string& path, const char* extension) {
    const std::size_t n = std::strlen(extension);
    if (path.size() < n) return false;
    for (std::size_t i = 0; i < n; ++i) {
        char c = path[path.size() - n + i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != extension[i]) return false;
    }
    return true;
}

// The program and the parameter names are looked up before anything
// changes; then the program is selected and the texts typed in.
bool selectAndSet(EffectHost& host, const PresetOptions& options, std::string& error) {
    int program = -1;
    if (options.program) {
        program = host.findProgram(*options.program, error);
        if (program < 0) return false;
    }
    std::vector<int> parameters;
    for (const ParameterText& set : options.sets) {
        const int index = host.findParameter(set.name);
        if (index < 0) {
            error = "the effect has no parameter named '" + set.name + "'";
            return false;
        }
        parameters.push_back(index);
    }
    if (program >= 0) host.dispatch(vst::effSetProgram, 0, program);
    for (std::size_t i = 0; i < options.sets.size(); ++i) {
        std::string text = options.sets[i].text;  // the request takes a writable text
        if (host.dispatch(vst::effString2Parameter, parameters[i], 0, text.data()) == 0) {
            error = "the effect did not take '" + options.sets[i].text + "' for " + options.sets[i].name;
            return false;
        }
    }
    return true;
}

void line(std::string& out, const std::string& key, const std::string& value) {
    out += key + ' ' + value + '\n';
}

void describeProgram(EffectHost& host, vst::Int32 index, std::string& out) {
    line(out, "program", std::to_string(index) + " " + quoteText(host.text(vst::effGetProgramName)));
    for (vst::Int32 i = 0; i < host.effect().numParams; ++i)
        line(out, "parameter",
             std::to_string(i) + " name " + quoteText(host.text(vst::effGetParamName, i)) + " display " +
                 quoteText(host.text(vst::effGetParamDisplay, i)) + " label " +
                 quoteText(host.text(vst::effGetParamLabel, i)));
}

const char* kindDescription(PresetKind kind) {
    switch (kind) {
    case PresetKind::Program: return "FxCk program of parameter values";
    case PresetKind::ProgramChunk: return "FPCh program as a chunk";
    case PresetKind::Bank: return "FxBk bank of parameter-value programs";
    case PresetKind::BankChunk: return "FBCh bank as a chunk";
    }
    return "?";
}

}  // namespace

bool readPresetFor(EffectHost& host, const std::string& path, bool force, PresetFile& file,
                   std::string& error) {
    std::vector<std::uint8_t> bytes;
    if (!readWholeFile(path, bytes, error)) return false;
    PresetStatus status = parsePreset(bytes.data(), bytes.size(), file);
    if (status.ok()) status = checkPresetFits(file, targetOf(host), force);
    if (status.ok() && !isChunk(file.kind) && host.effect().setParameter == nullptr &&
        host.effect().numParams > 0)
        status = PresetStatus{PresetError::ParameterCount, "the effect takes no parameter values"};
    if (!status.ok()) error = path + ": " + status.text;
    return status.ok();
}

bool loadPreset(EffectHost& host, const PresetFile& file, const std::string& path, std::string& error) {
    vst::AEffect& e = host.effect();
    switch (file.kind) {
    case PresetKind::Program:
        setProgramName(host, file.programs.front().name);
        setValues(e, file.programs.front().parameters);
        return true;
    case PresetKind::ProgramChunk: return setChunk(host, file.chunk, true, path, error);
    case PresetKind::Bank:
        for (std::size_t p = 0; p < file.programs.size(); ++p) {
            host.dispatch(vst::effSetProgram, 0, static_cast<vst::IntPtr>(p));
            setProgramName(host, file.programs[p].name);
            setValues(e, file.programs[p].parameters);
        }
        host.dispatch(vst::effSetProgram, 0, file.formatVersion == 2 ? file.currentProgram : 0);
        return true;
    case PresetKind::BankChunk:
        if (!setChunk(host, file.chunk, false, path, error)) return false;
        if (file.formatVersion == 2) host.dispatch(vst::effSetProgram, 0, file.currentProgram);
        return true;
    }
    return false;
}

bool capturePreset(EffectHost& host, bool bank, PresetFile& file, std::string& error) {
    vst::AEffect& e = host.effect();
    PresetFile f;
    f.formatVersion = 1;
    f.uniqueId = e.uniqueID;
    f.effectVersion = e.version;
    // The chunk form when the effect announces chunks, or answers one all
    // the same: Sprinz does not announce them, and its chunk holds exact
    // doubles where a parameter list would round them to floats.
    void* data = nullptr;
    const vst::IntPtr size = host.dispatch(vst::effGetChunk, bank ? 0 : 1, 0, &data);
    const bool announced = (e.flags & vst::effFlagsProgramChunks) != 0;
    if (announced || (size > 0 && data != nullptr)) {
        if (size <= 0 || data == nullptr) {
            error = std::string("the effect announces program chunks but gives no ") +
                    (bank ? "bank" : "program") + " chunk";
            return false;
        }
        if (static_cast<std::uint64_t>(size) > kMaxPresetFileBytes - kBankHeaderBytes - 4) {
            error = "the effect's chunk of " + std::to_string(size) + " bytes is too large for a preset file";
            return false;
        }
        f.kind = bank ? PresetKind::BankChunk : PresetKind::ProgramChunk;
        f.count = bank ? e.numPrograms : e.numParams;
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        f.chunk.assign(bytes, bytes + size);
        if (!bank) f.programs.push_back(PresetProgram{host.text(vst::effGetProgramName), {}});
        file = std::move(f);
        return true;
    }
    if (e.numParams > 0 && e.getParameter == nullptr) {
        error = "the effect gives neither chunks nor parameter values";
        return false;
    }
    if (!bank) {
        f.kind = PresetKind::Program;
        f.programs.push_back(currentProgram(host));
        f.count = static_cast<std::int32_t>(f.programs.front().parameters.size());
    } else {
        f.kind = PresetKind::Bank;
        const vst::IntPtr current = host.dispatch(vst::effGetProgram);
        for (vst::Int32 p = 0; p < e.numPrograms; ++p) {
            host.dispatch(vst::effSetProgram, 0, p);
            f.programs.push_back(currentProgram(host));
        }
        host.dispatch(vst::effSetProgram, 0, current);
        f.count = static_cast<std::int32_t>(f.programs.size());
    }
    file = std::move(f);
    return true;
}

bool writePresetFile(const std::string& path, const PresetFile& file, std::string& error) {
    const std::vector<std::uint8_t> bytes = serialisePreset(file);
    const std::string temporary = path + ".sprinz-preset.tmp";
    std::FILE* f = std::fopen(temporary.c_str(), "wb");
    if (f == nullptr) {
        error = "cannot write " + path;
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    const bool closed = std::fclose(f) == 0;
    if (!written || !closed || !platform::replaceFile(temporary.c_str(), path.c_str())) {
        std::remove(temporary.c_str());
        error = "cannot write " + path;
        return false;
    }
    return true;
}

int runPresetSave(const PresetOptions& options, const BuiltInEffect& builtIn, std::string& error) {
    const bool bank = hasExtension(options.file, ".fxb");
    if (!bank && !hasExtension(options.file, ".fxp")) {
        error = "the preset file's name must end in .fxp (a program) or .fxb (a bank), not '" + options.file +
                "'";
        return kExitBadInput;
    }
    EffectHost host;
    if (!host.load(builtIn, options.plugin, std::nullopt, error)) return kExitBadInput;
    if (!selectAndSet(host, options, error)) return kExitBadInput;
    PresetFile file;
    if (!capturePreset(host, bank, file, error)) return kExitBadInput;
    host.close();
    return writePresetFile(options.file, file, error) ? kExitOk : kExitFailed;
}

int runPresetShow(const PresetOptions& options, const BuiltInEffect& builtIn, std::string& report,
                  std::string& error) {
    EffectHost host;
    if (!host.load(builtIn, options.plugin, std::nullopt, error)) return kExitBadInput;
    PresetFile file;
    if (!readPresetFor(host, options.file, options.force, file, error)) return kExitBadInput;
    if (!loadPreset(host, file, options.file, error)) return kExitBadInput;
    std::string out;
    line(out, "file", options.file);
    line(out, "kind", kindDescription(file.kind));
    line(out, "formatVersion", std::to_string(file.formatVersion));
    char hex[16];
    std::snprintf(hex, sizeof hex, " 0x%08x", static_cast<unsigned>(file.uniqueId));
    line(out, "uniqueID", quoteText(fourCharText(file.uniqueId)) + hex);
    line(out, "effectVersion", std::to_string(file.effectVersion));
    line(out, isBank(file.kind) ? "programs" : "parameters", std::to_string(file.count));
    if (isBank(file.kind) && file.formatVersion == 2)
        line(out, "currentProgram", std::to_string(file.currentProgram));
    if (!isBank(file.kind)) line(out, "name", quoteText(file.programs.front().name));
    if (isChunk(file.kind)) line(out, "chunkSize", std::to_string(file.chunk.size()));
    vst::AEffect& e = host.effect();
    if (!isBank(file.kind)) {
        describeProgram(host, static_cast<vst::Int32>(host.dispatch(vst::effGetProgram)), out);
    } else {
        // A parameter-value bank fills its own programs; a chunk sets them all.
        const vst::Int32 shown = file.kind == PresetKind::Bank ? file.count : e.numPrograms;
        for (vst::Int32 p = 0; p < shown; ++p) {
            host.dispatch(vst::effSetProgram, 0, p);
            describeProgram(host, p, out);
        }
    }
    host.close();
    report = out;
    return kExitOk;
}

}  // namespace sprinz::tool
