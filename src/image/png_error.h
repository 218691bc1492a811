// Every way decoding a PNG can fail, one code each. The numbers are part of
// the plug-in's interface (tools print them), so they never change.
#pragma once

namespace sprinz {

enum class PngError : int {
    Ok = 0,

    // zlib and deflate
    HuffmanPastEnd = 10,          // next bit of a Huffman code lies past the data
    HuffmanNoCode = 11,           // bit sequence leads out of the code tree
    RepeatPreviousOverrun = 13,   // code-length repeat 16 runs past the count
    RepeatZeroShortOverrun = 14,  // repeat 17 runs past the count
    RepeatZeroLongOverrun = 15,   // repeat 18 runs past the count
    CodeLengthSymbol = 16,        // code-length symbol above 18
    LiteralOverrun = 17,          // literal would pass the end of the buffer
    DistanceSymbol = 18,          // distance symbol above 29
    CopyOverrun = 19,             // length/distance copy would pass the end
    BlockType = 20,               // block type 3
    StoredLength = 21,            // stored LEN and NLEN are not complements
    StoredOverrun = 22,           // stored block would pass the end of the buffer
    StoredPastData = 23,          // stored block data runs past the data
    ZlibCheck = 24,               // CMF * 256 + FLG not divisible by 31
    ZlibMethod = 25,              // method not 8 or window field above 7
    ZlibDictionary = 26,          // preset dictionary requested

    // PNG structure
    Signature = 28,
    FirstChunkNotHeader = 29,
    NoChunkRoom = 30,             // no room for another chunk header (or no IEND)
    ColourType = 31,
    CompressionMethod = 32,
    FilterMethod = 33,
    InterlaceMethod = 34,
    ChunkPastEnd = 35,
    FilterType = 36,
    BitDepth = 37,
    PaletteSize = 38,
    TransparencyPalette = 39,
    TransparencyGrey = 40,
    TransparencyRgb = 41,
    TransparencyWithAlpha = 42,
    BackgroundPalette = 43,
    BackgroundGrey = 44,
    BackgroundRgb = 45,
    PaletteIndex8 = 46,
    PaletteIndexLow = 47,
    EmptyInput = 48,

    // Our own limits and the cases the format leaves open.
    TooLarge = 49,                // byte counts past the decoder's limits
    OutOfMemory = 50,
    HeaderPastData = 51,          // data ends inside a header field or extra bits
    DistanceTooFar = 52,          // distance reaches before the start of output
    RepeatWithoutPrevious = 53,   // repeat 16 as the first code length
    LengthSymbol = 54,            // literal/length symbol 286 or 287
    OversubscribedCode = 55,      // code lengths describe more codes than fit
};

// A short English text for tools; "unknown error" for numbers not listed.
const char* pngErrorText(PngError error);
const char* pngErrorText(int code);

}  // namespace sprinz
