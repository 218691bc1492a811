#!/usr/bin/env python3
"""Checks that a rendered WAV file is real output, so that a system that
failed quietly cannot post a fast time: the expected channel count and
rate, a length within a tolerance of the expected one, only finite
samples, and sound in every channel in each quarter of the file.

    wavcheck.py FILE --frames N [--channels 2] [--rate 44100]
                [--tolerance FRAMES] [--min-rms LEVEL] [--not-copy-of IN]

With --not-copy-of, the file must also differ from IN: a render that only
passed its input through would otherwise pass.

Prints one line describing the file; exits 1 with the reason when a check
fails. Reads 16/24/32-bit PCM and 32/64-bit float WAV (plain or extensible
header). Only the standard library.
"""

import argparse
import array
import math
import struct
import sys

PCM, FLOAT, EXTENSIBLE = 1, 3, 0xFFFE


class Bad(Exception):
    pass


def read_wav(path):
    with open(path, "rb") as f:
        data = f.read()
    if len(data) < 12 or data[0:4] != b"RIFF" or data[8:12] != b"WAVE":
        raise Bad("not a RIFF/WAVE file")
    pos, fmt, body = 12, None, None
    while pos + 8 <= len(data):
        tag, size = data[pos:pos + 4], struct.unpack_from("<I", data, pos + 4)[0]
        start = pos + 8
        chunk = data[start:start + size]
        if tag == b"fmt ":
            fmt = chunk
        elif tag == b"data":
            body = chunk  # a writer that died early leaves a short chunk; the length check sees it
        pos = start + size + (size & 1)
    if fmt is None or len(fmt) < 16 or body is None:
        raise Bad("no fmt or data chunk")
    tag, channels, rate, _, align, bits = struct.unpack_from("<HHIIHH", fmt)
    if tag == EXTENSIBLE:
        if len(fmt) < 26:
            raise Bad("short extensible fmt chunk")
        tag = struct.unpack_from("<H", fmt, 24)[0]
    if channels < 1 or align != channels * ((bits + 7) // 8):
        raise Bad("inconsistent fmt chunk (%d channels, %d bits, align %d)" % (channels, bits, align))
    body = body[:len(body) - len(body) % align]

    if tag == FLOAT and bits in (32, 64):
        samples, scale = array.array("f" if bits == 32 else "d", body), 1.0
    elif tag == PCM and bits in (16, 32):
        samples, scale = array.array("h" if bits == 16 else "i", body), 2.0 ** (1 - bits)
    elif tag == PCM and bits == 24:
        samples = array.array("i", (int.from_bytes(body[i:i + 3], "little", signed=True)
                                    for i in range(0, len(body), 3)))
        scale = 2.0 ** -23
    else:
        raise Bad("unsupported sample format (tag %d, %d bits)" % (tag, bits))
    if sys.byteorder == "big" and samples.itemsize > 1 and bits != 24:
        samples.byteswap()
    return channels, rate, samples, scale


def main():
    ap = argparse.ArgumentParser(description="Checks that a rendered WAV file is real output.")
    ap.add_argument("file")
    ap.add_argument("--frames", type=int, required=True)
    ap.add_argument("--channels", type=int, default=2)
    ap.add_argument("--rate", type=int, default=44100)
    ap.add_argument("--tolerance", type=int, default=4410, help="allowed length error in frames")
    ap.add_argument("--min-rms", type=float, default=1e-3, help="least RMS level per channel and quarter")
    ap.add_argument("--not-copy-of", metavar="IN", help="fail when the file holds IN's samples unchanged")
    args = ap.parse_args()

    try:
        channels, rate, samples, scale = read_wav(args.file)
        frames = len(samples) // channels
        if channels != args.channels or rate != args.rate:
            raise Bad("%d channels at %d Hz, expected %d at %d Hz" % (channels, rate, args.channels, args.rate))
        if abs(frames - args.frames) > args.tolerance:
            raise Bad("%d frames, expected %d (%.3f s against %.3f s)"
                      % (frames, args.frames, frames / rate, args.frames / rate))
        quarters = []
        for q in range(4):
            a, b = frames * q // 4, frames * (q + 1) // 4
            for ch in range(channels):
                part = samples[a * channels + ch:b * channels:channels]
                power = math.fsum(v * v for v in part)
                if not math.isfinite(power):
                    raise Bad("channel %d holds samples that are not finite" % ch)
                rms = math.sqrt(power / max(1, len(part))) * scale
                if rms < args.min_rms:
                    raise Bad("channel %d is silent in quarter %d (RMS %.2g)" % (ch, q + 1, rms))
                quarters.append(rms)
        peak = max(abs(v) for v in samples) * scale
        if args.not_copy_of:
            in_channels, _, source, in_scale = read_wav(args.not_copy_of)
            if in_channels == channels:
                n = min(len(source), len(samples))
                # Half a 16-bit step: what an unchanged 16-bit input can differ by.
                if all(abs(a * scale - b * in_scale) < 2.0 ** -16 for a, b in zip(samples[:n], source[:n])):
                    raise Bad("the output is the input unchanged")
    except (OSError, Bad) as e:
        print("%s: %s" % (args.file, e), file=sys.stderr)
        return 1
    print("%s: %d ch, %d Hz, %d frames, RMS %.3f..%.3f, peak %.3f"
          % (args.file, channels, rate, frames, min(quarters), max(quarters), peak))
    return 0


if __name__ == "__main__":
    sys.exit(main())
