// Broken inputs against the codes they must fail with, and the fuzzing
// findings kept in the repository.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "decode_helpers.h"
#include "image/png_error.h"

using namespace pngtest;

namespace {

// A zlib header and the deflate bits, nothing after them.
Bytes bareZlib(BitWriter& w) { return concat({{0x78, 0x01}, w.finish()}); }

// An 8-bit RGBA 4 x 4 picture (S = 99 bytes) around a zlib stream.
Bytes rgbaWith(const Bytes& stream) { return png(ihdr(4, 4, 8, 6), {chunk("IDAT", stream)}); }

BitWriter fixedBlock() {
    BitWriter w;
    w.bits(1, 1);
    w.bits(1, 2);
    return w;
}

BitWriter dynamicBlock() {
    BitWriter w;
    w.bits(1, 1);
    w.bits(2, 2);
    return w;
}

Bytes stored(uint16_t len, uint16_t nlen, size_t present) {
    Bytes d = {0x01, uint8_t(len), uint8_t(len >> 8), uint8_t(nlen), uint8_t(nlen >> 8)};
    d.insert(d.end(), present, 0);
    return concat({{0x78, 0x01}, d});
}

Bytes sampleFile() { return pngFor(patterned(3, 3, 8, 2), false); }

Bytes patched(Bytes bytes, size_t at, std::initializer_list<uint8_t> with) {
    std::copy(with.begin(), with.end(), bytes.begin() + static_cast<long>(at));
    return bytes;
}

struct Case {
    const char* what;
    Bytes input;
    int code;
};

std::vector<Case> brokenInputs() {
    std::vector<Case> cases;
    auto add = [&](const char* what, Bytes input, int code) { cases.push_back({what, std::move(input), code}); };
    const Bytes plte4(12, 9);
    const Bytes one = {0, 0};

    add("empty input", {}, 48);
    add("signature", patched(sampleFile(), 1, {'p'}), 28);
    add("first chunk not IHDR", patched(sampleFile(), 12, {'I', 'H', 'D', 'X'}), 29);
    add("no IEND", png(ihdr(1, 1, 8, 0), {chunk("IDAT", zlibStored(one))}, false), 30);
    add("colour type 1", png(ihdr(1, 1, 8, 1), {}), 31);
    add("colour type 7", png(ihdr(1, 1, 8, 7), {}), 31);
    add("compression method 1", png(ihdr(1, 1, 8, 0, 0, 1), {}), 32);
    add("filter method 1", png(ihdr(1, 1, 8, 0, 0, 0, 1), {}), 33);
    add("interlace method 2", png(ihdr(1, 1, 8, 0, 2), {}), 34);
    add("chunk past the end", patched(sampleFile(), 33, {0, 0, 0x10, 0}), 35);
    add("filter type 5", png(ihdr(1, 1, 8, 0), {chunk("IDAT", zlibStored({5, 0}))}), 36);
    add("RGB depth 4", png(ihdr(1, 1, 4, 2), {}), 37);
    add("palette depth 16", png(ihdr(1, 1, 16, 3), {}), 37);
    add("PLTE of 257 entries", png(ihdr(1, 1, 8, 3), {chunk("PLTE", Bytes(771, 1))}), 38);
    add("tRNS longer than the palette",
        png(ihdr(1, 1, 8, 3), {chunk("PLTE", plte4), chunk("tRNS", Bytes(5, 0))}), 39);
    add("tRNS before PLTE", png(ihdr(1, 1, 8, 3), {chunk("tRNS", {0}), chunk("PLTE", plte4)}), 39);
    add("tRNS grey of 1 byte", png(ihdr(1, 1, 8, 0), {chunk("tRNS", {0})}), 40);
    add("tRNS RGB of 2 bytes", png(ihdr(1, 1, 8, 2), {chunk("tRNS", {0, 0})}), 41);
    add("tRNS grey + alpha", png(ihdr(1, 1, 8, 4), {chunk("tRNS", {0, 0})}), 42);
    add("tRNS RGBA", png(ihdr(1, 1, 8, 6), {chunk("tRNS", Bytes(6, 0))}), 42);
    add("bKGD palette of 2 bytes", png(ihdr(1, 1, 8, 3), {chunk("bKGD", {0, 0})}), 43);
    add("bKGD grey of 1 byte", png(ihdr(1, 1, 8, 0), {chunk("bKGD", {0})}), 44);
    add("bKGD grey + alpha of 6 bytes", png(ihdr(1, 1, 8, 4), {chunk("bKGD", Bytes(6, 0))}), 44);
    add("bKGD RGB of 2 bytes", png(ihdr(1, 1, 8, 2), {chunk("bKGD", {0, 0})}), 45);
    add("bKGD RGBA of 1 byte", png(ihdr(1, 1, 8, 6), {chunk("bKGD", {0})}), 45);
    add("8-bit palette index 4 of 4",
        png(ihdr(1, 1, 8, 3), {chunk("PLTE", plte4), chunk("IDAT", zlibStored({0, 4}))}), 46);
    add("4-bit palette index 4 of 4",
        png(ihdr(1, 1, 4, 3), {chunk("PLTE", plte4), chunk("IDAT", zlibStored({0, 0x40}))}), 47);
    add("too wide", png(ihdr(sprinz::kPngMaxSide + 1, 1, 8, 0), {chunk("IDAT", zlibStored(one))}), 49);

    add("zlib check", rgbaWith({0x78, 0x02, 0x03, 0x00}), 24);
    add("zlib method 7", rgbaWith({0x77, 0x09, 0x03, 0x00}), 25);  // 0x7709 is 31 x 983
    add("zlib window 8", rgbaWith({0x88, 0x1C, 0x03, 0x00}), 25);  // 0x881C is 31 x 1124
    add("zlib preset dictionary", rgbaWith({0x78, 0xBB, 0, 0, 0, 0}), 26);  // 0x78BB is 31 x 997
    add("block type 3", rgbaWith({0x78, 0x01, 0x07}), 20);
    add("stored NLEN", rgbaWith(stored(3, 3, 3)), 21);
    add("stored past the buffer", rgbaWith(stored(137, static_cast<uint16_t>(~137), 137)), 22);
    add("stored past the data", rgbaWith(stored(10, static_cast<uint16_t>(~10), 9)), 23);
    {
        BitWriter w = fixedBlock();
        for (int i = 0; i < 137; ++i) fixedLiteral(w, 0);
        add("literal past the buffer", rgbaWith(bareZlib(w)), 17);
    }
    {
        BitWriter w = fixedBlock();
        fixedLiteral(w, 0);
        fixedLiteral(w, 285);  // length 258
        fixedDistance(w, 0);
        add("copy past the buffer", rgbaWith(bareZlib(w)), 19);
    }
    {
        BitWriter w = fixedBlock();
        fixedLiteral(w, 0);
        fixedLiteral(w, 257);
        fixedDistance(w, 30);
        add("distance symbol 30", rgbaWith(bareZlib(w)), 18);
    }
    {
        BitWriter w = fixedBlock();
        fixedLiteral(w, 0);
        fixedLiteral(w, 257);
        fixedDistance(w, 1);  // distance 2, one byte written
        add("distance before the start", rgbaWith(bareZlib(w)), 52);
    }
    {
        BitWriter w = fixedBlock();
        fixedLiteral(w, 286);
        add("length symbol 286", rgbaWith(bareZlib(w)), 54);
    }
    {
        BitWriter w = fixedBlock();
        fixedLiteral(w, 0);
        w.code(0x30 >> 3, 5);  // the first five bits of another 8-bit code
        add("Huffman code past the end", rgbaWith(bareZlib(w)), 10);
    }
    {
        // Literals nine bits, 256 and 257 two bits; one distance code, "0".
        // "1" leaves the tree at once, though far fewer bits are left than
        // the longest code has.
        std::vector<CodeLengthOp> ops(258, CodeLengthOp{9});
        ops[256] = {2};
        ops[257] = {2};
        ops.push_back({1});
        BitWriter w = dynamicBlock();
        dynamicHeader(w, 258, 1, ops);
        w.code(256 + 0, 9);  // literal 0
        w.code(1, 2);        // length symbol 257
        w.code(1, 1);
        add("bits out of the tree", rgbaWith(bareZlib(w)), 11);
    }
    for (int bitsLeft : {2, 1}) {
        // End of block "0", literal 0 "10", and "11" leaves the tree at
        // depth 2: with both bits there that is 11, with only the first 10.
        // The literal count is chosen so the data ends on a byte boundary.
        const int hlit = bitsLeft == 2 ? 257 : 258;
        std::vector<CodeLengthOp> ops(static_cast<size_t>(hlit) + 1, CodeLengthOp{0});
        ops[0] = {2};
        ops[256] = {1};
        BitWriter w = dynamicBlock();
        dynamicHeader(w, hlit, 1, ops);
        for (int i = 0; i < (bitsLeft == 2 ? 1 : 3); ++i) w.code(0b10, 2);
        w.code(bitsLeft == 2 ? 0b11 : 0b1, bitsLeft);
        // A misaligned stream would be padded into more bits: fail loudly.
        add(bitsLeft == 2 ? "out of the tree on the last bit" : "inside the tree at the last bit",
            w.bitCount() % 8 == 0 ? rgbaWith(bareZlib(w)) : Bytes(), bitsLeft == 2 ? 11 : 10);
    }
    {
        std::vector<CodeLengthOp> ops(257, CodeLengthOp{8});
        ops.push_back({16, 0});  // three more where one is left
        BitWriter w = dynamicBlock();
        dynamicHeader(w, 257, 1, ops);
        add("repeat 16 past the count", rgbaWith(bareZlib(w)), 13);
    }
    {
        BitWriter w = dynamicBlock();
        dynamicHeader(w, 257, 1, {{18, 127}, {18, 108}, {17, 0}});
        add("repeat 17 past the count", rgbaWith(bareZlib(w)), 14);
    }
    {
        BitWriter w = dynamicBlock();
        dynamicHeader(w, 257, 1, {{18, 127}, {18, 127}});
        add("repeat 18 past the count", rgbaWith(bareZlib(w)), 15);
    }
    {
        BitWriter w = dynamicBlock();
        dynamicHeader(w, 257, 1, {{16, 0}});
        add("repeat 16 first", rgbaWith(bareZlib(w)), 53);
    }
    {
        BitWriter w = dynamicBlock();
        dynamicHeader(w, 257, 1, std::vector<CodeLengthOp>(258, CodeLengthOp{1}));
        add("oversubscribed code", rgbaWith(bareZlib(w)), 55);
    }
    add("no IDAT", png(ihdr(1, 1, 8, 0), {}), 51);
    add("no block header", rgbaWith({0x78, 0x01}), 51);
    add("stored LEN missing", rgbaWith({0x78, 0x01, 0x01, 0x05}), 51);
    add("dynamic header missing", rgbaWith({0x78, 0x01, 0x05}), 51);
    {
        // Six nine-bit literals and the seven-bit code of length symbol 265
        // fill eight bytes exactly; its extra bit is missing.
        BitWriter w = fixedBlock();
        for (int i = 0; i < 6; ++i) fixedLiteral(w, 200);
        fixedLiteral(w, 265);
        add("length extra bits missing", rgbaWith(bareZlib(w)), 51);
    }
    return cases;
}

TEST(PngErrors, BrokenInputsFailWithTheirCodes) {
    for (const Case& c : brokenInputs()) {
        const Decoded d = decode(c.input);
        EXPECT_EQ(d.code, c.code) << c.what;
        EXPECT_TRUE(d.rgba.empty()) << c.what;
        EXPECT_EQ(d.width, 0) << c.what;
    }
}

TEST(PngErrors, EveryCodeHasAText) {
    const std::string unknown = sprinz::pngErrorText(12);
    for (const Case& c : brokenInputs()) EXPECT_NE(sprinz::pngErrorText(c.code), unknown) << c.code;
    EXPECT_STREQ(sprinz::pngErrorText(0), "no error");
    EXPECT_NE(sprinz::pngErrorText(16), unknown);  // no stream reaches it; it keeps its number
}

TEST(FuzzFindings, EachFailsCleanly) {
    const std::filesystem::path dir = std::filesystem::path(SPRINZ_SOURCE_DIR) / "fuzz" / "crashers" / "png";
    std::error_code error;
    if (!std::filesystem::is_directory(dir, error)) GTEST_SKIP() << "no findings kept";
    for (const auto& entry : std::filesystem::directory_iterator(dir, error)) {
        if (entry.path().filename().string()[0] == '.') continue;  // the folder's placeholder
        std::ifstream in(entry.path(), std::ios::binary);
        Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const Decoded d = decode(bytes);
        EXPECT_NE(d.code, 0) << entry.path().filename().string();
        EXPECT_TRUE(d.rgba.empty()) << entry.path().filename().string();
    }
}

}  // namespace
