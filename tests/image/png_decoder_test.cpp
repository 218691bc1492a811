// The decoder's rules, one test each, on fixtures built here.
#include <gtest/gtest.h>

#include "decode_helpers.h"

using namespace pngtest;

namespace {

// One 8-bit RGBA pixel per byte quadruple, filter 0, stored zlib.
Bytes rgbaFile(uint32_t width, uint32_t height, const Bytes& scanlineData) {
    return png(ihdr(width, height, 8, 6), {chunk("IDAT", zlibStored(scanlineData))});
}

Bytes grey8Idat(const Bytes& rawLines) { return chunk("IDAT", zlibStored(rawLines)); }

TEST(PngHeader, ShortInputsFailInTheChunkWalk) {
    const Bytes good = pngFor(patterned(2, 2, 8, 6), false);
    for (size_t n = 1; n <= 28; ++n) {
        EXPECT_EQ(decode(Bytes(good.begin(), good.begin() + static_cast<long>(n))).code, 30) << n;
    }
    EXPECT_EQ(decode(Bytes(28, 0xAB)).code, 30);  // not even a signature
    EXPECT_EQ(decode(Bytes(29, 0xAB)).code, 28);
    EXPECT_EQ(decode(Bytes(good.begin(), good.begin() + 29)).code, 30);
    EXPECT_EQ(decode(Bytes(good.begin(), good.begin() + 41)).code, 30);
}

TEST(PngHeader, ChecksComeInOrder) {
    struct Case {
        int compression, filter, interlace, colourType, depth, code;
    } cases[] = {
        {1, 1, 2, 5, 3, 32}, {0, 1, 2, 5, 3, 33}, {0, 0, 2, 5, 3, 34},
        {0, 0, 1, 5, 3, 31}, {0, 0, 1, 2, 3, 37}, {0, 0, 1, 2, 8, 30},
    };
    for (const Case& c : cases) {
        // No IEND: a header that passes its checks then fails with 30.
        const Bytes file = png(ihdr(1, 1, c.depth, c.colourType, c.interlace, c.compression, c.filter),
                               {chunk("tEXt", Bytes(4, 'x'))}, false);
        EXPECT_EQ(decode(file).code, c.code) << c.compression << c.filter << c.interlace << c.colourType;
    }
}

TEST(PngHeader, BitDepthsAllowedPerColourType) {
    const std::vector<std::pair<int, std::vector<int>>> allowed = {
        {0, {1, 2, 4, 8, 16}}, {2, {8, 16}}, {3, {1, 2, 4, 8}}, {4, {8, 16}}, {6, {8, 16}}};
    for (const auto& [type, depths] : allowed) {
        for (int depth = 0; depth <= 32; ++depth) {
            const bool ok = std::find(depths.begin(), depths.end(), depth) != depths.end();
            const Bytes file = png(ihdr(1, 1, depth, type), {chunk("tEXt", Bytes(4, 'x'))}, false);
            EXPECT_EQ(decode(file).code, ok ? 30 : 37) << "type " << type << " depth " << depth;
        }
    }
}

TEST(PngHeader, IhdrLengthAndCrcsAreNotExamined) {
    const Picture picture = patterned(3, 2, 8, 2);
    Bytes file = pngFor(picture, false, {chunk("tEXt", Bytes(5, 'y'))});
    file[11] = 99;  // IHDR length
    // Every chunk CRC wrong, and the zlib Adler-32 too.
    for (size_t p = 8; p + 12 <= file.size();) {
        const uint32_t length = (file[p] << 24 | file[p + 1] << 16 | file[p + 2] << 8 | file[p + 3]);
        const size_t realLength = p == 8 ? 13 : length;
        const bool idat = std::equal(file.begin() + static_cast<long>(p + 4),
                                     file.begin() + static_cast<long>(p + 8), "IDAT");
        if (idat) file[p + 8 + realLength - 1] ^= 0x5A;  // last Adler byte
        file[p + 8 + realLength] ^= 0xFF;
        p += 12 + realLength;
    }
    const Decoded d = decode(file);
    ASSERT_EQ(d.code, 0);
    EXPECT_EQ(d.rgba, expectedRgba(picture));
}

TEST(PngChunks, UnknownChunksAreSkippedAndIdatDataJoined) {
    const Picture picture = patterned(5, 4, 8, 6);
    const Bytes stream = zlibStored(scanlines(picture, false), 7);
    const size_t third = stream.size() / 3;
    const Bytes file = png(ihdr(5, 4, 8, 6),
                           {chunk("PRIV", Bytes(9, 1)), chunk("IDAT", Bytes(stream.begin(), stream.begin() + third)),
                            chunk("IDAT", {}), chunk("zzZz", Bytes(3, 2)),
                            chunk("IDAT", Bytes(stream.begin() + third, stream.end()))});
    const Decoded d = decode(file);
    ASSERT_EQ(d.code, 0);
    EXPECT_EQ(d.width, 5);
    EXPECT_EQ(d.height, 4);
    EXPECT_EQ(d.rgba, expectedRgba(picture));
}

TEST(PngChunks, TheWalkEndsAtIendOrFails) {
    const Bytes file = pngFor(patterned(2, 2, 8, 0), false);
    const Bytes cut(file.begin(), file.end() - 12);  // right after the last IDAT
    EXPECT_EQ(decode(cut).code, 30);
    Bytes afterEnd = file;
    afterEnd.insert(afterEnd.end(), 40, 0xEE);  // whatever follows IEND is not read
    EXPECT_EQ(decode(afterEnd).code, 0);
    Bytes tooLong = file;
    tooLong[33 + 3] = 0x7F;  // the first IDAT claims more than there is
    EXPECT_EQ(decode(tooLong).code, 35);
}

TEST(PngPalette, EntriesTransparencyAndReplacement) {
    const Bytes line = {0, 0x1B};  // 2-bit indices 0, 1, 2, 3
    Bytes plte = {10, 11, 12, 20, 21, 22, 30, 31, 32, 40, 41, 42, 99, 98};  // two extra bytes
    const Decoded d = decode(png(ihdr(4, 1, 2, 3), {chunk("PLTE", plte), chunk("tRNS", {0, 128, 200}),
                                                    chunk("IDAT", zlibStored(line))}));
    ASSERT_EQ(d.code, 0);
    EXPECT_EQ(d.rgba, Bytes({10, 11, 12, 0, 20, 21, 22, 128, 30, 31, 32, 200, 40, 41, 42, 255}));

    // A later PLTE replaces the earlier one and its alphas.
    const Decoded r = decode(png(ihdr(4, 1, 2, 3),
                                 {chunk("PLTE", plte), chunk("tRNS", {0, 0, 0, 0}),
                                  chunk("PLTE", Bytes(12, 7)), chunk("IDAT", zlibStored(line))}));
    ASSERT_EQ(r.code, 0);
    EXPECT_EQ(r.rgba, Bytes({7, 7, 7, 255, 7, 7, 7, 255, 7, 7, 7, 255, 7, 7, 7, 255}));
}

TEST(PngPalette, IndexMustBeBelowTheCount) {
    const Bytes plte4(12, 50);
    EXPECT_EQ(decode(png(ihdr(2, 1, 8, 3), {chunk("PLTE", plte4), grey8Idat({0, 3, 4})})).code, 46);
    EXPECT_EQ(decode(png(ihdr(2, 1, 8, 3), {chunk("PLTE", plte4), grey8Idat({0, 3, 3})})).code, 0);
    EXPECT_EQ(decode(png(ihdr(2, 1, 2, 3), {chunk("PLTE", Bytes(9, 1)), grey8Idat({0, 0xB0})})).code, 47);
    EXPECT_EQ(decode(png(ihdr(2, 1, 4, 3), {chunk("PLTE", Bytes(9, 1)), grey8Idat({0, 0x23})})).code, 47);
    EXPECT_EQ(decode(png(ihdr(2, 1, 1, 3), {grey8Idat({0, 0x00})})).code, 47);
    // Without PLTE the first pixel fails.
    EXPECT_EQ(decode(png(ihdr(1, 1, 8, 3), {grey8Idat({0, 0})})).code, 46);
    // Only real pixels are indices: the padding bits of a line are not.
    EXPECT_EQ(decode(png(ihdr(3, 1, 2, 3), {chunk("PLTE", Bytes(3, 1)), grey8Idat({0, 0x03})})).code, 0);
}

TEST(PngGrey, LowBitDepthsScaleToBytes) {
    struct Case {
        int depth;
        Bytes line;
        Bytes greys;
    } cases[] = {
        {1, {0xA0}, {255, 0, 255}},
        {2, {0x1B}, {0, 85, 170, 255}},
        {4, {0x5F, 0x00}, {85, 255, 0}},
    };
    for (const Case& c : cases) {
        const uint32_t width = static_cast<uint32_t>(c.greys.size());
        const Bytes raw = concat({Bytes(1, 0), c.line});
        const Decoded d = decode(png(ihdr(width, 1, c.depth, 0), {grey8Idat(raw)}));
        ASSERT_EQ(d.code, 0) << c.depth;
        for (uint32_t x = 0; x < width; ++x) {
            EXPECT_EQ(d.rgba[4 * x], c.greys[x]) << c.depth << " x " << x;
            EXPECT_EQ(d.rgba[4 * x + 1], c.greys[x]);
            EXPECT_EQ(d.rgba[4 * x + 3], 255);
        }
    }
}

TEST(PngGrey, PartialBytesAtRowEnds) {
    // 1-bit, width 3: each line has its own byte, the five padding bits unused.
    const Decoded d = decode(png(ihdr(3, 3, 1, 0), {grey8Idat({0, 0xBF, 0, 0x40, 0, 0x3F})}));
    ASSERT_EQ(d.code, 0);
    const uint8_t expected[9] = {255, 0, 255, 0, 255, 0, 0, 0, 255};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(d.rgba[4 * i], expected[i]) << i;
}

TEST(PngGrey, ColourKeyMakesMatchingSamplesTransparent) {
    const Decoded two = decode(png(ihdr(4, 1, 2, 0), {chunk("tRNS", be16(1)), grey8Idat({0, 0x1B})}));
    ASSERT_EQ(two.code, 0);
    EXPECT_EQ(two.rgba, Bytes({0, 0, 0, 255, 85, 85, 85, 0, 170, 170, 170, 255, 255, 255, 255, 255}));

    const Decoded eight = decode(png(ihdr(3, 1, 8, 0), {chunk("tRNS", be16(7)), grey8Idat({0, 7, 8, 7})}));
    ASSERT_EQ(eight.code, 0);
    EXPECT_EQ(eight.rgba, Bytes({7, 7, 7, 0, 8, 8, 8, 255, 7, 7, 7, 0}));

    // 16-bit samples compare in full although only the high byte is kept.
    const Decoded sixteen = decode(png(ihdr(2, 1, 16, 0), {chunk("tRNS", be16(0x1234)),
                                                           grey8Idat({0, 0x12, 0x34, 0x12, 0x35})}));
    ASSERT_EQ(sixteen.code, 0);
    EXPECT_EQ(sixteen.rgba, Bytes({0x12, 0x12, 0x12, 0, 0x12, 0x12, 0x12, 255}));

    // A key above what the depth can hold never matches.
    const Decoded wide = decode(png(ihdr(1, 1, 8, 0), {chunk("tRNS", be16(0x0107)), grey8Idat({0, 7})}));
    EXPECT_EQ(wide.rgba, Bytes({7, 7, 7, 255}));
}

TEST(PngRgb, ColourKeyNeedsAllThreeSamples) {
    const Bytes key = concat({be16(1), be16(2), be16(3)});
    const Decoded d = decode(png(ihdr(3, 1, 8, 2), {chunk("tRNS", key), grey8Idat({0, 1, 2, 3, 1, 2, 4, 9, 2, 3})}));
    ASSERT_EQ(d.code, 0);
    EXPECT_EQ(d.rgba, Bytes({1, 2, 3, 0, 1, 2, 4, 255, 9, 2, 3, 255}));

    const Bytes key16 = concat({be16(0x0102), be16(0x0304), be16(0x0506)});
    const Decoded w = decode(png(ihdr(2, 1, 16, 2), {chunk("tRNS", key16),
                                                     grey8Idat({0, 1, 2, 3, 4, 5, 6, 1, 2, 3, 4, 5, 7})}));
    ASSERT_EQ(w.code, 0);
    EXPECT_EQ(w.rgba, Bytes({1, 3, 5, 0, 1, 3, 5, 255}));
}

TEST(PngAlpha, SixteenBitSamplesKeepTheirHighByte) {
    const Decoded ga = decode(png(ihdr(1, 1, 16, 4), {grey8Idat({0, 0xAB, 0xCD, 0x12, 0x34})}));
    ASSERT_EQ(ga.code, 0);
    EXPECT_EQ(ga.rgba, Bytes({0xAB, 0xAB, 0xAB, 0x12}));
    const Decoded g8 = decode(png(ihdr(1, 1, 8, 4), {grey8Idat({0, 0x40, 0x80})}));
    EXPECT_EQ(g8.rgba, Bytes({0x40, 0x40, 0x40, 0x80}));
    const Decoded c = decode(png(ihdr(1, 1, 16, 6), {grey8Idat({0, 1, 2, 3, 4, 5, 6, 7, 8})}));
    ASSERT_EQ(c.code, 0);
    EXPECT_EQ(c.rgba, Bytes({1, 3, 5, 7}));
}

TEST(PngFilters, EveryTypeAndPixelSizeRoundTrips) {
    const int formats[][2] = {{1, 0}, {2, 0}, {4, 3}, {8, 0}, {16, 0}, {8, 2},
                              {16, 2}, {8, 4}, {16, 4}, {8, 6}, {16, 6}};
    const std::vector<uint32_t> palette = {0x10203040, 0x50607080, 0x90A0B0C0, 0xD0E0F0FF};
    for (const auto& f : formats) {
        const Picture picture = patterned(7, 5, f[0], f[1], 3);
        Bytes plte, trns;
        for (uint32_t e : palette) {
            plte.insert(plte.end(), {uint8_t(e >> 24), uint8_t(e >> 16), uint8_t(e >> 8)});
            trns.push_back(uint8_t(e));
        }
        for (int filter = -1; filter <= 4; ++filter) {
            const Bytes file = f[1] == 3 ? pngFor(picture, false, {chunk("PLTE", plte), chunk("tRNS", trns)}, filter)
                                         : pngFor(picture, false, {}, filter);
            const Decoded d = decode(file);
            ASSERT_EQ(d.code, 0) << f[0] << "/" << f[1] << " filter " << filter;
            EXPECT_EQ(d.rgba, expectedRgba(picture, palette)) << f[0] << "/" << f[1] << " filter " << filter;
        }
    }
}

TEST(PngFilters, TypeAboveFourFailsBeforeAnyPixelIsConverted) {
    // The bad palette index is in the first line, the bad filter in the last.
    const Bytes plte(6, 1);
    EXPECT_EQ(decode(png(ihdr(1, 3, 8, 3), {chunk("PLTE", plte), grey8Idat({0, 9, 0, 0, 5, 0})})).code, 36);
    // Interlaced: index error in pass 1, filter error in pass 7.
    Picture p = patterned(2, 2, 8, 3);
    p.rows = {{9, 0}, {0, 0}};
    Bytes lines = scanlines(p, true);
    lines[lines.size() - 3] = 5;  // pass 7 is the last line: filter byte, two samples
    EXPECT_EQ(decode(png(ihdr(2, 2, 8, 3, 1), {chunk("PLTE", plte), chunk("IDAT", zlibStored(lines))})).code, 36);
    lines[lines.size() - 3] = 0;
    EXPECT_EQ(decode(png(ihdr(2, 2, 8, 3, 1), {chunk("PLTE", plte), chunk("IDAT", zlibStored(lines))})).code, 46);
}

TEST(PngInterlace, MatchesTheStraightTwin) {
    const int formats[][2] = {{1, 0}, {2, 0}, {8, 0}, {16, 2}, {8, 6}, {16, 4}};
    for (const auto& f : formats) {
        for (uint32_t w = 1; w <= 9; ++w) {
            for (uint32_t h = 1; h <= 9; h += 2) {
                const Picture picture = patterned(w, h, f[0], f[1], w * 16 + h);
                const Decoded straight = decode(pngFor(picture, false));
                const Decoded interlaced = decode(pngFor(picture, true, {}, -1));
                ASSERT_EQ(straight.code, 0);
                ASSERT_EQ(interlaced.code, 0) << w << "x" << h;
                EXPECT_EQ(interlaced.rgba, straight.rgba) << f[0] << "/" << f[1] << " " << w << "x" << h;
                EXPECT_EQ(straight.rgba, expectedRgba(picture));
            }
        }
    }
}

TEST(PngInflate, ShortStreamLeavesTransparentBlack) {
    // Two of three lines present; the final block ends early: no error.
    const Bytes lines = {0, 1, 2, 3, 4, 0, 5, 6, 7, 8};
    const Decoded d = decode(rgbaFile(1, 3, lines));
    ASSERT_EQ(d.code, 0);
    EXPECT_EQ(d.rgba, Bytes({1, 2, 3, 4, 5, 6, 7, 8, 0, 0, 0, 0}));
}

TEST(PngInflate, OutputMayFillTheBufferExactly) {
    // RGBA 1 x 1: S = ((1 * 32 + 7) * 1) / 8 + 8 = 12 bytes.
    const Bytes twelve = {0, 9, 8, 7, 6, 1, 1, 1, 1, 1, 1, 1};
    Bytes thirteen = twelve;
    thirteen.push_back(1);
    EXPECT_EQ(decode(rgbaFile(1, 1, twelve)).code, 0);
    EXPECT_EQ(decode(rgbaFile(1, 1, thirteen)).code, 22);
    EXPECT_EQ(decode(png(ihdr(1, 1, 8, 6), {chunk("IDAT", zlibFixedLiterals(twelve))})).code, 0);
    EXPECT_EQ(decode(png(ihdr(1, 1, 8, 6), {chunk("IDAT", zlibFixedLiterals(thirteen))})).code, 17);

    // A copy that ends exactly at S, and one a byte longer.
    // RGBA 2 x 1: S = ((32 + 7) * 2) / 8 + 8 = 17.
    for (int extra : {0, 1}) {
        BitWriter w;
        w.bits(1, 1);
        w.bits(1, 2);
        fixedLiteral(w, 0);
        fixedLiteral(w, 5);
        fixedLiteral(w, 267);  // length 15 + 1 extra bit
        w.bits(static_cast<uint32_t>(extra), 1);
        fixedDistance(w, 0);
        fixedLiteral(w, 256);
        const Decoded d = decode(png(ihdr(2, 1, 8, 6), {chunk("IDAT", zlib(w.finish(), {}))}));
        EXPECT_EQ(d.code, extra == 0 ? 0 : 19) << extra;
        if (extra == 0) {
            EXPECT_EQ(d.rgba, Bytes(8, 5));
        }
    }
}

TEST(PngInflate, BlocksOfEveryKindAndOverlappingCopies) {
    // One 8-bit grey line of 34 samples written as stored, fixed and dynamic
    // blocks, with copies at distance 1, 3 (overlapping) and 12.
    Bytes expected;
    BitWriter w;
    w.bits(0, 1);  // stored, not final
    w.bits(0, 2);
    w.alignToByte();
    const Bytes stored = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};  // filter byte, 11 samples
    w.byte(static_cast<uint8_t>(stored.size()));
    w.byte(0);
    w.byte(static_cast<uint8_t>(~stored.size()));
    w.byte(0xFF);
    for (uint8_t b : stored) w.byte(b);
    expected = stored;
    w.bits(0, 1);  // fixed
    w.bits(1, 2);
    fixedLiteral(w, 200);
    fixedLiteral(w, 258);  // length 4
    fixedDistance(w, 0);   // distance 1
    fixedLiteral(w, 259);  // length 5
    fixedDistance(w, 2);   // distance 3
    fixedLiteral(w, 256);
    expected.insert(expected.end(), {200, 200, 200, 200, 200, 200, 200, 200, 200, 200});
    w.bits(1, 1);  // dynamic, final
    w.bits(2, 2);
    standardDynamicHeader(w);
    dynamicLiteral(w, 77);
    dynamicLiteral(w, 265);  // length 11 + 1 extra bit: 12
    w.bits(1, 1);
    dynamicDistance(w, 6);  // distance 9 + 2 extra bits: 12
    w.bits(3, 2);
    dynamicLiteral(w, 256);
    expected.push_back(77);
    for (int i = 0; i < 12; ++i) expected.push_back(expected[expected.size() - 12]);
    ASSERT_EQ(expected.size(), 35u);
    const Decoded d = decode(png(ihdr(34, 1, 8, 0), {chunk("IDAT", zlib(w.finish(), expected))}));
    ASSERT_EQ(d.code, 0);
    for (size_t x = 0; x < 34; ++x) EXPECT_EQ(d.rgba[4 * x], expected[x + 1]) << x;
}

