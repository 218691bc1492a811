#include "benchmark/benchmark.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <regex>

namespace benchmark {

namespace {

struct Options {
    std::string filter = ".";
    int repetitions = 1;
    double minTime = 0.5;
    bool list = false;
};

int gArgc = 0;
char** gArgv = nullptr;

bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        auto value = [a](const char* key) -> const char* {
            const std::size_t n = std::strlen(key);
            return std::strncmp(a, key, n) == 0 && a[n] == '=' ? a + n + 1 : nullptr;
        };
        if (const char* v = value("--benchmark_filter")) {
            o.filter = v;
        } else if (const char* v2 = value("--benchmark_repetitions")) {
            o.repetitions = std::atoi(v2);
            if (o.repetitions < 1) o.repetitions = 1;
        } else if (const char* v3 = value("--benchmark_min_time")) {
            o.minTime = std::atof(v3);  // "0.5s" reads as 0.5
        } else if (std::strcmp(a, "--benchmark_list_tests") == 0 || std::strcmp(a, "--benchmark_list_tests=true") == 0) {
            o.list = true;
        } else {
            std::fprintf(stderr, "unknown option %s\n", a);
            return false;
        }
    }
    return true;
}

const char* unitName(TimeUnit u) {
    switch (u) {
    case kNanosecond: return "ns";
    case kMicrosecond: return "us";
    case kMillisecond: return "ms";
    case kSecond: return "s";
    }
    return "ns";
}

double unitScale(TimeUnit u) {
    switch (u) {
    case kNanosecond: return 1e9;
    case kMicrosecond: return 1e6;
    case kMillisecond: return 1e3;
    case kSecond: return 1.0;
    }
    return 1e9;
}

// One batch, grown until it lasts minTime; answers false when the case skipped itself.
bool runOne(const internal::Benchmark& b, const std::vector<std::int64_t>& args, const std::string& name,
            double minTime) {
    std::int64_t n = b.iterations_ > 0 ? b.iterations_ : 1;
    for (;;) {
        State state(n);
        state.args_ = args;
        b.run_(state);
        if (state.skipped()) {
            std::printf("%-40s ERROR: %s\n", name.c_str(), state.error().c_str());
            return false;
        }
        const double t = state.seconds();
        if (b.iterations_ > 0 || t >= minTime || n >= (std::int64_t(1) << 40)) {
            std::printf("%-40s %12.3f %-2s %10lld", name.c_str(), t / static_cast<double>(n) * unitScale(b.unit_),
                        unitName(b.unit_), static_cast<long long>(n));
            for (const auto& c : state.counters) {
                double v = c.second.value;
                if ((c.second.flags & Counter::kIsIterationInvariant) != 0) v *= static_cast<double>(n);
                if ((c.second.flags & Counter::kAvgIterations) != 0) v /= static_cast<double>(n);
                if ((c.second.flags & Counter::kIsRate) != 0) v = t > 0.0 ? v / t : 0.0;
                std::printf(" %s=%.6g%s", c.first.c_str(), v, (c.second.flags & Counter::kIsRate) != 0 ? "/s" : "");
            }
            std::printf("\n");
            std::fflush(stdout);
            return true;
        }
        // Aim past minTime with some margin, at least doubling.
        const double grow = t > 0.0 ? minTime * 1.4 / t : 10.0;
        n = static_cast<std::int64_t>(static_cast<double>(n) * (grow > 10.0 ? 10.0 : grow < 2.0 ? 2.0 : grow));
    }
}

}  // namespace

namespace internal {

std::vector<Benchmark*>& registry() {
    static std::vector<Benchmark*> all;
    return all;
}

Benchmark* add(Benchmark* b) {
    registry().push_back(b);
    return b;
}

int runAll(int argc, char** argv) {
    Options o;
    if (!parse(argc, argv, o)) return 2;
    std::regex pattern;
    try {
        pattern = std::regex(o.filter);
    } catch (const std::regex_error&) {
        std::fprintf(stderr, "bad --benchmark_filter %s\n", o.filter.c_str());
        return 2;
    }
    if (!o.list) std::printf("%-40s %15s %10s\n", "Benchmark", "Time", "Iterations");
    for (const Benchmark* b : registry()) {
        std::vector<std::vector<std::int64_t>> argSets = b->args_;
        if (argSets.empty()) argSets.push_back({});
        for (const auto& args : argSets) {
            std::string name = b->name_;
            for (std::int64_t a : args) name += "/" + std::to_string(a);
            if (!std::regex_search(name, pattern)) continue;
            if (o.list) {
                std::printf("%s\n", name.c_str());
                continue;
            }
            for (int r = 0; r < o.repetitions; ++r)
                if (!runOne(*b, args, name, o.minTime)) break;
        }
    }
    return 0;
}

}  // namespace internal

void Initialize(int* argc, char** argv) {
    gArgc = argc != nullptr ? *argc : 0;
    gArgv = argv;
}

void RunSpecifiedBenchmarks() { internal::runAll(gArgc, gArgv); }

}  // namespace benchmark
