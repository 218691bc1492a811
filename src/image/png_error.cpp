#include "image/png_error.h"

namespace sprinz {

const char* pngErrorText(PngError error) {
    switch (error) {
    case PngError::Ok: return "no error";
    case PngError::HuffmanPastEnd: return "Huffman code runs past the end of the compressed data";
    case PngError::HuffmanNoCode: return "bit sequence matches no Huffman code";
    case PngError::RepeatPreviousOverrun: return "code-length repeat 16 runs past the code count";
    case PngError::RepeatZeroShortOverrun: return "code-length repeat 17 runs past the code count";
    case PngError::RepeatZeroLongOverrun: return "code-length repeat 18 runs past the code count";
    case PngError::CodeLengthSymbol: return "code-length symbol above 18";
    case PngError::LiteralOverrun: return "literal passes the end of the decompression buffer";
    case PngError::DistanceSymbol: return "distance symbol above 29";
    case PngError::CopyOverrun: return "length/distance copy passes the end of the decompression buffer";
    case PngError::BlockType: return "deflate block type 3";
    case PngError::StoredLength: return "stored block LEN and NLEN are not complements";
    case PngError::StoredOverrun: return "stored block passes the end of the decompression buffer";
    case PngError::StoredPastData: return "stored block runs past the end of the compressed data";
    case PngError::ZlibCheck: return "zlib header check failed";
    case PngError::ZlibMethod: return "zlib method not deflate or window too large";
    case PngError::ZlibDictionary: return "zlib preset dictionary requested";
    case PngError::Signature: return "not a PNG signature";
    case PngError::FirstChunkNotHeader: return "first chunk is not IHDR";
    case PngError::NoChunkRoom: return "no room for another chunk header (no IEND)";
    case PngError::ColourType: return "colour type not 0, 2, 3, 4 or 6";
    case PngError::CompressionMethod: return "compression method not 0";
    case PngError::FilterMethod: return "filter method not 0";
    case PngError::InterlaceMethod: return "interlace method above 1";
    case PngError::ChunkPastEnd: return "chunk data runs past the end of the input";
    case PngError::FilterType: return "scanline filter type above 4";
    case PngError::BitDepth: return "bit depth not allowed for the colour type";
    case PngError::PaletteSize: return "PLTE with more than 256 entries";
    case PngError::TransparencyPalette: return "tRNS with more entries than the palette";
    case PngError::TransparencyGrey: return "tRNS of a grey image not 2 bytes";
    case PngError::TransparencyRgb: return "tRNS of an RGB image not 6 bytes";
    case PngError::TransparencyWithAlpha: return "tRNS on an image with alpha";
    case PngError::BackgroundPalette: return "bKGD of a palette image not 1 byte";
    case PngError::BackgroundGrey: return "bKGD of a grey image not 2 bytes";
    case PngError::BackgroundRgb: return "bKGD of an RGB image not 6 bytes";
    case PngError::PaletteIndex8: return "8-bit palette index out of range";
    case PngError::PaletteIndexLow: return "palette index of 1, 2 or 4 bits out of range";
    case PngError::EmptyInput: return "empty input";
    case PngError::TooLarge: return "image larger than the decoder accepts";
    case PngError::OutOfMemory: return "out of memory";
    case PngError::HeaderPastData: return "compressed data ends inside a header or extra bits";
    case PngError::DistanceTooFar: return "distance reaches before the start of the output";
    case PngError::RepeatWithoutPrevious: return "code-length repeat 16 with no previous length";
    case PngError::LengthSymbol: return "literal/length symbol 286 or 287";
    case PngError::OversubscribedCode: return "code lengths oversubscribed";
    }
    return "unknown error";
}

const char* pngErrorText(int code) { return pngErrorText(static_cast<PngError>(code)); }

}  // namespace sprinz
