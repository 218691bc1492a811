#!/usr/bin/env python3
"""Tells how many grains a granular render had sounding at once, from a
render of a constant input (make_input.py --constant LEVEL). With every
grain reading the same level, the output's mean is

    dry * LEVEL + wet * LEVEL * GAIN * WINDOW * grains

where GAIN is one grain's gain and WINDOW the mean of its window (1/2 for a
triangle or a Hann window). Prints the grain count of each channel, taken
from the second second to the last but one so that the start and the tail
do not count.

    density.py FILE --level LEVEL [--gain G] [--dry D] [--wet W] [--window M]
"""

import argparse
import fractions
import math
import sys

sys.dont_write_bytecode = True  # no cache folder beside the sources
from wavcheck import Bad, read_wav  # noqa: E402


def number(text):
    return float(fractions.Fraction(text))  # also "1/21"


def main():
    ap = argparse.ArgumentParser(description="Counts the grains sounding at once in a render of a constant input.")
    ap.add_argument("file")
    ap.add_argument("--level", type=number, required=True, help="the constant input level")
    ap.add_argument("--gain", type=number, default=1.0, help="one grain's gain")
    ap.add_argument("--dry", type=number, default=0.0, help="share of the dry input in the output")
    ap.add_argument("--wet", type=number, default=1.0, help="share of the grain sum in the output")
    ap.add_argument("--window", type=number, default=0.5, help="mean of the grain window")
    args = ap.parse_args()
    unit = args.wet * args.level * args.gain * args.window
    if unit == 0.0:
        print("density.py: --wet, --level, --gain and --window must not be 0", file=sys.stderr)
        return 2
    try:
        channels, rate, samples, scale = read_wav(args.file)
    except (OSError, Bad) as e:
        print("%s: %s" % (args.file, e), file=sys.stderr)
        return 1
    frames = len(samples) // channels
    first, last = rate, frames - rate
    if last - first < rate:
        print("%s: too short to count grains" % args.file, file=sys.stderr)
        return 1
    counts = []
    for ch in range(channels):
        part = samples[first * channels + ch:last * channels:channels]
        mean = math.fsum(part) * scale / len(part)
        counts.append((mean - args.dry * args.level) / unit)
    if not all(math.isfinite(c) for c in counts):
        print("%s: samples that are not finite" % args.file, file=sys.stderr)
        return 1
    print(" ".join("%.1f" % c for c in counts))
    return 0


if __name__ == "__main__":
    sys.exit(main())