TEST(PngInflate, LongCodesAndTheEdgeOfTheTree) {
    // A literal code with one symbol at each length 1..15 and a second one
    // at 15: codes 0, 10, 110, ..., fifteen 1s. Symbol 256 (end) is the
    // one-bit code, literal k the code of length k + 2.
    auto lengthOps = [](bool complete) {
        std::vector<CodeLengthOp> ops;
        for (int s = 0; s < 257; ++s) {
            int len = 0;
            if (s < 14) len = s + 2;
            if (s == 14 && complete) len = 15;
            if (s == 256) len = 1;
            ops.push_back({len});
        }
        ops.push_back({1});  // one distance code
        return ops;
    };
    // Literal 0 = "10", literal 13 = fourteen 1s then 0, literal 14 = fifteen 1s.
    for (bool complete : {true, false}) {
        BitWriter w;
        w.bits(1, 1);
        w.bits(2, 2);
        dynamicHeader(w, 257, 1, lengthOps(complete));
        w.code(0b10, 2);                 // literal 0: the filter byte
        w.code(0x7FFE, 15);              // literal 13
        w.code(0x7FFF, 15);              // literal 14, or out of the tree at depth 15
        w.code(0, 1);                    // end of block
        const Decoded d = decode(png(ihdr(2, 1, 8, 0), {chunk("IDAT", zlib(w.finish(), {}))}));
        if (complete) {
            ASSERT_EQ(d.code, 0);
            EXPECT_EQ(d.rgba[0], 13);
            EXPECT_EQ(d.rgba[4], 14);
        } else {
            EXPECT_EQ(d.code, 11);
        }
    }
}

