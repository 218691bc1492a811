// Moves a whole file through an effect, block by block. Both renders (the
// built-in effect and hosted plug-ins) go through it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "audio_file.h"

namespace sprinz::tool {

// Frames read, converted and written at a time: far fewer calls into the
// file library and the system than one a block. Inline the span's buffers
// stay within a processor's cache; a file thread takes spans four times as
// long, so that it is woken and asks for write-back a quarter as often.
constexpr int kPumpFrames = 16384;
constexpr int kThreadPumpFrames = 4 * kPumpFrames;

// A span that holds whole blocks: `frames` rounded down to a multiple of
// `block`, or `block` itself when larger.
int pumpSpan(int block, int frames = kPumpFrames);

// One block: `inputs` and `outputs` point at one buffer per pin, `frames`
// long. The outputs come cleared. False with `error` set stops the pump.
template <typename Sample>
using ProcessBlock = std::function<bool(Sample** inputs, Sample** outputs, int frames, std::string& error)>;

struct PumpPins {
    int inputs = 0;   // the effect's pins; those beyond the file's channels get silence
    int outputs = 0;  // at least one; channels beyond them repeat the last
};

// Whether the file work runs on a thread of its own: only with a processor
// to spare (a thread on the same processor would only take turns with the
// effect), or never.
enum class FileThread { WhenSpare, Never };

// Reads `reader` to its end and writes every frame, processed by `process`
// in blocks of `block` frames (the last may be shorter), to `writer`.
// Reading, converting and writing run on a thread of their own, a span
// ahead of and behind the one being processed, so that a machine with a
// core to spare does the file work beside the effect; `process` is called
// on the calling thread only, in order. Answers kExitOk, or kExitFailed
// with `error` naming `inputName` or `outputName`, or holding the
// processing's own error.
template <typename Sample>
int pumpAudio(AudioReader& reader, AudioWriter& writer, PumpPins pins, int block, const ProcessBlock<Sample>& process,
              const std::string& inputName, const std::string& outputName, std::string& error,
              FileThread thread = FileThread::WhenSpare);

}  // namespace sprinz::tool
