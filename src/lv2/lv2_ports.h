// The plug-in's LV2 face: its URIs and port layout. The bundle's Turtle is
// written from this table and the effect's own parameter descriptions, so
// the two cannot disagree.
#pragma once

namespace sprinz::lv2 {

constexpr const char* kPluginUri = "urn:orva:sprinz";
constexpr const char* kUiUri = "urn:orva:sprinz#ui";
// The state property that holds the bank chunk.
constexpr const char* kBankKeyUri = "urn:orva:sprinz#bank";
// The program in use when the state was saved: the bank does not say.
constexpr const char* kProgramKeyUri = "urn:orva:sprinz#program";
constexpr const char* kPresetUriPrefix = "urn:orva:sprinz:preset:";
constexpr const char* kBinaryName = "Sprinz.so";

enum Port : unsigned {
    kInputLeft = 0,
    kInputRight = 1,
    kOutputLeft = 2,
    kOutputRight = 3,
    kFirstControl = 4,
};
constexpr unsigned kAudioPorts = 4;
constexpr unsigned kControlPorts = 9;
constexpr unsigned kPortCount = kAudioPorts + kControlPorts;

struct AudioPort {
    const char* symbol;
    const char* name;
    bool input;
};
constexpr AudioPort kAudio[kAudioPorts] = {
    {"in_l", "Input L", true},
    {"in_r", "Input R", true},
    {"out_l", "Output L", false},
    {"out_r", "Output R", false},
};

// One control port per parameter, in parameter order. The unit is the LV2
// units vocabulary's name (after "units:"), empty for plain numbers; the
// read-out's own label must agree with it where it has one.
struct ControlPort {
    const char* symbol;
    const char* unit;
};
constexpr ControlPort kControls[kControlPorts] = {
    {"grains", ""},       {"size", "ms"},          {"size_var", "ms"},
    {"pitch", "semitone12TET"}, {"pitch_var", "semitone12TET"}, {"gain", "db"},
    {"gain_var", "db"},   {"hi_qual", ""},         {"mix", "pc"},
};

}  // namespace sprinz::lv2
