// `sprinz info`: what an effect announces, one fact per line.
#pragma once

#include <string>

#include "host.h"
#include "options.h"

namespace sprinz::tool {

// The report for a started effect: the record, the identity answers, every
// parameter and program, and the canDo answers.
std::string describeEffect(EffectHost& host);

// Answers the exit status; `report` gets the text, `error` the failure.
int runInfo(const InfoOptions& options, const BuiltInEffect& builtIn, std::string& report,
            std::string& error);

// A text from an effect in double quotes, with quotes, backslashes and
// unprintable bytes escaped, as every report shows them.
std::string quoteText(const std::string& text);

}  // namespace sprinz::tool
