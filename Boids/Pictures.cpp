/*
 * Reads BMP, TGA and JPEG files into Picture buffers for texture upload. ReadPictureFile picks a
 * reader by the name's ending. Each reader loads the whole file into memory and passes it to a
 * decoder. The decoders check sizes against the bytes held before copying, and report problems as
 * PictureFailure values with the captions below rather than as exceptions. Bitmap pixels have red
 * and blue exchanged through SwapRedBlue, TGA and JPEG pixels through CopyPixelSwapped.
 * TightlyPackedTexels removes any fill between rows.
 */
#include "Pictures.h"

#include "AsciiText.h"

#include "DataFolder.h"
#include "JpegDecoder.h"

#include <sys/stat.h>

#include <algorithm>
#include <cassert>
#include <cstdio>
#include <memory>

namespace tavren {

namespace {

const std::string BitmapCaption = "BMP Unit";
const std::string JpegCaption = "JPG Unit";
const std::string TgaMissingCaption = "TGA Texture";
const std::string TgaCaption = "TGA File Error";

constexpr size_t TgaHeaderSize = 18;
// Fits the uint16 sides of Picture, so the casts from the bitmap's int32 sides keep their value.
constexpr int32_t LargestSide = 65535;
// A run packet of two to five bytes stands for at most 128 pixels.
constexpr uint64_t LargestRunLength = 128;

// Little-endian reads; the caller keeps offset plus the width of the value inside bytes.
uint16_t ReadUint16(std::span<const uint8_t> bytes, size_t offset) {
    return static_cast<uint16_t>(bytes[offset] | bytes[offset + 1] << 8);
}

uint32_t ReadUint32(std::span<const uint8_t> bytes, size_t offset) {
    return static_cast<uint32_t>(bytes[offset]) | static_cast<uint32_t>(bytes[offset + 1]) << 8 |
           static_cast<uint32_t>(bytes[offset + 2]) << 16 |
           static_cast<uint32_t>(bytes[offset + 3]) << 24;
}

int32_t ReadInt32(std::span<const uint8_t> bytes, size_t offset) {
    return static_cast<int32_t>(ReadUint32(bytes, offset));
}

// Rounds up: 7 gives 8, 8 gives 8 and 0 gives 0.
uint64_t PaddedToFourBytes(uint64_t bytes) {
    return (bytes + 3) / 4 * 4;
}

std::string Quoted(const std::string& text) {
    return '"' + text + '"';
}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// The whole file, or nothing when it cannot be opened or read to its end.
std::optional<std::vector<uint8_t>> ReadWholeFile(const std::string& path) {
    // The deleter closes the file on every return below.
    const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        return std::nullopt;
    }
    std::vector<uint8_t> bytes;
    uint8_t block[65536];
    size_t count = 0;
    // fread returns 0 both at the end of the file and on an error; ferror tells the two apart.
    while ((count = std::fread(block, 1, sizeof(block), file.get())) > 0) {
        bytes.insert(bytes.end(), block, block + count);
    }
    if (std::ferror(file.get())) {
        return std::nullopt;
    }
    return bytes;
}

// A file, not a folder, by that name. stat takes the name's bytes as they are on both
// platforms (the ANSI code page on Windows).
bool FileExists(const std::string& path) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0 && !S_ISDIR(status.st_mode);
}

PictureFailure BitmapFailure(const std::string& text) {
    return {text, BitmapCaption};
}

PictureFailure JpegFailure(const std::string& fileName) {
    return {"Couldn't load JPG - " + Quoted(fileName), JpegCaption};
}

PictureFailure TgaFailure(const std::string& fileName, const std::string& reason) {
    return {"Couldn't load " + Quoted(fileName) + ". " + reason, TgaCaption};
}

PictureFailure TgaReadFailure(const std::string& fileName) {
    return {"Couldn't read file " + Quoted(fileName) + ".", TgaCaption};
}

// The result has the source's size. Bytes at the end that do not make a whole pixel stay zero.
std::vector<uint8_t> SwappedPixels(std::span<const uint8_t> source, int bytesPerPixel) {
    std::vector<uint8_t> pixels(source.size());
    for (size_t offset = 0; offset + bytesPerPixel <= source.size(); offset += bytesPerPixel) {
        CopyPixelSwapped(&source[offset], &pixels[offset], bytesPerPixel);
    }
    return pixels;
}

