#include "validate.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <system_error>

#include "editor_parent.h"
#include "hosted_commands.h"
#include "options.h"
#include "platform/child_process.h"
#include "validate_checks.h"

namespace sprinz::tool {

const char kValidateHelp[] =
    "usage: sprinz validate [--plugin PATH] [--seconds N] [--seed N] [--only CHECK]\n"
    "                       [--timeout N] [--strict]\n"
    "\n"
    "Checks a plug-in the way a demanding host would and prints one line per\n"
    "check: 'ok - CHECK', 'warn - CHECK: what misbehaved' for a fault in\n"
    "something hosts rarely rely on (a deprecated entry), or 'not ok - CHECK:\n"
    "what went wrong'; then 'N passed, N warned, N failed' (a skipped check\n"
    "counts as passed). Each check runs in a process of its own, so a crash or\n"
    "a hang fails that check only.\n"
    "\n"
    "The checks of a VST 2.4 effect, in order:\n"
    "  identity       the record, names and strings within their limits, canDo\n"
    "  open-close     500 instances made, switched on, run and closed\n"
    "  instances      8 instances side by side keep their own state\n"
    "  parameters     set and read back, names, labels, displays, typed text\n"
    "  hostile-calls  20000 legal but hostile calls drawn from the seed, every\n"
    "                 text buffer guarded, processing in between\n"
    "  audio          silence, then NaN, infinity and denormals, then clean\n"
    "                 input must give finite output again\n"
    "  processing     single, double precision and accumulating entries agree\n"
    "                 (bit for bit for the seeded built-in Sprinz; a loaded\n"
    "                 effect cannot be seeded and is compared within a\n"
    "                 tolerance, or by level when its output differs from run\n"
    "                 to run)\n"
    "  bypass         bypassed, the output is the input\n"
    "  state          bank and program chunks round-trip, also across rates\n"
    "  threads        processing while one thread automates and another\n"
    "                 reads display texts, for --seconds\n"
    "  editor         the size asked before opening, open, idle and close 100\n"
    "                 times, and while another thread automates\n"
    "A warning there: the accumulating process entry disagreeing with\n"
    "processReplacing.\n"
    "\n"
    "An LV2 bundle folder or URI (and, where this build hosts them, a CLAP or\n"
    "VST 3 plug-in) gets the checks written once for every format:\n"
    "  identity       names, channels, parameter ids, ranges and defaults\n"
    "  open-close     500 instances made, started, run and closed\n"
    "  instances      8 instances side by side keep their own values\n"
    "  parameters     defaults, values read back, value to text to value\n"
    "  hostile-values NaN, infinities and values far out of range set and sent\n"
    "                 as events; the output stays finite, and the defaults bring\n"
    "                 it back\n"
    "  audio          silence, then NaN, infinity and denormals, then clean\n"
    "                 input must give finite output again\n"
    "  processing     in place against out of place, and one block against the\n"
    "                 same split in pieces with the same events at the same\n"
    "                 frames: bit for bit where the output repeats from run to\n"
    "                 run, else by level; an output that changes with where\n"
    "                 the blocks are cut is a warning\n"
    "  state          saved state into a fresh instance (also at another rate);\n"
    "                 empty, truncated and noise state refused, the plug-in\n"
    "                 left as it was\n"
    "  threads        processing while the main thread does what the format\n"
    "                 allows beside it, for --seconds\n"
    "  editor         open, idle and close 50 times, then 5 times while\n"
    "                 processing, where there is a display\n"
    "then the format's own: for LV2, lv2-rates (1 Hz to 768 kHz, runs of 0 and\n"
    "1 frame) and lv2-state-properties (each property the plug-in's\n"
    "state:interface stores restored cut short, emptied and as noise: a cut\n"
    "one must be refused with an error status, leaving its state as it was)\n"
    "and lv2-ui (the X11 UI opened 3 times while the host changes every port:\n"
    "what it writes must go to control inputs, within their ranges, and its\n"
    "ui:touch gestures must be balanced).\n"
    "\n"
    "Options:\n"
    "  --plugin PATH   validate the plug-in at PATH instead of the built-in\n"
    "                  Sprinz: a VST 2.4 binary, an LV2 bundle folder (*.lv2)\n"
    "                  or an LV2 URI\n"
    "  --seconds N     how long the threads check runs, 1 to 3600; default 2\n"
    "  --seed N        the hostile calls' seed, and the built-in effect's\n"
    "                  random generator's; default 1\n"
    "  --only CHECK    run one check\n"
    "  --timeout N     seconds a check may take before it counts as hung and\n"
    "                  is stopped, 1 to 3600 (the threads check gets --seconds\n"
    "                  more); default 180\n"
    "  --strict        a warning fails the run: the line reads 'not ok' and\n"
    "                  counts as failed\n"
    "  -h, --help      show this text\n"
    "\n"
    "Exit status: 0 when no check failed, 1 when one failed (or, with --strict,\n"
    "warned), 2 for bad options or a plug-in that does not load.\n";

namespace {

constexpr int kMaxSeconds = 3600;
// Exit status of a child whose plug-in did not load.
constexpr int kChildNoPlugin = 2;
// What the load probe is called on the child's command line.
const char kLoadProbe[] = "load";

const CheckEntry* findCheck(const std::string& name) {
    for (const CheckEntry& c : validateChecks())
        if (name == c.name) return &c;
    return nullptr;
}

std::string checkNames() {
    std::string names;
    for (const CheckEntry& c : validateChecks()) names += (names.empty() ? "" : ", ") + std::string(c.name);
    return names;
}

std::string line(const std::string& name, const CheckResult& r) {
    switch (r.verdict) {
    case CheckResult::Verdict::Fail: return "not ok - " + name + ": " + r.detail;
    case CheckResult::Verdict::Warn: return "warn - " + name + ": " + r.detail;
    case CheckResult::Verdict::Skip: return "ok - " + name + " # skip: " + r.detail;
    default: return "ok - " + name + (r.detail.empty() ? "" : " (" + r.detail + ")");
    }
}

bool writeFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text << '\n';
    out.close();
    return static_cast<bool>(out);
}

std::string readFirstLine(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string text;
    if (in) std::getline(in, text);
    return text;
}

// Runs inside the child: the one check, its line into the result file.
// The hosted plug-in's child: the load probe writes "loaded" and then its
// format's own checks, one a line ("NAME" or "NAME timed").
int runHostedChild(const ValidateOptions& options) {
    const FormatCheckContext context{*options.plugin, options.seed, options.seconds, &makeEditorParent};
    if (*options.only != kLoadProbe)
        for (const FormatCheck& c : hostedChecks())
            if (c.name == *options.only)
                return writeFile(*options.child, line(c.name, c.run(context))) ? kExitOk : kExitFailed;
    std::string error;
    std::unique_ptr<HostedPlugin> plugin = openHostedPlugin(*options.plugin, error);
    if (!plugin) {
        writeFile(*options.child, error);
        return kChildNoPlugin;
    }
    const std::vector<FormatCheck> own = plugin->formatChecks();
    if (*options.only == kLoadProbe) {
        std::string text = "loaded";
        for (const FormatCheck& c : own) text += "\n" + c.name + (c.timed ? " timed" : "");
        plugin.reset();
        writeFile(*options.child, text);
        return kExitOk;
    }
    plugin.reset();
    for (const FormatCheck& c : own)
        if (c.name == *options.only)
            return writeFile(*options.child, line(c.name, c.run(context))) ? kExitOk : kExitFailed;
    writeFile(*options.child, "no check named " + *options.only);
    return kExitFailed;
}

int runChild(const ValidateOptions& options, const BuiltInEffect& builtIn) {
    platform::endQuietlyOnCrash();
    if (isHostedPlugin(options.plugin)) return runHostedChild(options);
    ValidateTarget target;
    target.seedValue = options.seed;
    target.seconds = options.seconds;
    std::string error;
    if (options.plugin) {
        target.entry = loadEntry(*options.plugin, error);
        target.description = *options.plugin;
    } else {
        target.entry = builtIn.entry;
        target.seed = builtIn.seed;
        target.description = "built-in Sprinz";
    }
    if (target.entry == nullptr) {
        writeFile(*options.child, error);
        return kChildNoPlugin;
    }
    if (*options.only == kLoadProbe) {
        std::unique_ptr<Instance> instance = Instance::create(target, error);
        if (!instance) {
            writeFile(*options.child, "cannot start " + target.description + ": " + error);
            return kChildNoPlugin;
        }
        instance.reset();
        writeFile(*options.child, "loaded");
        return kExitOk;
    }
    const CheckEntry* check = findCheck(*options.only);
    const CheckResult result = check->run(target);
    return writeFile(*options.child, line(check->name, result)) ? kExitOk : kExitFailed;
}

struct ChildReport {
    platform::ChildStatus status;
    std::string text;  // the child's line, empty when it wrote none
    std::vector<std::string> more;  // the lines after it
};

std::vector<std::string> readLines(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    std::string text;
    while (in && std::getline(in, text)) lines.push_back(text);
    return lines;
}

ChildReport runInChild(const std::string& self, const ValidateOptions& options, const std::string& check,
                       unsigned limitMs) {
    static std::mt19937_64 names{std::random_device{}()};
    std::error_code ignored;
    const std::filesystem::path file =
        std::filesystem::temp_directory_path(ignored) / ("sprinz-validate-" + std::to_string(names()) + "-" + check);
    std::vector<std::string> args = {self, "validate", "--only", check, "--seconds", std::to_string(options.seconds),
                                     "--seed", std::to_string(options.seed), "--child", file.string()};
    if (options.plugin) {
        args.push_back("--plugin");
        args.push_back(*options.plugin);
    }
    ChildReport report;
    std::fflush(stdout);
    std::fflush(stderr);
    platform::ChildProcess child;
    if (!child.start(args)) return report;
    report.status = child.wait(limitMs);
    report.text = readFirstLine(file.string());
    const std::vector<std::string> lines = readLines(file.string());
    if (lines.size() > 1) report.more.assign(lines.begin() + 1, lines.end());
    std::filesystem::remove(file, ignored);
    return report;
}

// The line for a check from what its child did.
std::string verdictLine(const std::string& name, const ChildReport& r, unsigned limitMs) {
    using Kind = platform::ChildStatus::Kind;
    const std::string failure = "not ok - " + name + ": ";
    switch (r.status.kind) {
    case Kind::TimedOut:
        return failure + "timed out after " + std::to_string(limitMs / 1000) + " s (hung or far too slow); killed";
    case Kind::Crashed: {
        const std::string what = platform::crashName(r.status.code);
        char code[32];
        std::snprintf(code, sizeof code, r.status.code >= 0x10000u ? "0x%08X" : "%u", r.status.code);
        const std::string how = "crashed (" + std::string(r.status.code >= 0x10000u ? "exception " : "signal ") +
                                code + (what.empty() ? "" : " " + what) + ")";
        if (!r.text.empty()) return failure + how + " while the process ended, after the check";
        return failure + how;
    }
    case Kind::Exited:
        if (r.status.code == kExitOk && !r.text.empty()) return r.text;
        if (!r.text.empty() && r.text.rfind("ok - ", 0) != 0 && r.text.rfind("not ok - ", 0) != 0 &&
            r.text.rfind("warn - ", 0) != 0)
            return failure + r.text;
        if (!r.text.empty()) return failure + "its process ended with status " + std::to_string(r.status.code);
        return failure + "ended with exit status " + std::to_string(r.status.code) + " before the check finished";
    default:
        return failure + "cannot start a process for it";
    }
}

}  // namespace

