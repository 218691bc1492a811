#include "validate.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <system_error>

#include "options.h"
#include "platform/child_process.h"
#include "validate_checks.h"

namespace sprinz::tool {

const char kValidateHelp[] =
    "usage: sprinz validate [--plugin PATH] [--seconds N] [--seed N] [--only CHECK]\n"
    "                       [--timeout N]\n"
    "\n"
    "Checks a VST 2.4 effect the way a demanding host would and prints one line\n"
    "per check, 'ok - CHECK' or 'not ok - CHECK: what went wrong', then\n"
    "'N passed, N failed'. Each check runs in a process of its own, so a crash\n"
    "or a hang fails that check only. The checks, in order:\n"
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
    "\n"
    "Options:\n"
    "  --plugin PATH   validate the VST 2.4 plug-in binary at PATH instead of\n"
    "                  the built-in Sprinz\n"
    "  --seconds N     how long the threads check runs, 1 to 3600; default 2\n"
    "  --seed N        the hostile calls' seed, and the built-in effect's\n"
    "                  random generator's; default 1\n"
    "  --only CHECK    run one check\n"
    "  --timeout N     seconds a check may take before it counts as hung and\n"
    "                  is stopped, 1 to 3600 (the threads check gets --seconds\n"
    "                  more); default 180\n"
    "  -h, --help      show this text\n"
    "\n"
    "Exit status: 0 when every check passed, 1 when one failed, 2 for bad\n"
    "options or a plug-in that does not load.\n";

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
int runChild(const ValidateOptions& options, const BuiltInEffect& builtIn) {
    platform::endQuietlyOnCrash();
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
};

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
        if (!r.text.empty() && r.text.rfind("ok - ", 0) != 0 && r.text.rfind("not ok - ", 0) != 0)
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
            if (findCheck(value) == nullptr && value != kLoadProbe)
                return "unknown check '" + value + "'; the checks are " + checkNames();
            options.only = value;
        } else {
            if (value.empty()) return "--child needs a file";
            options.child = value;
        }
    }
    if (options.child && !options.only) return "--child needs --only";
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

    int passedCount = 0, failedCount = 0;
    for (const CheckEntry& check : validateChecks()) {
        if (options.only && *options.only != check.name) continue;
        const unsigned limit = limitMs + (check.timed ? static_cast<unsigned>(options.seconds) * 1000u : 0u);
        std::string result = verdictLine(check.name, runInChild(self, options, check.name, limit), limit);
        // The calls a crash or hang came from can be made again from the seed.
        if (std::string(check.name) == "hostile-calls" && result.rfind("not ok - ", 0) == 0 &&
            result.find("(seed ") == std::string::npos)
            result += " (seed " + std::to_string(options.seed) + ")";
        std::printf("%s\n", result.c_str());
        std::fflush(stdout);
        (result.rfind("ok - ", 0) == 0 ? passedCount : failedCount) += 1;
    }
    std::printf("%d passed, %d failed\n", passedCount, failedCount);
    std::fflush(stdout);
    return failedCount == 0 ? kExitOk : kExitFailed;
}

}  // namespace sprinz::tool
