#include "info.h"

#include <cstdio>
#include <iterator>

namespace sprinz::tool {

namespace {

// The capability texts a host asks an insert effect about.
const char* const kCanDoTexts[] = {
    "sendVstEvents",  "sendVstMidiEvent", "sendVstTimeInfo",  "receiveVstEvents",
    "receiveVstMidiEvent", "receiveVstTimeInfo", "offline", "plugAsChannelInsert",
    "plugAsSend",     "mixDryWet",        "noRealTime",       "multipass",
    "metapass",       "1in1out",          "1in2out",          "2in1out",
    "2in2out",        "2in4out",          "4in2out",          "4in4out",
    "4in8out",        "8in4out",          "8in8out",          "midiProgramNames",
    "conformsToWindowRules", "bypass",
};

struct FlagName {
    vst::Int32 bit;
    const char* name;
};

// Bits 1 to 3, 10 and 11 are from older versions of the interface.
const FlagName kFlagNames[] = {
    {vst::effFlagsHasEditor, "effFlagsHasEditor"},
    {1 << 1, "effFlagsHasClip"},
    {1 << 2, "effFlagsHasVu"},
    {1 << 3, "effFlagsCanMono"},
    {vst::effFlagsCanReplacing, "effFlagsCanReplacing"},
    {vst::effFlagsProgramChunks, "effFlagsProgramChunks"},
    {vst::effFlagsIsSynth, "effFlagsIsSynth"},
    {vst::effFlagsNoSoundInStop, "effFlagsNoSoundInStop"},
    {1 << 10, "effFlagsExtIsAsync"},
    {1 << 11, "effFlagsExtHasBuffer"},
    {vst::effFlagsCanDoubleReplacing, "effFlagsCanDoubleReplacing"},
};

const char* const kCategoryNames[] = {
    "unknown",  "effect",      "synth",          "analysis", "mastering", "spacializer",
    "roomFx",   "surroundFx",  "restoration",    "offlineProcess", "shell", "generator",
};

// Texts come from the effect: quote them and spell out what would break a line.
std::string quote(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20 || u >= 0x7F) {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02x", u);
            out += hex;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string fourChars(vst::Int32 code) {
    const auto u = static_cast<std::uint32_t>(code);
    std::string chars;
    for (int shift = 24; shift >= 0; shift -= 8) chars += static_cast<char>((u >> shift) & 0xFF);
    char hex[16];
    std::snprintf(hex, sizeof hex, " 0x%08x", u);
    return quote(chars) + hex;
}

std::string flagList(vst::Int32 flags) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%08x", static_cast<unsigned>(flags));
    std::string out = hex;
    vst::Int32 known = 0;
    for (const FlagName& f : kFlagNames) {
        known |= f.bit;
        if ((flags & f.bit) != 0) out += std::string(" ") + f.name;
    }
    for (int bit = 0; bit < 32; ++bit)
        if ((static_cast<std::uint32_t>(flags & ~known) >> bit & 1u) != 0)
            out += " bit" + std::to_string(bit);
    return out;
}

void line(std::string& out, const std::string& key, const std::string& value) {
    out += key;
    out += ' ';
    out += value;
    out += '\n';
}

std::string number(long long v) { return std::to_string(v); }

}  // namespace

std::string quoteText(const std::string& text) { return quote(text); }

std::string describeEffect(EffectHost& host) {
    vst::AEffect& e = host.effect();
    std::string out;
    line(out, "magic", fourChars(e.magic));
    line(out, "uniqueID", fourChars(e.uniqueID));
    line(out, "version", number(e.version));
    line(out, "inputs", number(e.numInputs));
    line(out, "outputs", number(e.numOutputs));
    line(out, "programs", number(e.numPrograms));
    line(out, "parameters", number(e.numParams));
    line(out, "flags", flagList(e.flags));
    line(out, "initialDelay", number(e.initialDelay));
    line(out, "effectName", quote(host.text(vst::effGetEffectName)));
    line(out, "vendorString", quote(host.text(vst::effGetVendorString)));
    line(out, "productString", quote(host.text(vst::effGetProductString)));
    line(out, "vendorVersion", number(host.dispatch(vst::effGetVendorVersion)));
    const vst::IntPtr category = host.dispatch(vst::effGetPlugCategory);
    const bool named = category >= 0 && category < static_cast<vst::IntPtr>(std::size(kCategoryNames));
    line(out, "category", number(category) + " " + (named ? kCategoryNames[category] : "other"));
    line(out, "vstVersion", number(host.dispatch(vst::effGetVstVersion)));
    line(out, "tailSize", number(host.dispatch(vst::effGetTailSize)));
    line(out, "currentProgram", number(host.dispatch(vst::effGetProgram)));
    for (vst::Int32 i = 0; i < e.numParams; ++i)
        line(out, "parameter", number(i) + " name " + quote(host.text(vst::effGetParamName, i)) + " label " +
                                   quote(host.text(vst::effGetParamLabel, i)) + " display " +
                                   quote(host.text(vst::effGetParamDisplay, i)));
    for (vst::Int32 i = 0; i < e.numPrograms; ++i)
        line(out, "program", number(i) + " " + quote(host.text(vst::effGetProgramNameIndexed, i)));
    for (const char* text : kCanDoTexts) {
        std::string copy = text;  // the request takes a writable text
        line(out, "canDo", quote(text) + " " + number(host.dispatch(vst::effCanDo, 0, 0, copy.data())));
    }
    return out;
}

int runInfo(const InfoOptions& options, const BuiltInEffect& builtIn, std::string& report,
            std::string& error) {
    EffectHost host;
    if (!host.load(builtIn, options.plugin, std::nullopt, error)) return kExitBadInput;
    report = "plugin " + host.description() + "\n" + describeEffect(host);
    host.close();
    return kExitOk;
}

}  // namespace sprinz::tool
