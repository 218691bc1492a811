#!/usr/bin/env python3
"""Prints the frequency of a WAV file's first channel, in Hz, estimated from
its upward zero crossings over the middle of the file (the ends hold fades
and the effect's start-up). Reads 16-, 24- and 32-bit PCM; --rms prints the
level of that stretch instead."""
import struct
import sys
import wave


def samples(path):
    with wave.open(path, "rb") as f:
        rate, width, channels = f.getframerate(), f.getsampwidth(), f.getnchannels()
        data = f.readframes(f.getnframes())
    frame = width * channels
    out = []
    for i in range(0, len(data) - frame + 1, frame):
        raw = data[i:i + width]
        if width == 2:
            v = struct.unpack("<h", raw)[0] / 32768.0
        elif width == 3:
            v = int.from_bytes(raw, "little", signed=True) / 8388608.0
        elif width == 4:
            v = int.from_bytes(raw, "little", signed=True) / 2147483648.0
        else:
            raise SystemExit("unsupported sample width %d" % width)
        out.append(v)
    return rate, out


def main():
    args = sys.argv[1:]
    rms = "--rms" in args
    args = [a for a in args if a != "--rms"]
    if len(args) != 1:
        raise SystemExit("usage: frequency.py [--rms] FILE.wav")
    rate, x = samples(args[0])
    mid = x[len(x) // 4: len(x) * 3 // 4]
    if not mid:
        raise SystemExit("no samples")
    if rms:
        print("%.6f" % (sum(v * v for v in mid) / len(mid)) ** 0.5)
        return
    # Crossings of a small hysteresis band, so noise near zero does not count.
    band = 0.02 * max(abs(v) for v in mid)
    crossings, low = 0, mid[0] < 0
    first = last = None
    for i, v in enumerate(mid):
        if low and v > band:
            crossings += 1
            low = False
            first = i if first is None else first
            last = i
        elif not low and v < -band:
            low = True
    if crossings < 2:
        print("0")
        return
    print("%.2f" % ((crossings - 1) * rate / (last - first)))


main()
