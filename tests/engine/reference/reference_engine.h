// The grain pool as it first ran: fifty voices stepped one sample at a time,
// every interpolation edge-checked, every setting read where it is used. It
// is slow on purpose and stays plain so that it can be read against the
// behaviour it defines; the fast engine must give the same bits.
#pragma once

#include <vector>

#include "engine/engine_settings.h"

namespace reference_engine {

// The per-sample forms the voices use, on one channel of n samples, for
// tests that check a recording or a read-back against them.

// Two-pole low-pass in place, from silence, direct form I.
void lowPass(double* x, int n, double rate, double frequency);
// Rises from 0 in steps of 2/n, reflects at 1 and falls again.
void triangleWindow(double* x, int n);
// Squared sine by a polynomial, close to a Hann window, starting at 0.
void sineSquaredWindow(double* x, int n);
// At phase (0 <= phase < 1), with silence beyond both ends: linear, and
// four-point cubic (Catmull-Rom).
double readLinear(const double* x, int n, double phase);
double readCubic(const double* x, int n, double phase);

enum class State { Idle, Waiting, Recording, Delaying, Playing };

class Voice {
public:
    void initialise(double sampleRate, const sprinz::EngineSettings* settings);
    void beginWaiting();
    void reset();
    void step(double left, double right);
    bool isBusy() const { return state == State::Recording || state == State::Delaying || state == State::Playing; }

    const sprinz::EngineSettings* settings = nullptr;
    std::vector<double> left, right;
    int capacity = 0;
    State state = State::Idle;
    int size = 0;
    double ratio = 1.0;
    double gain = 1.0;
    int count = 0;
    double phase = 0.0;
    double phaseStep = 0.0;
    double outLeft = 0.0;
    double outRight = 0.0;
    int countdown = 0;
    double sampleRate = 0.0;

private:
    void beginRecording();
    void finishRecording();
    void play();
};

// The pool and the per-sample mix, driven like the effect drives its engine.
class ReferenceEngine {
public:
    static constexpr int kVoices = 50;

    explicit ReferenceEngine(const sprinz::EngineSettings& settings) : settings_(settings) {}
    void setSampleRate(double rate);
    void reset();

    // The three entries: `accumulate` adds to the outputs instead of
    // replacing them.
    template <typename Sample>
    void process(bool bypass, bool stereoIn, bool stereoOut, Sample** inputs, Sample** outputs, int frames,
                 bool accumulate);

    const Voice& voice(int i) const { return voices_[i]; }

private:
    const sprinz::EngineSettings& settings_;
    Voice voices_[kVoices];
};

}  // namespace reference_engine
