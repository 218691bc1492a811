// The grain pool as it first ran: fifty voices stepped one sample at a time,
// every interpolation edge-checked, every setting read where it is used. It
// is slow on purpose and stays plain so that it can be read against the
// behaviour it defines; the fast engine must give the same bits.
#pragma once

#include <vector>

#include "engine/engine_settings.h"

namespace reference_engine {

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