std::string parseValidateOptions(const std::vector<std::string>& args, ValidateOptions& options) {
    options = ValidateOptions();
    std::vector<std::string> seen;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            options.help = true;
            return "";
        }
    }
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::string value;
        const std::size_t eq = name.find('=');
        if (eq != std::string::npos) {
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
        }
        if (name == "--strict" && eq == std::string::npos) {
            options.strict = true;
            continue;
        }
        if (name != "--plugin" && name != "--seconds" && name != "--seed" && name != "--only" && name != "--child" &&
            name != "--timeout")
            return "unknown option or argument '" + name + "' for validate; see 'sprinz validate --help'";
        for (const std::string& s : seen)
            if (s == name) return name + " given twice";
        seen.push_back(name);
        if (eq == std::string::npos) {
            if (i + 1 >= args.size()) return name + " needs a value";
            value = args[++i];
        }
        std::uint64_t number = 0;
        if (name == "--plugin") {
            if (value.empty()) return "--plugin needs the path of a plug-in";
            options.plugin = value;
        } else if (name == "--seconds") {
            if (!parseUnsigned(value, kMaxSeconds, number) || number == 0)
                return "--seconds must be a whole number from 1 to " + std::to_string(kMaxSeconds) + ", not '" + value +
                       "'";
            options.seconds = static_cast<int>(number);
        } else if (name == "--timeout") {
            if (!parseUnsigned(value, kMaxSeconds, number) || number == 0)
                return "--timeout must be a whole number from 1 to " + std::to_string(kMaxSeconds) + ", not '" + value +
                       "'";
            options.timeout = static_cast<int>(number);
        } else if (name == "--seed") {
            if (!parseUnsigned(value, UINT64_MAX, number))
                return "--seed must be a whole number from 0 to 18446744073709551615, not '" + value + "'";
            options.seed = number;
        } else if (name == "--only") {
            options.only = value;
        } else {
            if (value.empty()) return "--child needs a file";
            options.child = value;
        }
    }
    if (options.child && !options.only) return "--child needs --only";
    // A hosted plug-in's own checks are known once it has loaded.
    if (options.only && *options.only != kLoadProbe && !isHostedPlugin(options.plugin) &&
        findCheck(*options.only) == nullptr)
        return "unknown check '" + *options.only + "'; the checks are " + checkNames();
    if (options.only && *options.only == kLoadProbe && !options.child)
        return "unknown check 'load'; the checks are " + checkNames();
    return "";
}