enum class PacketsEnd { PictureFilled, PastTheData, PastThePicture };

// Decodes the run-length packets of the TGA image type 10 until they fill pixels.
PacketsEnd DecodeTgaPackets(std::span<const uint8_t> data, int bytesPerPixel,
                            std::span<uint8_t> pixels) {
    const size_t pixelCount = pixels.size() / bytesPerPixel;
    size_t read = 0;
    size_t written = 0;
    while (written < pixelCount) {
        if (read >= data.size()) {
            return PacketsEnd::PastTheData;
        }
        // A header of 128 or more is a run of header - 127 pixels (1 to 128) sharing one stored
        // pixel. Below 128 it is a raw packet of header + 1 stored pixels. For example, 131 is a
        // run of 4 pixels followed by one pixel's bytes.
        const uint8_t header = data[read++];
        const bool isRun = header >= 128;
        const size_t count = isRun ? header - 127 : header + 1;
        // Checked before writing, so a packet never writes past pixels.
        if (count > pixelCount - written) {
            return PacketsEnd::PastThePicture;
        }
        const size_t packetBytes = (isRun ? 1 : count) * bytesPerPixel;
        if (packetBytes > data.size() - read) {
            return PacketsEnd::PastTheData;
        }
        for (size_t pixel = 0; pixel < count; ++pixel) {
            // A run reads its one stored pixel again for each pixel it fills.
            const size_t source = read + (isRun ? 0 : pixel * bytesPerPixel);
            CopyPixelSwapped(&data[source], &pixels[(written + pixel) * bytesPerPixel],
                             bytesPerPixel);
        }
        read += packetBytes;
        written += count;
    }
    return PacketsEnd::PictureFilled;
}

} // namespace

int ComponentCount(PixelFormat format) {
    return format == PixelFormat::Rgba ? 4 : 3;
}

// Row bytes rounded up to RowAlignment: width 5 in Rgb with alignment 4 gives 15, rounded to 16.
size_t Picture::RowStride() const {
    const size_t rowBytes = size_t{Width} * ComponentCount(Format);
    return (rowBytes + RowAlignment - 1) / RowAlignment * RowAlignment;
}

PictureReader ReaderFor(std::string_view fileName) {
    if (fileName.size() < 4) {
        return PictureReader::None;
    }
    // Only the last four characters count, so "x.jpeg" ends in ".PEG" and gets None.
    const std::string ending = AsciiUpper(fileName.substr(fileName.size() - 4));
    if (ending == ".BMP") {
        return PictureReader::Bitmap;
    }
    if (ending == ".JPG") {
        return PictureReader::Jpeg;
    }
    if (ending == ".TGA") {
        return PictureReader::Tga;
    }
    return PictureReader::None;
}

PictureResult ReadBmpFile(const std::string& fileName) {
    const auto file = ReadWholeFile(NativePath(fileName));
    if (!file) {
        return BitmapFailure("Error opening " + fileName);
    }
    return DecodeBitmap(*file);
}

PictureResult ReadJpegFile(const std::string& fileName) {
    // Tries the name as given, then the same name under "data\". If neither exists, the read of
    // the second path fails, and the message names the file as given.
    std::string path = NativePath(fileName);
    if (!FileExists(path)) {
        path = NativePath("data\\" + fileName);
    }
    const auto file = ReadWholeFile(path);
    if (!file) {
        return JpegFailure(fileName);
    }
    return DecodeJpeg(*file, fileName);
}

PictureResult ReadTgaFile(const std::string& fileName) {
    const std::string path = NativePath(fileName);
    // A missing file gets its own caption, apart from read and format failures.
    if (!FileExists(path)) {
        return PictureFailure{"File not found  - " + fileName, TgaMissingCaption};
    }
    const auto file = ReadWholeFile(path);
    if (!file) {
        return TgaReadFailure(fileName);
    }
    return DecodeTga(*file, fileName);
}

// Empty only for an ending no reader takes; a failed read is a PictureFailure inside the optional.
std::optional<PictureResult> ReadPictureFile(const std::string& fileName) {
    switch (ReaderFor(fileName)) {
    case PictureReader::Bitmap:
        return ReadBmpFile(fileName);
    case PictureReader::Jpeg:
        return ReadJpegFile(fileName);
    case PictureReader::Tga:
        return ReadTgaFile(fileName);
    case PictureReader::None:
        break;
    }
    return std::nullopt;
}

