// What a text-entry box needs of the plug-in: the text it opens with and the
// write of what was typed. The plug-in's write path offers the first two as
// they are; the automation report is the control framework's.
#pragma once

#include <cstddef>

namespace sprinz {

class TextEntryClient {
public:
    // Room for the longest display text a parameter makes, with the
    // terminator.
    static constexpr std::size_t kDisplayTextSize = 276;

    virtual ~TextEntryClient() = default;
    // The parameter's display text (without its unit label) for the current
    // program, made now into `text` (`size` bytes); false for no text.
    virtual bool displayText(int index, char* text, std::size_t size) const = 0;
    // Parses the text and stores the value for the current program.
    virtual void writeParameterText(int index, const char* text) = 0;
    // Tells the host the parameter's value as it is now.
    virtual void reportAutomation(int index) = 0;
};

}  // namespace sprinz
