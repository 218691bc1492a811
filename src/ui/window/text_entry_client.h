// What a text-entry box needs of the plug-in: the text it opens with and the
// write of what was typed. The plug-in's write path offers the first two as
// they are; the automation report is the control framework's.
#pragma once

namespace sprinz {

class TextEntryClient {
public:
    virtual ~TextEntryClient() = default;
    // The parameter's cached display text (without its unit label) for the
    // current program; null for no text.
    virtual const char* displayText(int index) const = 0;
    // Parses the text and stores the value for the current program.
    virtual void writeParameterText(int index, const char* text) = 0;
    // Tells the host the parameter's value as it is now.
    virtual void reportAutomation(int index) = 0;
};

}  // namespace sprinz