// Made for 24-bit, uncompressed, bottom-up bitmaps without a palette; the format fields are
// not checked. What is checked keeps every read and the upload inside the file's bytes.
PictureResult DecodeBitmap(std::span<const uint8_t> file) {
    if (file.size() < BitmapHeadersSize) {
        return BitmapFailure("Error reading bitmap header");
    }
    // Every offset read here ends within BitmapHeadersSize (the last ends at 50 of 54), so the
    // check above covers them all.
    const int32_t width = ReadInt32(file, 18);
    const int32_t height = ReadInt32(file, 22);
    const uint16_t bitCount = ReadUint16(file, 28);
    const uint32_t sizeImage = ReadUint32(file, 34);
    const uint32_t paletteBytes = ReadUint32(file, 46);

    const std::span<const uint8_t> afterHeaders = file.subspan(BitmapHeadersSize);
    if (afterHeaders.size() < paletteBytes) {
        return BitmapFailure("Error reading palette");
    }
    // Also rejects negative heights. The upper bound keeps the uint16 casts below exact.
    if (width <= 0 || height <= 0 || width > LargestSide || height > LargestSide) {
        return BitmapFailure("Unsupported bitmap size");
    }
    // Rows are filled up to a multiple of 4 bytes, in the file and in the upload alike.
    const uint64_t rowBits = uint64_t{static_cast<uint32_t>(width)} * bitCount;
    // The file's image size field when set, otherwise computed from the bit count. Width 3 at 24
    // bits and height 2 gives 72 bits, so 9 bytes, padded to 12 per row, for 24 in all; uploadSize
    // is also 12 times 2.
    const uint64_t size =
        sizeImage != 0 ? sizeImage : PaddedToFourBytes((rowBits + 7) / 8) * height;
    const uint64_t uploadSize = PaddedToFourBytes(uint64_t{3} * width) * height;
    const std::span<const uint8_t> data = afterHeaders.subspan(paletteBytes);
    // The first test makes the copied bytes exist. The second rejects files whose stated data is
    // shorter than 24-bit rows need.
    if (data.size() < size || size < uploadSize) {
        return BitmapFailure("Error reading bitmap data");
    }

    Picture picture;
    picture.Width = static_cast<uint16_t>(width);
    picture.Height = static_cast<uint16_t>(height);
    picture.Format = PixelFormat::Rgb;
    picture.RowAlignment = 4;
    // Copies only the upload's bytes; any data after them is dropped.
    picture.Pixels.assign(data.begin(), data.begin() + uploadSize);
    SwapRedBlue(picture.Pixels, width, height);
    return picture;
}

PictureResult DecodeTga(std::span<const uint8_t> file, const std::string& fileName) {
    if (file.size() < TgaHeaderSize) {
        return TgaReadFailure(fileName);
    }
    // The header byte at 0 is not read, so the pixel data is taken to start right after the 18
    // header bytes.
    const uint8_t colourMapType = file[1];
    const uint8_t imageType = file[2];
    const uint16_t width = ReadUint16(file, 12);
    const uint16_t height = ReadUint16(file, 14);
    const uint8_t pixelDepth = file[16];

    // Type 2 is uncompressed true colour and type 10 is run-length coded. The type is checked
    // first, so its message wins when several checks would fail.
    if (imageType != 2 && imageType != 10) {
        return TgaFailure(fileName, "Only 24 and 32bit TGA supported.");
    }
    if (colourMapType != 0) {
        return TgaFailure(fileName, "Colormapped TGA files not supported.");
    }
    if (pixelDepth != 24 && pixelDepth != 32) {
        return TgaFailure(fileName, "Only 24 and 32 bit TGA files supported.");
    }
    if (width == 0 || height == 0) {
        return TgaFailure(fileName, "Image has zero width or height.");
    }

    const int bytesPerPixel = pixelDepth / 8;
    const uint64_t pixelCount = uint64_t{width} * height;
    const std::span<const uint8_t> data = file.subspan(TgaHeaderSize);
    Picture picture;
    picture.Width = width;
    picture.Height = height;
    picture.Format = pixelDepth == 32 ? PixelFormat::Rgba : PixelFormat::Rgb;
    // Pixels follow each other without fill, so rows need no alignment.
    picture.RowAlignment = 1;
    if (imageType == 2) {
        const uint64_t size = pixelCount * bytesPerPixel;
        if (data.size() < size) {
            return TgaReadFailure(fileName);
        }
        picture.Pixels = SwappedPixels(data.first(size), bytesPerPixel);
        return picture;
    }
    // At most 128 pixels per packet of at least two bytes, so too little data is rejected before
    // the buffer is allocated. For example, a 1000 by 1000 picture here needs at least 7813 data
    // bytes.
    if (pixelCount > data.size() * LargestRunLength) {
        return TgaReadFailure(fileName);
    }
    picture.Pixels.resize(pixelCount * bytesPerPixel);
    switch (DecodeTgaPackets(data, bytesPerPixel, picture.Pixels)) {
    case PacketsEnd::PictureFilled:
        return picture;
    case PacketsEnd::PastThePicture:
        return TgaFailure(fileName, "A run-length packet runs past the image.");
    case PacketsEnd::PastTheData:
        break;
    }
    // Data ending too soon gets the same message as a truncated uncompressed file.
    return TgaReadFailure(fileName);
}

