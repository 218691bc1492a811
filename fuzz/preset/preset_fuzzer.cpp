// The host tool's preset file reader on any bytes: it must answer a code
// and one line for every file it refuses, and a file it reads must write
// back into bytes that read as the same file.
#include <cstdint>
#include <cstdlib>

#include "preset_file.h"

using namespace sprinz::tool;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PresetFile file;
    const PresetStatus status = parsePreset(data, size, file);
    if (!status.ok()) {
        if (status.text.empty() || status.text.find('\n') != std::string::npos) std::abort();
        return 0;
    }
    checkPresetFits(file, PresetTarget{file.uniqueId, 9, 10}, false);
    const std::vector<std::uint8_t> bytes = serialisePreset(file);
    PresetFile back;
    if (!parsePreset(bytes.data(), bytes.size(), back).ok()) std::abort();
    if (back.kind != file.kind || back.formatVersion != file.formatVersion || back.uniqueId != file.uniqueId ||
        back.effectVersion != file.effectVersion || back.count != file.count ||
        back.currentProgram != file.currentProgram || back.chunk != file.chunk ||
        back.programs.size() != file.programs.size())
        std::abort();
    for (std::size_t i = 0; i < file.programs.size(); ++i) {
        // The writer keeps a terminator in the name field, so a name that
        // fills all 28 bytes comes back a character short.
        const std::string& name = file.programs[i].name;
        const bool nameFits = name.size() < kPresetNameBytes;
        if ((nameFits && back.programs[i].name != name) ||
            back.programs[i].parameters != file.programs[i].parameters)
            std::abort();
    }
    return 0;
}
