#!/usr/bin/env python3
"""Makes the example clip: resources/examples/clip.wav.

Five seconds of stereo 44.1 kHz 16-bit audio: a plucked-string melody that
drifts between the speakers, a soft bass, and kick, snare and hi-hat made of
noise and sine sweeps. Everything comes from a fixed seed, so a rerun gives
the same file bit for bit. Only the standard library is used.

    python3 tools/make-clip/make_clip.py [OUTPUT]
"""

import array
import math
import os
import random
import struct
import sys
import wave

RATE = 44100
BPM = 120.0
BEAT = 60.0 / BPM
SECONDS = 5.0
FRAMES = int(RATE * SECONDS)
SEED = 20240601

rng = random.Random(SEED)
left = [0.0] * FRAMES
right = [0.0] * FRAMES


def midi_hz(note):
    return 440.0 * 2.0 ** ((note - 69) / 12.0)


def add(start, samples, pan):
    """Mixes mono samples in at time `start` (s); pan -1 left .. +1 right,
    constant power."""
    angle = (pan + 1.0) * math.pi / 4.0
    gl, gr = math.cos(angle), math.sin(angle)
    first = int(start * RATE)
    for i, s in enumerate(samples):
        n = first + i
        if n >= FRAMES:
            break
        left[n] += s * gl
        right[n] += s * gr


def pluck(hz, seconds, gain):
    """Karplus-Strong string: a burst of noise circulating through a
    two-point average, which damps the highs first like a real string."""
    period = max(2, int(round(RATE / hz)))
    line = [rng.uniform(-1.0, 1.0) for _ in range(period)]
    out = []
    count = int(seconds * RATE)
    idx = 0
    for n in range(count):
        nxt = (idx + 1) % period
        value = line[idx]
        line[idx] = 0.498 * (value + line[nxt])
        idx = nxt
        release = 1.0 if n < count - 400 else (count - n) / 400.0
        out.append(value * gain * release)
    return out


def bass(hz, seconds, gain):
    count = int(seconds * RATE)
    out = []
    for n in range(count):
        t = n / RATE
        env = min(1.0, t / 0.01) * math.exp(-t * 3.0)
        if n > count - 300:
            env *= (count - n) / 300.0
        phase = 2.0 * math.pi * hz * t
        out.append(gain * env * (math.sin(phase) + 0.3 * math.sin(2.0 * phase)))
    return out


def kick(gain):
    out = []
    phase = 0.0
    for n in range(int(0.35 * RATE)):
        t = n / RATE
        hz = 50.0 + 110.0 * math.exp(-t * 30.0)
        phase += 2.0 * math.pi * hz / RATE
        out.append(gain * math.exp(-t * 9.0) * math.sin(phase))
    return out


def noise_hit(seconds, decay, tone_hz, gain, highpass):
    """Noise burst with an exponential decay; `highpass` (0..1) thins it
    towards a hi-hat, `tone_hz` adds a snare's drum-head tone."""
    out = []
    previous = 0.0
    for n in range(int(seconds * RATE)):
        t = n / RATE
        white = rng.uniform(-1.0, 1.0)
        s = white - highpass * previous
        previous = white
        if tone_hz:
            s = 0.6 * s + 0.5 * math.sin(2.0 * math.pi * tone_hz * t)
        out.append(gain * math.exp(-t * decay) * s)
    return out


# Melody in A minor pentatonic, eighth notes; None is a rest.
melody = [69, 72, 76, 74, 72, None, 67, 69,
          76, 79, 81, 79, 76, 74, None, 72,
          69, 72, 74, 76]
eighth = BEAT / 2.0
for i, note in enumerate(melody):
    if note is None:
        continue
    start = i * eighth
    # The melody sweeps slowly across the stereo field.
    pan = 0.75 * math.sin(2.0 * math.pi * start / 2.5)
    add(start, pluck(midi_hz(note), 0.9, 0.45), pan)

for bar, root in enumerate([45, 41, 43]):
    add(bar * 4 * BEAT, bass(midi_hz(root), 4 * BEAT, 0.35), 0.0)

beats = int(SECONDS / BEAT)
for b in range(beats):
    t = b * BEAT
    if b % 2 == 0:
        add(t, kick(0.8), 0.0)
    else:
        add(t, noise_hit(0.25, 18.0, 190.0, 0.35, 0.3), 0.1)
    # Off-beat hats, alternating a little left and right.
    add(t + eighth, noise_hit(0.06, 60.0, 0.0, 0.18, 0.95), -0.4 if b % 2 else 0.4)
    add(t, noise_hit(0.03, 90.0, 0.0, 0.10, 0.95), 0.0)

# Fade the last 0.3 s and normalise to -1 dBFS.
fade = int(0.3 * RATE)
for n in range(FRAMES - fade, FRAMES):
    g = (FRAMES - n) / fade
    left[n] *= g
    right[n] *= g
peak = max(max(abs(x) for x in left), max(abs(x) for x in right))
scale = 10.0 ** (-1.0 / 20.0) / peak

pcm = array.array("h")
for l, r in zip(left, right):
    pcm.append(int(round(l * scale * 32767.0)))
    pcm.append(int(round(r * scale * 32767.0)))
if sys.byteorder != "little":
    pcm.byteswap()

root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
path = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "resources", "examples", "clip.wav")
with wave.open(path, "wb") as w:
    w.setnchannels(2)
    w.setsampwidth(2)
    w.setframerate(RATE)
    w.writeframes(pcm.tobytes())

# A LIST/INFO chunk says where the file comes from.
def info(tag, text):
    data = text.encode("ascii") + b"\0"
    if len(data) % 2:
        data += b"\0"
    return tag + struct.pack("<I", len(data)) + data

body = b"INFO" + info(b"INAM", "Sprinz example clip") + \
    info(b"ICMT", "Generated by tools/make-clip/make_clip.py; rerun it to remake this file")
with open(path, "r+b") as f:
    f.seek(0, os.SEEK_END)
    f.write(b"LIST" + struct.pack("<I", len(body)) + body)
    size = f.tell()
    f.seek(4)
    f.write(struct.pack("<I", size - 8))
print("wrote %s (%d frames)" % (path, FRAMES))
