#!/usr/bin/env python3
"""pyo's Granulator over the comparison input, rendered offline by
compare.sh: 21 grains of 60 ms per channel under a Hann window, the mean
number of grains a 50-grain Sprinz pool has playing at 60 ms (see
bench/README.md). The pointer moves through the input at real-time speed,
as an effect's grains follow their input.

    granulator.py IN.wav OUT.wav [SECONDS]
"""

import sys


def main():
    if len(sys.argv) not in (3, 4):
        sys.exit(__doc__.strip().splitlines()[-1].strip())
    source, out = sys.argv[1], sys.argv[2]
    seconds = float(sys.argv[3]) if len(sys.argv) == 4 else 20.0

    import pyo

    # Offline: no audio device, the server runs the graph as fast as it can
    # for the recording's duration. 512 frames per block, as sprinz render.
    server = pyo.Server(sr=44100, nchnls=2, buffersize=512, duplex=0, audio="offline")
    server.boot()
    server.recordOptions(dur=seconds, filename=out, fileformat=0, sampletype=3)  # WAV, 32-bit float

    table = pyo.SndTable(source)  # one stream per channel
    if table.getSize(all=False) <= 0 or len(table) != 2:
        sys.exit("granulator.py: %s is not a stereo sound file" % source)
    window = pyo.HannTable()
    grain = 0.06
    pointer = pyo.Phasor(freq=table.getRate(all=False), mul=table.getSize(all=False))
    # A stereo table gives one Granulator stream per channel, each with its
    # own 21 grains; out() sends stream n to output n.
    granulator = pyo.Granulator(table, window, pitch=1, pos=pointer, dur=grain,
                                grains=21, basedur=grain, mul=1.0 / 21)
    granulator.out()
    server.start()  # offline: returns when the recording is complete
    server.shutdown()


if __name__ == "__main__":
    main()
