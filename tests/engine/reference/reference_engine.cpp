#include "reference_engine.h"

#include <cmath>

#include "engine/grain_random.h"

namespace reference_engine {

namespace {

const double kPi = 3.141592653589793;

int capacityFor(double rate) { return static_cast<int>(rate * 0.06); }

double usableRate(double rate) {
    if (!(rate >= 1000.0)) return rate > 0.0 ? 1000.0 : 44100.0;
    return rate > 768000.0 ? 768000.0 : rate;
}

double cutoffFor(double rate, double ratio) {
    double cutoff = rate / (ratio * 2.0);
    if (cutoff > 20000.0) cutoff = 20000.0;
    if (cutoff > rate * 0.5) cutoff = rate * 0.5;
    return cutoff;
}

int split(int n, double phase, double& t) {
    const double pos = n * phase;
    int i = static_cast<int>(pos);
    t = pos - i;
    if (i > n - 1) i = n - 1;
    return i;
}

}  // namespace

void lowPass(double* x, int n, double rate, double frequency) {
    const double upper = rate * 0.5;
    const double f = frequency > upper ? upper : (frequency > 0.0 ? frequency : 0.0);
    const double w = f * 6.283185307179586 / rate;
    const double cosw = std::cos(w);
    const double alpha = std::sin(w) * 0.7062687723113772;
    const double g = 1.0 / (1.0 + alpha);
    const double b0 = (1.0 - cosw) * 0.5 * g;
    const double b1 = (1.0 - cosw) * g;
    const double b2 = b0;
    const double a1 = -2.0 * cosw * g;
    const double a2 = (1.0 - alpha) * g;
    double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;
    for (int i = 0; i < n; ++i) {
        const double in = x[i];
        const double y = b0 * in + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x[i] = y;
        x2 = x1;
        x1 = in;
        y2 = y1 + 1e-25;
        y1 = y;
    }
}

void triangleWindow(double* x, int n) {
    double c = 0.0, step = 2.0 / n;
    for (int i = 0; i < n; ++i) {
        x[i] *= c;
        c += step;
        if (c > 1.0) {
            c = 2.0 - c;
            step = -step;
        }
    }
}

void sineSquaredWindow(double* x, int n) {
    double p = 0.0;
    for (int i = 0; i < n; ++i) {
        double a = p * kPi;
        double s = 1.0;
        if (a > kPi) {
            a -= kPi;
            s = -1.0;
        }
        if (a > kPi / 2) a = kPi - a;
        const double a2 = a * a;
        const double v = s * a * (1.0 + a2 * (0.00761 * a2 - 0.16605));
        x[i] *= v * v;
        p += 1.0 / n;
    }
}

double readLinear(const double* x, int n, double phase) {
    double t;
    const int i = split(n, phase, t);
    const double s0 = x[i];
    const double s1 = i + 1 < n ? x[i + 1] : 0.0;
    return s0 + t * (s1 - s0);
}

double readCubic(const double* x, int n, double phase) {
    double t;
    const int i = split(n, phase, t);
    const double xm1 = i >= 1 ? x[i - 1] : 0.0;
    const double x0 = x[i];
    const double x1 = i + 1 < n ? x[i + 1] : 0.0;
    const double x2 = i + 2 < n ? x[i + 2] : 0.0;
    const double c1 = (x1 - xm1) * 0.5;
    const double c3 = (x0 - x1) * 1.5 + (x2 - xm1) * 0.5;
    const double c2 = c1 + (xm1 - x0) - c3;
    return x0 + t * (c1 + t * (c2 + t * c3));
}

void Voice::initialise(double rate, const sprinz::EngineSettings* s) {
    settings = s;
    sampleRate = usableRate(rate);
    capacity = capacityFor(sampleRate);
    left.assign(static_cast<std::size_t>(capacity), 0.0);
    right.assign(static_cast<std::size_t>(capacity), 0.0);
    state = State::Idle;
    outLeft = outRight = 0.0;
    beginWaiting();
}

void Voice::beginWaiting() {
    if (capacity <= 0) return;
    countdown = static_cast<int>(capacityFor(sampleRate) * sprinz::grain_random::next() * 0.5);
    state = State::Waiting;
}

void Voice::reset() {
    outLeft = outRight = 0.0;
    beginWaiting();
}

void Voice::beginRecording() {
    double ms = settings->size() + settings->sizeVariation() * sprinz::grain_random::nextBipolar();
    ms = ms > 60.0 ? 60.0 : (ms >= 10.0 ? ms : 10.0);
    const int n = static_cast<int>(sampleRate * ms * 0.001);
    size = n < capacity ? n : capacity;

    double semitones =
        sprinz::nanAsZero(settings->pitch() + settings->pitchVariation() * sprinz::grain_random::nextBipolar());
    if (semitones > 48.0) semitones = 48.0;
    if (semitones < -48.0) semitones = -48.0;
    ratio = std::pow(2.0, semitones * 0.08333333333333333);

    double db = sprinz::nanAsZero(settings->gain() + settings->gainVariation() * sprinz::grain_random::nextBipolar());
    if (db > 120.0) db = 120.0;
    gain = std::pow(10.0, db * 0.05);

    count = 0;
    state = State::Recording;
}

void Voice::finishRecording() {
    if (settings->highQuality()) {
        const double cutoff = cutoffFor(sampleRate, ratio);
        lowPass(left.data(), size, sampleRate, cutoff);
        lowPass(right.data(), size, sampleRate, cutoff);
        sineSquaredWindow(left.data(), size);
        sineSquaredWindow(right.data(), size);
    } else {
        triangleWindow(left.data(), size);
        triangleWindow(right.data(), size);
    }
    countdown = static_cast<int>(sprinz::grain_random::next() * size * 0.25);
    state = State::Delaying;
}

void Voice::play() {
    if (settings->highQuality()) {
        outLeft = readCubic(left.data(), size, phase) * gain;
        outRight = readCubic(right.data(), size, phase) * gain;
    } else {
        outLeft = readLinear(left.data(), size, phase) * gain;
        outRight = readLinear(right.data(), size, phase) * gain;
    }
}

void Voice::step(double l, double r) {
    switch (state) {
    case State::Waiting:
        if (countdown <= 0) beginRecording();
        --countdown;
        break;
    case State::Recording:
        left[static_cast<std::size_t>(count)] = l;
        right[static_cast<std::size_t>(count)] = r;
        ++count;
        if (count >= size) finishRecording();
        break;
    case State::Delaying:
        if (countdown <= 0) {
            state = State::Playing;
            phase = 0.0;
            phaseStep = (1.0 / size) * ratio;
        }
        --countdown;
        break;
    case State::Playing:
        if (phase < 1.0) {
            play();
            phase += phaseStep;
        } else {
            outLeft = outRight = 0.0;
            beginWaiting();
        }
        break;
    case State::Idle:
        break;
    }
}

void ReferenceEngine::setSampleRate(double rate) {
    for (Voice& v : voices_) v.initialise(rate, &settings_);
}

void ReferenceEngine::reset() {
    for (Voice& v : voices_) v.reset();
}

template <typename Sample>
void ReferenceEngine::process(bool bypass, bool stereoIn, bool stereoOut, Sample** inputs, Sample** outputs,
                              int frames, bool accumulate) {
    if (frames <= 0 || inputs == nullptr || outputs == nullptr) return;
    if (inputs[0] == nullptr || outputs[0] == nullptr) return;
    stereoIn = stereoIn && inputs[1] != nullptr;
    stereoOut = stereoOut && outputs[1] != nullptr;
    for (int k = 0; k < frames; ++k) {
        const double l = inputs[0][k];
        const double r = stereoIn ? static_cast<double>(inputs[1][k]) : l;
        const int active = settings_.activeGrains();
        double sumL = 0.0, sumR = 0.0;
        for (int i = 0; i < kVoices; ++i) {
            Voice& v = voices_[i];
            if (i < active || v.isBusy()) v.step(l, r);
            sumL += v.outLeft;
            sumR += v.outRight;
        }
        double L = l, R = r;
        if (!bypass) {
            L = l * settings_.dry() + sumL * settings_.wet();
            R = r * settings_.dry() + sumR * settings_.wet();
        }
        double first, second = 0.0;
        if (stereoOut) {
            first = L;
            second = stereoIn ? R : L;
        } else {
            first = stereoIn ? (L + R) * 0.5 : L;
        }
        if (accumulate) {
            outputs[0][k] = static_cast<Sample>(outputs[0][k] + first);
            if (stereoOut) outputs[1][k] = static_cast<Sample>(outputs[1][k] + second);
        } else {
            outputs[0][k] = static_cast<Sample>(first);
            if (stereoOut) outputs[1][k] = static_cast<Sample>(second);
        }
    }
}

template void ReferenceEngine::process<float>(bool, bool, bool, float**, float**, int, bool);
template void ReferenceEngine::process<double>(bool, bool, bool, double**, double**, int, bool);

}  // namespace reference_engine
