// A small stand-in for the part of Google Benchmark that our benchmarks
// use, for the Windows builds: the library is not packaged for the MinGW
// toolchains. The same sources build against either.
//
// Each case runs batches of iterations, growing the batch until one takes
// at least --benchmark_min_time seconds (default 0.5) of wall-clock time,
// and reports that batch. Rates are per wall-clock second (Google Benchmark
// divides by CPU time; on an otherwise idle, pinned core the two agree).
//
// Options: --benchmark_filter=REGEX, --benchmark_repetitions=N,
// --benchmark_min_time=SECONDS (a trailing "s" is allowed), --benchmark_list_tests.
// With repetitions, a line of medians (NAME_median) follows each case.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace benchmark {

enum TimeUnit { kNanosecond, kMicrosecond, kMillisecond, kSecond };

class Counter {
public:
    enum Flags { kDefaults = 0, kIsRate = 1, kAvgIterations = 2, kIsIterationInvariant = 4,
                 kIsIterationInvariantRate = kIsRate | kIsIterationInvariant };
    Counter(double v = 0.0, Flags f = kDefaults) : value(v), flags(f) {}
    double value;
    Flags flags;
};

class State {
public:
    explicit State(std::int64_t iterations) : max_(iterations) {}

    // What a range-for over the state hands out; unused by design.
    struct __attribute__((unused)) Value {};
    struct Iterator {
        State* state;
        std::int64_t left;
        bool operator!=(const Iterator&) const {
            if (left > 0) return true;
            state->finish();
            return false;
        }
        void operator++() { --left; }
        Value operator*() const { return Value(); }
    };
    Iterator begin() {
        start_ = std::chrono::steady_clock::now();
        return Iterator{this, skipped_ ? 0 : max_};
    }
    Iterator end() { return Iterator{this, 0}; }

    // Time between the two is left out of the batch's time.
    void PauseTiming() { pausedAt_ = std::chrono::steady_clock::now(); }
    void ResumeTiming() {
        paused_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - pausedAt_).count();
    }

    void SkipWithError(const char* message) {
        skipped_ = true;
        error_ = message;
    }
    std::int64_t iterations() const { return max_; }
    std::int64_t range(int index = 0) const {
        return index >= 0 && static_cast<std::size_t>(index) < args_.size() ? args_[static_cast<std::size_t>(index)]
                                                                            : 0;
    }

    std::map<std::string, Counter> counters;

    // For the runner.
    double seconds() const { return seconds_; }
    bool skipped() const { return skipped_; }
    const std::string& error() const { return error_; }
    std::vector<std::int64_t> args_;

private:
    void finish() {
        if (!finished_)
            seconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count() - paused_;
        finished_ = true;
    }
    std::int64_t max_;
    std::chrono::steady_clock::time_point start_{};
    std::chrono::steady_clock::time_point pausedAt_{};
    double paused_ = 0.0;
    double seconds_ = 0.0;
    bool finished_ = false;
    bool skipped_ = false;
    std::string error_;
};

template <typename T>
inline void DoNotOptimize(T const& value) {
    asm volatile("" : : "r,m"(value) : "memory");
}
inline void ClobberMemory() { asm volatile("" : : : "memory"); }

namespace internal {

class Benchmark {
public:
    Benchmark(std::string name, std::function<void(State&)> run) : name_(std::move(name)), run_(std::move(run)) {}
    Benchmark* Unit(TimeUnit unit) {
        unit_ = unit;
        return this;
    }
    Benchmark* Arg(std::int64_t value) {
        args_.push_back({value});
        return this;
    }
    Benchmark* UseRealTime() { return this; }  // wall-clock time is all this harness measures
    Benchmark* Iterations(std::int64_t n) {
        iterations_ = n;
        return this;
    }

    std::string name_;
    std::function<void(State&)> run_;
    TimeUnit unit_ = kNanosecond;
    std::vector<std::vector<std::int64_t>> args_;
    std::int64_t iterations_ = 0;
};

std::vector<Benchmark*>& registry();
Benchmark* add(Benchmark* b);
int runAll(int argc, char** argv);

}  // namespace internal

inline internal::Benchmark* RegisterBenchmark(const char* name, std::function<void(State&)> run) {
    return internal::add(new internal::Benchmark(name, std::move(run)));
}

template <typename F, typename... Args>
internal::Benchmark* RegisterBenchmark(const char* name, F&& f, Args&&... args) {
    return RegisterBenchmark(name, std::function<void(State&)>([=](State& s) { f(s, args...); }));
}

void Initialize(int* argc, char** argv);
void RunSpecifiedBenchmarks();
inline void Shutdown() {}

}  // namespace benchmark

#define SPRINZ_BENCH_CONCAT2(a, b) a##b
#define SPRINZ_BENCH_CONCAT(a, b) SPRINZ_BENCH_CONCAT2(a, b)

#define BENCHMARK(func)                                                                  \
    static ::benchmark::internal::Benchmark* SPRINZ_BENCH_CONCAT(benchmark_, __LINE__) = \
        ::benchmark::RegisterBenchmark(#func, [](::benchmark::State& s) { func(s); })

#define BENCHMARK_CAPTURE(func, name, ...)                                               \
    static ::benchmark::internal::Benchmark* SPRINZ_BENCH_CONCAT(benchmark_, __LINE__) = \
        ::benchmark::RegisterBenchmark(#func "/" #name, [](::benchmark::State& s) { func(s, __VA_ARGS__); })

#define BENCHMARK_MAIN() \
    int main(int argc, char** argv) { return ::benchmark::internal::runAll(argc, argv); }
