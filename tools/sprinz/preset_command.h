// Preset files and a started effect: loading a file into it, taking a file
// from it, and the `sprinz preset save` and `sprinz preset show` commands.
#pragma once

#include <string>

#include "host.h"
#include "preset_file.h"

namespace sprinz::tool {

struct PresetOptions;

// Reads the file at `path` and checks it against the started effect; the
// effect is not touched. `error` is one line naming the file.
bool readPresetFor(EffectHost& host, const std::string& path, bool force, PresetFile& file,
                   std::string& error);

// Loads a file that readPresetFor accepted, the way hosts do:
//   FxCk  the current program's name, then each parameter (setParameter)
//   FPCh  effSetChunk as a program chunk, into the current program
//   FxBk  each program of the file selected and filled in turn, then the
//         bank's current program (version 2) or program 0 selected
//   FBCh  effSetChunk as a bank chunk; a version 2 bank's current program
//         selected after it, a version 1 bank leaves that to the effect
// Fails only when the effect refuses a chunk, which the effect takes whole
// or not at all, so nothing is ever loaded halfway. `error` names `path`.
bool loadPreset(EffectHost& host, const PresetFile& file, const std::string& path, std::string& error);

// The current program (`bank` false) or the whole bank as a file of format
// version 1, in chunk form when the effect has program chunks.
bool capturePreset(EffectHost& host, bool bank, PresetFile& file, std::string& error);

// Writes under a temporary name beside `path` and moves it over `path`.
bool writePresetFile(const std::string& path, const PresetFile& file, std::string& error);

// Answer the exit status, with `error` set when it is not 0.
int runPresetSave(const PresetOptions& options, const BuiltInEffect& builtIn, std::string& error);
int runPresetShow(const PresetOptions& options, const BuiltInEffect& builtIn, std::string& report,
                  std::string& error);

}  // namespace sprinz::tool