int runValidate(const std::vector<std::string>& args, const BuiltInEffect& builtIn) {
    ValidateOptions options;
    const std::string error = parseValidateOptions(args, options);
    if (!error.empty()) {
        std::fprintf(stderr, "sprinz: %s\n", error.c_str());
        return kExitBadInput;
    }
    if (options.help) {
        std::fputs(kValidateHelp, stdout);
        return kExitOk;
    }
    if (options.child) return runChild(options, builtIn);

    const std::string self = platform::ownExecutablePath();
    if (self.empty()) {
        std::fprintf(stderr, "sprinz: cannot find the sprinz program itself to run the checks in\n");
        return kExitFailed;
    }
    const std::string what = options.plugin ? "plug-in " + *options.plugin : std::string("the built-in Sprinz");
    const unsigned limitMs = static_cast<unsigned>(options.timeout) * 1000u;
    const ChildReport probe = runInChild(self, options, kLoadProbe, limitMs);
    if (probe.status.kind != platform::ChildStatus::Kind::Exited || probe.status.code != kExitOk) {
        std::string why = probe.text;
        if (why.empty() || probe.status.kind != platform::ChildStatus::Kind::Exited)
            why = "cannot start " + what + ": " +
                  verdictLine("load", probe, limitMs).substr(std::string("not ok - load: ").size());
        std::fprintf(stderr, "sprinz: %s\n", why.c_str());
        return kExitBadInput;
    }

    // The checks to run, by name; a hosted plug-in's own come from its probe.
    std::vector<std::pair<std::string, bool>> checks;
    if (isHostedPlugin(options.plugin)) {
        for (const FormatCheck& c : hostedChecks()) checks.emplace_back(c.name, c.timed);
        for (const std::string& more : probe.more) {
            const std::size_t space = more.find(' ');
            checks.emplace_back(more.substr(0, space), space != std::string::npos && more.substr(space + 1) == "timed");
        }
    } else {
        for (const CheckEntry& c : validateChecks()) checks.emplace_back(c.name, c.timed);
    }
    if (options.only) {
        bool known = false;
        std::string names;
        for (const auto& c : checks) {
            known = known || c.first == *options.only;
            names += (names.empty() ? "" : ", ") + c.first;
        }
        if (!known) {
            std::fprintf(stderr, "sprinz: unknown check '%s'; the checks are %s\n", options.only->c_str(), names.c_str());
            return kExitBadInput;
        }
    }

    int passedCount = 0, warnedCount = 0, failedCount = 0;
    for (const auto& check : checks) {
        if (options.only && *options.only != check.first) continue;
        const unsigned limit = limitMs + (check.second ? static_cast<unsigned>(options.seconds) * 1000u : 0u);
        std::string result = verdictLine(check.first, runInChild(self, options, check.first, limit), limit);
        // The calls a crash or hang came from can be made again from the seed.
        if (check.first == "hostile-calls" && result.rfind("not ok - ", 0) == 0 &&
            result.find("(seed ") == std::string::npos)
            result += " (seed " + std::to_string(options.seed) + ")";
        const bool warning = result.rfind("warn - ", 0) == 0;
        if (warning && options.strict)
            result = "not ok - " + result.substr(std::string("warn - ").size()) + " (a warning; --strict fails it)";
        std::printf("%s\n", result.c_str());
        std::fflush(stdout);
        if (result.rfind("ok - ", 0) == 0) ++passedCount;
        else if (warning && !options.strict) ++warnedCount;
        else ++failedCount;
    }
    std::printf("%d passed, %d warned, %d failed\n", passedCount, warnedCount, failedCount);
    std::fflush(stdout);
    return failedCount == 0 ? kExitOk : kExitFailed;
}

}  // namespace sprinz::tool