PictureResult DecodeJpeg(std::span<const uint8_t> file, const std::string& fileName) {
    const auto scanLines = DecodeJpegScanLines(file);
    if (!scanLines) {
        return JpegFailure(fileName);
    }
    return PictureFromBgrxScanLines(scanLines->Width, scanLines->Height, scanLines->Bgrx);
}

void SwapRedBlue(std::span<uint8_t> pixels, int width, int height) {
    // The same 4-byte row padding as the bitmap upload.
    const size_t rowStride = PaddedToFourBytes(size_t(3) * width);
    assert(height <= 0 || pixels.size() >= rowStride * height);
    for (int row = 0; row < height; ++row) {
        uint8_t* pixel = &pixels[row * rowStride];
        for (int column = 0; column < width; ++column, pixel += 3) {
            std::swap(pixel[0], pixel[2]);
        }
    }
}

// Alpha is copied unchanged for 4-byte pixels; for 3-byte pixels only three destination bytes are
// written.
void CopyPixelSwapped(const uint8_t* source, uint8_t* destination, int bytesPerPixel) {
    destination[0] = source[2];
    destination[1] = source[1];
    destination[2] = source[0];
    if (bytesPerPixel == 4) {
        destination[3] = source[3];
    }
}

Picture PictureFromBgrxScanLines(uint16_t width, uint16_t height, std::span<const uint8_t> bgrx) {
    const size_t rowBytes = size_t{width} * 4;
    assert(bgrx.size() >= rowBytes * height);
    Picture picture;
    picture.Width = width;
    picture.Height = height;
    picture.Format = PixelFormat::Rgba;
    picture.RowAlignment = 4;
    picture.Pixels.resize(rowBytes * height);
    for (size_t row = 0; row < height; ++row) {
        // Flips the order of rows: with height 3, row 0 comes from source row 2.
        const uint8_t* source = &bgrx[(height - 1 - row) * rowBytes];
        uint8_t* destination = &picture.Pixels[row * rowBytes];
        for (size_t column = 0; column < width; ++column, source += 4, destination += 4) {
            CopyPixelSwapped(source, destination, 4);
            // Set after the copy, because the source's fourth byte is ignored.
            destination[3] = 255;
        }
    }
    return picture;
}

// Copies the first width times components bytes from the start of each row. With width 5 in Rgb
// and alignment 4, that is 15 of every 16 bytes; where the stride equals the row bytes, it is a
// plain copy.
std::vector<uint8_t> TightlyPackedTexels(const Picture& picture) {
    const size_t rowBytes = size_t{picture.Width} * ComponentCount(picture.Format);
    std::vector<uint8_t> texels;
    texels.reserve(rowBytes * picture.Height);
    for (size_t row = 0; row < picture.Height; ++row) {
        const auto start = picture.Pixels.begin() + row * picture.RowStride();
        texels.insert(texels.end(), start, start + rowBytes);
    }
    return texels;
}

} // namespace tavren
