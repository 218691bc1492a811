#!/usr/bin/env python3
"""Writes the input of the side-by-side comparison: 20 s of stereo 44.1 kHz
16-bit WAV, noise under two tones per channel with a slow swell, so that
every grain of every system has signal to work on. A fixed generator makes
the file the same bit for bit on every run. Only the standard library.

With --constant, both channels hold that one level instead; the mean of a
render of it tells how many grains sound at once.

    make_input.py OUT.wav [--seconds S] [--constant LEVEL]
"""

import argparse
import array
import math
import sys
import wave

RATE = 44100


def main():
    ap = argparse.ArgumentParser(description="Writes the input of the side-by-side comparison.")
    ap.add_argument("out")
    ap.add_argument("--seconds", type=float, default=20.0)
    ap.add_argument("--constant", type=float, metavar="LEVEL", help="a constant level in (-1, 1) instead of the signal")
    args = ap.parse_args()
    frames = int(round(args.seconds * RATE))
    if args.constant is not None:
        if not -1.0 < args.constant < 1.0:
            sys.exit("make_input.py: --constant must lie between -1 and 1")
        write(args.out, array.array("h", [int(round(args.constant * 32768.0))]) * (2 * frames))
        return

    # A 32-bit linear congruential generator: plain, and the same in every
    # Python, unlike the random module's choice of algorithm.
    state = 20261218

    tone = (220.0, 330.0), (277.0, 415.0)  # left, right
    w = [[2.0 * math.pi * f / RATE for f in pair] for pair in tone]
    swell = 2.0 * math.pi * 0.25 / RATE  # four seconds per swell
    samples = array.array("h", bytes(4 * frames))
    for n in range(frames):
        env = 0.6 + 0.4 * math.sin(swell * n)
        for ch in (0, 1):
            state = (state * 1664525 + 1013904223) & 0xFFFFFFFF
            noise = state / 2147483648.0 - 1.0
            v = env * (0.25 * math.sin(w[ch][0] * n) + 0.15 * math.sin(w[ch][1] * n)) + 0.08 * noise
            samples[2 * n + ch] = int(round(v * 32767.0))
    write(args.out, samples)


def write(path, samples):
    if sys.byteorder == "big":
        samples.byteswap()
    with wave.open(path, "wb") as f:
        f.setnchannels(2)
        f.setsampwidth(2)
        f.setframerate(RATE)
        f.writeframes(samples.tobytes())


if __name__ == "__main__":
    main()
