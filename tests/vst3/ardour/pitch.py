#!/usr/bin/env python3
# The pitch of a 16-bit WAV (its first channel) relative to a reference, in
# semitones: the energy-weighted mean over half-semitone bins two octaves
# down to eight semitones up (Goertzel), from 0.5 s to 4.5 s.
#   pitch.py FILE.wav REFERENCE_HZ  ->  "rms R pitch P"
import math
import struct
import sys
import wave

w = wave.open(sys.argv[1])
frames, channels, rate = w.getnframes(), w.getnchannels(), w.getframerate()
if w.getsampwidth() != 2:
    sys.exit("16-bit WAV expected")
samples = struct.unpack('<%dh' % (frames * channels), w.readframes(frames))
x = [samples[i * channels] / 32768.0 for i in range(frames)][rate // 2: rate // 2 + 4 * rate]
reference = float(sys.argv[2])


def power(f):
    k = 2 * math.cos(2 * math.pi * f / rate)
    s1 = s2 = 0.0
    for v in x:
        s1, s2 = v + k * s1 - s2, s1
    return s1 * s1 + s2 * s2 - k * s1 * s2


bins = [(s / 2.0, power(reference * 2 ** (s / 24.0))) for s in range(-48, 17)]
total = sum(p for _, p in bins)
rms = math.sqrt(sum(v * v for v in x) / max(len(x), 1))
pitch = sum(s * p for s, p in bins) / total if total > 0 else float('nan')
print("rms %.4f pitch %.2f" % (rms, pitch))