TEST(PngSizes, ZeroSidesDecodeToNothing) {
    const Decoded w0 = decode(png(ihdr(0, 3, 8, 6), {grey8Idat({0, 0, 0})}));
    EXPECT_EQ(w0.code, 0);
    EXPECT_EQ(w0.width, 0);
    EXPECT_EQ(w0.height, 3);
    EXPECT_TRUE(w0.rgba.empty());
    // The lines still have their filter bytes.
    EXPECT_EQ(decode(png(ihdr(0, 2, 8, 6), {grey8Idat({0, 5})})).code, 36);
    // Interlaced, no pass has columns, so there is nothing to check.
    EXPECT_EQ(decode(png(ihdr(0, 2, 8, 6, 1), {grey8Idat({9, 9})})).code, 0);
    const Decoded h0 = decode(png(ihdr(5, 0, 8, 2), {grey8Idat({})}));
    EXPECT_EQ(h0.code, 0);
    EXPECT_EQ(h0.height, 0);
}

TEST(PngSizes, HeadersPastTheLimitsAreRefused) {
    const uint32_t side = sprinz::kPngMaxSide;
    EXPECT_EQ(decode(png(ihdr(side + 1, 1, 8, 0), {grey8Idat({0})})).code, 49);
    EXPECT_EQ(decode(png(ihdr(1, 0xFFFFFFFFu, 16, 6), {grey8Idat({0})})).code, 49);
    EXPECT_EQ(decode(png(ihdr(0xFFFFFFFFu, 0xFFFFFFFFu, 16, 6), {grey8Idat({0})})).code, 49);
    EXPECT_EQ(decode(png(ihdr(20000, 20000, 8, 6), {grey8Idat({0})})).code, 49);
    // Within the limits a mostly missing stream is no error.
    EXPECT_EQ(decode(png(ihdr(1000, 1000, 8, 6), {grey8Idat({0})})).code, 0);
}

}  // namespace
