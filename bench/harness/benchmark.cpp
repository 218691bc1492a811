#include "benchmark/benchmark.h"

#include <algorithm>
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

struct Result {
    double perIteration = 0.0;  // seconds
    std::int64_t iterations = 0;
    std::map<std::string, std::pair<double, bool>> counters;  // value, is a rate
};

void print(const std::string& name, TimeUnit unit, const Result& r) {
    std::printf("%-40s %12.3f %-2s %10lld", name.c_str(), r.perIteration * unitScale(unit), unitName(unit),
                static_cast<long long>(r.iterations));
    for (const auto& c : r.counters)
        std::printf(" %s=%.6g%s", c.first.c_str(), c.second.first, c.second.second ? "/s" : "");
    std::printf("\n");
    std::fflush(stdout);
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n == 0 ? 0.0 : n % 2 == 1 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

// The median of each figure over the repetitions.
void printMedian(const std::string& name, TimeUnit unit, const std::vector<Result>& runs) {
    Result m;
    std::vector<double> times;
    for (const Result& r : runs) times.push_back(r.perIteration);
    m.perIteration = median(times);
    m.iterations = static_cast<std::int64_t>(runs.size());
    for (const auto& c : runs.front().counters) {
        std::vector<double> values;
        for (const Result& r : runs) {
            const auto it = r.counters.find(c.first);
            if (it != r.counters.end()) values.push_back(it->second.first);
        }
        m.counters[c.first] = {median(values), c.second.second};
    }
    print(name + "_median", unit, m);
}

// One batch, grown until it lasts minTime; answers false when the case skipped itself.
bool runOne(const internal::Benchmark& b, const std::vector<std::int64_t>& args, const std::string& name,
            double minTime, Result& result) {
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
            result.perIteration = t / static_cast<double>(n);
            result.iterations = n;
            for (const auto& c : state.counters) {
                double v = c.second.value;
                if ((c.second.flags & Counter::kIsIterationInvariant) != 0) v *= static_cast<double>(n);
                if ((c.second.flags & Counter::kAvgIterations) != 0) v /= static_cast<double>(n);
                const bool rate = (c.second.flags & Counter::kIsRate) != 0;
                if (rate) v = t > 0.0 ? v / t : 0.0;
                result.counters[c.first] = {v, rate};
            }
            print(name, b.unit_, result);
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
            std::vector<Result> runs;
            for (int r = 0; r < o.repetitions; ++r) {
                Result result;
                if (!runOne(*b, args, name, o.minTime, result)) break;
                runs.push_back(result);
            }
            if (runs.size() > 1 && static_cast<int>(runs.size()) == o.repetitions) printMedian(name, b->unit_, runs);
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
