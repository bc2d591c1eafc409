#include "platform/PngCodec.h"

#include "platform/ImageLimits.h"
#include "platform/LargeImageBuffer.h"
#include "platform/PngRows.h"
#include "platform/PngSupport.h"
#include "platform/StraightAlpha.h"
#include "platform/WorkingFormat.h"

#include <QColorSpace>
#include <QSysInfo>

#include <libdeflate.h>
#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <csetjmp>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

// libpng reports errors by longjmp. Every function below that calls into
// libpng sets its own jump target and holds only trivially destructible
// locals, so a jump never skips a destructor; the owners of libpng's state
// and of the buffers live in the callers' frames.

namespace nilt::PngCodec {
namespace {

struct Source {
    const png_byte* data;
    size_t size;
    size_t position;
    // How far the last rows may read: libpng inflates whatever data
    // follows them to find the stream's end.
    size_t limit = SIZE_MAX;
};

void readBytes(png_structp png, png_bytep out, size_t length)
{
    auto* source = static_cast<Source*>(png_get_io_ptr(png));
    if (length > source->size - source->position)
        png_error(png, "truncated");
    if (length > source->limit - std::min(source->position, source->limit))
        png_error(png, "far more compressed data than its rows");
    std::memcpy(out, source->data + source->position, length);
    source->position += length;
}

// The whole image inflated straight into the image's own buffer; the rows
// are then unfiltered and premultiplied in place. Only a
// file whose every chunk is checked and known takes this road: anything
// unusual (or damaged) returns nothing and goes through libpng.

quint32 bigEndian32(const uchar* p)
{
    return quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | quint32(p[3]);
}

bool isType(const uchar* type, const char (&name)[5]) { return std::memcmp(type, name, 4) == 0; }

struct Chunks {
    quint32 width = 0;
    quint32 height = 0;
    int colorType = 0;
    int depth = 8;
    QByteArrayView palette; // PLTE
    QByteArrayView transparency; // tRNS
    std::vector<QByteArrayView> data; // the IDAT contents, in order
    std::optional<std::array<quint32, 2>> resolution;
    std::optional<QPoint> offset;
};

bool isSrgbProfile(QByteArrayView chunk)
{
    const qsizetype nameEnd = chunk.indexOf('\0');
    if (nameEnd < 1 || nameEnd > 79 || chunk.size() < nameEnd + 2 || chunk[nameEnd + 1] != 0)
        return false;
    static const QByteArray srgbProfile = QColorSpace(QColorSpace::SRgb).iccProfile();
    std::vector<char> profile(size_t(srgbProfile.size()));
    libdeflate_decompressor* inflater = libdeflate_alloc_decompressor();
    if (!inflater)
        return false;
    const QByteArrayView compressed = chunk.sliced(nameEnd + 2);
    size_t length = 0;
    const auto result = libdeflate_zlib_decompress(inflater, compressed.data(), size_t(compressed.size()),
                                                   profile.data(), profile.size(), &length);
    libdeflate_free_decompressor(inflater);
    return result == LIBDEFLATE_SUCCESS && length == profile.size()
           && std::memcmp(profile.data(), srgbProfile.constData(), profile.size()) == 0;
}

bool allowedDepth(int colorType, int depth)
{
    switch (colorType) {
    case 0:
        return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
    case 3:
        return depth == 1 || depth == 2 || depth == 4 || depth == 8;
    case 2:
    case 4:
    case 6:
        return depth == 8 || depth == 16;
    default:
        return false;
    }
}

int channelsOf(int colorType) { return colorType == 2 ? 3 : colorType == 4 ? 2 : colorType == 6 ? 4 : 1; }

// A transparency chunk as the colour type has it, within its samples'
// range; anything else libpng forgives or refuses in its own way.
bool transparencyFits(const Chunks& chunks, QByteArrayView content)
{
    if (chunks.colorType == 3)
        return !chunks.palette.empty() && !content.empty() && content.size() <= chunks.palette.size() / 3;
    if (chunks.colorType != 0 && chunks.colorType != 2)
        return false;
    const qsizetype samples = chunks.colorType == 0 ? 1 : 3;
    if (content.size() != samples * 2)
        return false;
    const auto* bytes = reinterpret_cast<const uchar*>(content.data());
    for (qsizetype i = 0; i < samples; ++i) {
        if ((unsigned(bytes[i * 2]) << 8 | bytes[i * 2 + 1]) >= (1u << chunks.depth))
            return false;
    }
    return true;
}

// The chunk list, each CRC checked. Nothing when a chunk is damaged, out of
// place, or one this road does not take.
std::optional<Chunks> plainChunks(QByteArrayView bytes)
{
    static constexpr uchar signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    const auto* data = reinterpret_cast<const uchar*>(bytes.data());
    const size_t size = size_t(bytes.size());
    if (size < 8 || std::memcmp(data, signature, 8) != 0)
        return std::nullopt;
    Chunks chunks;
    bool seenProfile = false;
    bool seenSrgbChunk = false;
    bool seenGamma = false;
    bool seenPrimaries = false;
    bool seenGammaOrPrimaries = false;
    for (size_t at = 8;;) {
        if (size - at < 12)
            return std::nullopt;
        const quint32 length = bigEndian32(data + at);
        if (length > 0x7fffffffu || size - at - 12 < length)
            return std::nullopt;
        const uchar* type = data + at + 4;
        const uchar* body = type + 4;
        if (libdeflate_crc32(0, type, size_t(length) + 4) != bigEndian32(body + length))
            return std::nullopt;
        const QByteArrayView content(reinterpret_cast<const char*>(body), qsizetype(length));
        const bool first = at == 8;
        at += size_t(length) + 12;
        if (first != isType(type, "IHDR"))
            return std::nullopt;
        if (isType(type, "IHDR")) {
            if (length != 13)
                return std::nullopt;
            chunks.width = bigEndian32(body);
            chunks.height = bigEndian32(body + 4);
            chunks.depth = body[8];
            chunks.colorType = body[9];
            // Interlaced files are libpng's.
            if (chunks.width == 0 || chunks.height == 0 || chunks.width > 0x7fffffffu || chunks.height > 0x7fffffffu
                || !allowedDepth(chunks.colorType, chunks.depth) || body[10] != 0 || body[11] != 0 || body[12] != 0)
                return std::nullopt;
        } else if (isType(type, "IDAT")) {
            chunks.data.push_back(content);
        } else if (isType(type, "IEND")) {
            // Without an sRGB chunk gAMA and cHRM would tag the file with
            // another colour space.
            if (length != 0 || chunks.data.empty() || (seenGammaOrPrimaries && !seenSrgbChunk)
                || (chunks.colorType == 3 && chunks.palette.empty()))
                return std::nullopt;
            return chunks;
        } else if (!chunks.data.empty()) {
            // Chunks after the image data (or between its parts): libpng's
            // to judge.
            return std::nullopt;
        } else if (isType(type, "iCCP") && !seenProfile) {
            if (!isSrgbProfile(content))
                return std::nullopt;
            seenProfile = true;
        } else if (isType(type, "sRGB") && !seenProfile) {
            if (length != 1 || body[0] > 3)
                return std::nullopt;
            seenProfile = true;
            seenSrgbChunk = true;
        } else if (isType(type, "gAMA") && !seenGamma) {
            // sRGB's own values only, which libpng finds consistent with
            // the sRGB chunk; any other is libpng's to judge.
            static constexpr uchar srgbGamma[4] = {0, 0, 0xb1, 0x8f}; // 45455
            if (length != 4 || std::memcmp(body, srgbGamma, 4) != 0)
                return std::nullopt;
            seenGamma = seenGammaOrPrimaries = true;
        } else if (isType(type, "cHRM") && !seenPrimaries) {
            static constexpr quint32 srgbPrimaries[8] = {31270, 32900, 64000, 33000, 30000, 60000, 15000, 6000};
            if (length != 32)
                return std::nullopt;
            for (int i = 0; i < 8; ++i) {
                if (bigEndian32(body + i * 4) != srgbPrimaries[i])
                    return std::nullopt;
            }
            seenPrimaries = seenGammaOrPrimaries = true;
        } else if (isType(type, "PLTE") && chunks.colorType == 3 && chunks.palette.empty()
                   && chunks.transparency.empty()) {
            if (length == 0 || length % 3 != 0 || length / 3 > (1u << chunks.depth))
                return std::nullopt;
            chunks.palette = content;
        } else if (isType(type, "tRNS") && chunks.transparency.empty()) {
            if (!transparencyFits(chunks, content))
                return std::nullopt;
            chunks.transparency = content;
        } else if (isType(type, "pHYs") && !chunks.resolution) {
            if (length != 9 || body[8] > 1)
                return std::nullopt;
            chunks.resolution =
                body[8] == 1 ? std::array{bigEndian32(body), bigEndian32(body + 4)} : std::array<quint32, 2>{0, 0};
        } else if (isType(type, "oFFs") && !chunks.offset) {
            if (length != 9 || body[8] > 1)
                return std::nullopt;
            chunks.offset = body[8] == 0 ? QPoint(qint32(bigEndian32(body)), qint32(bigEndian32(body + 4))) : QPoint();
        } else {
            return std::nullopt;
        }
    }
}

// The image data in one piece for libdeflate, which is several times
// quicker than zlib's streaming inflate. Past this the parts are not joined:
// the copy would be another buffer the size of a large file. Below it lies
// a 16-bit 4096 x 4096 image's, noisy low bytes and all, whose inflate is
// most of its decode.
constexpr size_t largestJoinedData = 256 * 1024 * 1024;

bool inflateJoined(const std::vector<QByteArrayView>& parts, size_t total, uchar* out, size_t outSize)
{
    QByteArrayView stream = parts.front();
    // A large join in a block whose pages come present in one call (or a
    // spare's, already present): faulted in page by page, a 16-bit image's
    // data cost a tenth of its decode again.
    std::shared_ptr<std::uint8_t[]> block;
    std::vector<char> joined;
    if (parts.size() > 1) {
        block = largeByteBlock(total);
        if (!block)
            joined.resize(total);
        char* to = block ? reinterpret_cast<char*>(block.get()) : joined.data();
        for (QByteArrayView part : parts) {
            std::memcpy(to, part.data(), size_t(part.size()));
            to += part.size();
        }
        stream = QByteArrayView(block ? reinterpret_cast<const char*>(block.get()) : joined.data(), qsizetype(total));
    }
    const std::unique_ptr<libdeflate_decompressor, void (*)(libdeflate_decompressor*)> inflater(
        libdeflate_alloc_decompressor(), libdeflate_free_decompressor);
    if (!inflater)
        return false;
    size_t consumed = 0;
    size_t produced = 0;
    return libdeflate_zlib_decompress_ex(inflater.get(), stream.data(), size_t(stream.size()), out, outSize, &consumed,
                                         &produced)
               == LIBDEFLATE_SUCCESS
           && consumed == size_t(stream.size()) && produced == outSize;
}

// The same streamed through zlib part by part, straight into `out`.
bool inflateInParts(const std::vector<QByteArrayView>& parts, uchar* out, size_t outSize)
{
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return false;
    const std::unique_ptr<z_stream, int (*)(z_stream*)> owner(&stream, inflateEnd);
    size_t produced = 0;
    for (size_t i = 0; i < parts.size(); ++i) {
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(parts[i].data()));
        stream.avail_in = uInt(parts[i].size());
        while (stream.avail_in > 0) {
            if (produced == outSize)
                return false; // data past the rows: libpng's to judge
            const size_t room = std::min<size_t>(outSize - produced, std::numeric_limits<uInt>::max());
            stream.next_out = out + produced;
            stream.avail_out = uInt(room);
            const int result = inflate(&stream, Z_NO_FLUSH);
            produced += room - stream.avail_out;
            if (result == Z_STREAM_END)
                return i + 1 == parts.size() && stream.avail_in == 0 && produced == outSize;
            if (result != Z_OK)
                return false;
        }
    }
    return false;
}

// What a row's unfiltered samples become: the working pixels of its
// colour type, a palette's entries or a key colour's clear pixels taken in.
struct RowLayout {
    int colorType = 0;
    int depth = 8;
    int channels = 3;
    int width = 0;
    std::array<std::uint32_t, 256> palette{}; // premultiplied entries
    int entries = 0;
    std::optional<std::array<quint16, 3>> key; // grey, or red, green and blue

    // False when an index lies beyond the palette.
    bool layOut(const uchar* samples, uchar* eight, uchar* out) const
    {
        const uchar* bytes = samples;
        if (depth == 16) {
            PngRows::scaleSixteenToEight(samples, eight, size_t(width) * size_t(channels));
            bytes = eight;
        } else if (depth < 8) {
            PngRows::unpackSamples(samples, eight, width, depth);
            if (colorType == 0) {
                const int scale = 255 / ((1 << depth) - 1);
                for (int x = 0; x < width; ++x)
                    eight[x] = uchar(eight[x] * scale);
            }
            bytes = eight;
        }
        switch (colorType) {
        case 0:
            PngRows::greyToWorking(bytes, out, width);
            break;
        case 2:
            PngRows::rgbToWorking(bytes, out, width);
            break;
        case 3:
            for (int x = 0; x < width; ++x) {
                if (bytes[x] >= entries)
                    return false;
                std::memcpy(out + size_t(x) * 4, &palette[bytes[x]], 4);
            }
            return true;
        case 4:
            PngRows::greyAlphaToWorking(bytes, out, width);
            return true;
        default:
            PngRows::rgbaToWorking(bytes, out, width);
            return true;
        }
        if (key)
            clearKeyed(samples, bytes, out);
        return true;
    }

    // The key compares with the stored samples: all 16 bits of deep ones,
    // the unpacked value (scaled alike) of shallow grey.
    void clearKeyed(const uchar* samples, const uchar* bytes, uchar* out) const
    {
        const auto sample = [&](int x, int c) -> unsigned {
            const size_t i = size_t(x) * size_t(channels) + size_t(c);
            return depth == 16 ? unsigned(samples[i * 2]) << 8 | samples[i * 2 + 1] : bytes[i];
        };
        std::array<unsigned, 3> wanted{(*key)[0], (*key)[1], (*key)[2]};
        if (depth < 8)
            wanted[0] *= 255 / ((1 << depth) - 1);
        for (int x = 0; x < width; ++x) {
            bool matches = true;
            for (int c = 0; c < channels; ++c)
                matches = matches && sample(x, c) == wanted[size_t(c)];
            if (matches)
                std::memset(out + size_t(x) * 4, 0, 4);
        }
    }
};

// Rows are undone into a few rows of their own (one, or a run of those
// undone together) and laid out from there, while in cache.
bool layOutRows(const uchar* filtered, size_t rowBytes, int bpp, const RowLayout& layout, QImage& image)
{
    constexpr int kept = PngRows::serialRowsAtOnce + 1;
    const size_t stride = rowBytes + PngRows::readSlack;
    std::vector<uchar> rows(stride * kept + size_t(layout.width) * size_t(layout.channels) + PngRows::readSlack, 0);
    // The row above first, then those being undone.
    std::array<uchar*, kept> held{};
    for (int i = 0; i < kept; ++i)
        held[size_t(i)] = rows.data() + stride * size_t(i);
    uchar* eight = rows.data() + stride * kept;
    const int height = image.height();
    for (int y = 0; y < height;) {
        int undone =
            bpp == 1
                ? PngRows::unfilterSerialRows(filtered, rowBytes + 1, held[0], &held[1], rowBytes, height - y)
                : PngRows::unfilterPixelRowPair(filtered, rowBytes + 1, held[0], &held[1], rowBytes, bpp, height - y);
        if (undone == 0) {
            if (!PngRows::unfilter(filtered[0], filtered + 1, held[0], held[1], rowBytes, bpp))
                return false;
            undone = 1;
        }
        filtered += (rowBytes + 1) * size_t(undone);
        // Rows are written over filtered bytes already read, never ahead.
        for (int i = 0; i < undone; ++i) {
            if (!layout.layOut(held[size_t(i) + 1], eight, image.scanLine(y + i)))
                return false;
        }
        y += undone;
        std::swap(held[0], held[size_t(undone)]);
    }
    return true;
}

std::optional<std::expected<QImage, ImageCodecError>> decodeWhole(QByteArrayView bytes)
{
    const std::optional<Chunks> chunks = plainChunks(bytes);
    if (!chunks)
        return std::nullopt;
    if (!ImageLimits::allows(chunks->width, chunks->height))
        return std::unexpected(ImageCodecError::tooLarge(ImageFileFormat::png, chunks->width, chunks->height));
    const int channels = channelsOf(chunks->colorType);
    const size_t rowBytes = (size_t(chunks->width) * size_t(channels * chunks->depth) + 7) / 8;
    const size_t filteredSize = (rowBytes + 1) * chunks->height;
    const size_t imageSize = size_t(chunks->width) * 4 * chunks->height;
    // The filtered rows sit where writing row y never reaches row y + 1's
    // filtered bytes: at the start when they are longer than the pixels
    // (RGBA, 16 bits), at the end when shorter (RGB, grey, palettes).
    const qsizetype spareBytes = qsizetype(filteredSize > imageSize ? filteredSize - imageSize : 0);
    QImage image = largeImage(QSize(int(chunks->width), int(chunks->height)), workingFormat, spareBytes);
    if (image.isNull() || size_t(image.bytesPerLine()) != size_t(chunks->width) * 4)
        return std::nullopt;
    uchar* filtered = image.bits() + (imageSize > filteredSize ? imageSize - filteredSize : 0);

    size_t total = 0;
    for (QByteArrayView part : chunks->data)
        total += size_t(part.size());
    // Exactly the rows, the stream ending in the last IDAT and its checksum
    // right: anything else is libpng's to judge (it forgives some of it).
    if (!(total <= largestJoinedData ? inflateJoined(chunks->data, total, filtered, filteredSize)
                                     : inflateInParts(chunks->data, filtered, filteredSize)))
        return std::nullopt;
    RowLayout layout;
    layout.colorType = chunks->colorType;
    layout.depth = chunks->depth;
    layout.channels = channels;
    layout.width = int(chunks->width);
    const auto* transparency = reinterpret_cast<const uchar*>(chunks->transparency.data());
    if (chunks->colorType == 3) {
        // Entries as libpng's road lays them out, alpha from the
        // transparency chunk (opaque past its end), premultiplied.
        const auto* entries = reinterpret_cast<const uchar*>(chunks->palette.data());
        layout.entries = int(chunks->palette.size() / 3);
        std::array<uchar, 256 * 4> table{};
        for (int i = 0; i < layout.entries; ++i) {
            std::memcpy(table.data() + i * 4, entries + i * 3, 3);
            table[size_t(i) * 4 + 3] = i < chunks->transparency.size() ? transparency[i] : 255;
        }
        premultiplyRowRgba8(table.data(), table.data(), layout.entries);
        std::memcpy(layout.palette.data(), table.data(), table.size());
    } else if (!chunks->transparency.empty()) {
        std::array<quint16, 3> key{};
        for (qsizetype i = 0; i * 2 < chunks->transparency.size(); ++i)
            key[size_t(i)] = quint16(transparency[i * 2] << 8 | transparency[i * 2 + 1]);
        layout.key = key;
    }
    const int bpp = std::max(1, channels * chunks->depth / 8);
    // An index beyond the palette is libpng's road's to word.
    if (!layOutRows(filtered, rowBytes, bpp, layout, image))
        return std::nullopt;
    // The filtered rows past the pixels (RGBA, 16 bits) are read no more.
    releaseLargeImageSpare(image, spareBytes);

    if (chunks->resolution && (*chunks->resolution)[0] > 0 && (*chunks->resolution)[1] > 0) {
        image.setDotsPerMeterX(int((*chunks->resolution)[0]));
        image.setDotsPerMeterY(int((*chunks->resolution)[1]));
    }
    if (chunks->offset)
        image.setOffset(*chunks->offset);
    return image;
}

struct Reader {
    ErrorText error;
    bool memoryRefused = false;
    png_structp png = nullptr;
    png_infop info = nullptr;
    png_infop end = nullptr;
    Reader()
    {
        png = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, &error, jumpOnError, ignoreWarning, &memoryRefused,
                                       allocateNoting, releaseNoted);
        if (png) {
            info = png_create_info_struct(png);
            end = png_create_info_struct(png);
        }
    }
    ~Reader() { png_destroy_read_struct(&png, &info, &end); }
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;
};

bool readHeader(png_structp png, png_infop info, Source* source)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_read_fn(png, source, readBytes);
    png_read_info(png, info);
    return true;
}

// The colour space the file declares, as colour-managed readers take it: a
// usable profile first, then the sRGB chunk, then the gamma on the cHRM
// chunk's primaries (sRGB's when there is none, or when they are unusable).
// Invalid when untagged or when nothing declared is usable.
QColorSpace declaredColorSpace(png_structp png, png_infop info)
{
    png_charp name = nullptr;
    int compression = 0;
    png_bytep profile = nullptr;
    png_uint_32 length = 0;
    if (png_get_iCCP(png, info, &name, &compression, &profile, &length)) {
        static const QByteArray srgbProfile = QColorSpace(QColorSpace::SRgb).iccProfile();
        const QByteArrayView given(reinterpret_cast<const char*>(profile), qsizetype(length));
        if (given == srgbProfile)
            return QColorSpace(QColorSpace::SRgb);
        if (QColorSpace space = QColorSpace::fromIccProfile(given.toByteArray()); space.isValid())
            return space;
    }
    if (png_get_valid(png, info, PNG_INFO_sRGB))
        return QColorSpace(QColorSpace::SRgb);
    double fileGamma = 0;
    if (!png_get_gAMA(png, info, &fileGamma) || fileGamma <= 0)
        return {};
    const float gamma = float(1 / fileGamma);
    double white[2], red[2], green[2], blue[2];
    if (png_get_cHRM(png, info, &white[0], &white[1], &red[0], &red[1], &green[0], &green[1], &blue[0], &blue[1])) {
        const QColorSpace space({white[0], white[1]}, {red[0], red[1]}, {green[0], green[1]}, {blue[0], blue[1]},
                                QColorSpace::TransferFunction::Gamma, gamma);
        if (space.isValid())
            return space;
    }
    return QColorSpace(QColorSpace::Primaries::SRgb, QColorSpace::TransferFunction::Gamma, gamma);
}

// libpng's transforms for every colour type, depth and transparency form:
// palettes as one index byte a pixel (laid out by expandPaletteRow), all
// else as RGBA of 8 bits, or of 16 in the machine's order when `deep`, a
// key colour becoming alpha. The bytes of a row libpng then gives, 0 when
// it refused.
size_t setUpRows(png_structp png, png_infop info, bool deep, int* passes)
{
    if (setjmp(png_jmpbuf(png)))
        return 0;
    const int colorType = png_get_color_type(png, info);
    if (colorType == PNG_COLOR_TYPE_PALETTE) {
        png_set_packing(png);
    } else {
        png_set_expand(png);
        if (png_get_bit_depth(png, info) == 16) {
            if (deep) {
                if constexpr (QSysInfo::ByteOrder == QSysInfo::LittleEndian)
                    png_set_swap(png);
            } else {
                png_set_scale_16(png);
            }
        }
        if (!(colorType & PNG_COLOR_MASK_COLOR))
            png_set_gray_to_rgb(png);
        if (!(colorType & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png, info, PNG_INFO_tRNS))
            png_set_filler(png, deep ? 0xffff : 0xff, PNG_FILLER_AFTER);
    }
    *passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    return png_get_rowbytes(png, info);
}

// After the last rows only the stream's end may follow: a few kilobytes
// more can stand for gigabytes, which libpng would inflate for nothing.
constexpr size_t largestDataAfterRows = 16 * 1024;

// Every pass of every row into the image's own rows; those that are final
// as they come (one pass, 8-bit RGBA) are premultiplied while in cache.
// The last two calls (the last row that holds data, interlaced or not, is
// among them) may read their own rows' data and little more.
bool readRows(png_structp png, Source* source, uchar* bits, qsizetype stride, int width, int height, int passes,
              bool premultiplyAsRead)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    const size_t lastRowsData = 2 * (size_t(width) * 8 + 1) * 9 / 8 + largestDataAfterRows;
    for (int pass = 0; pass < passes; ++pass) {
        for (int y = 0; y < height; ++y) {
            if (pass == passes - 1 && y == std::max(height - 2, 0))
                source->limit = source->position + lastRowsData;
            uchar* row = bits + y * stride;
            png_read_row(png, row, nullptr);
            if (premultiplyAsRead)
                premultiplyRowRgba8(row, row, width);
        }
    }
    source->limit = SIZE_MAX;
    return true;
}

bool readEnd(png_structp png, png_infop end)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_read_end(png, end);
    return true;
}

// A palette's entries as RGBA pixels, alpha from the transparency chunk,
// premultiplied unless `straight`. The number of entries is returned.
int paletteTable(png_structp png, png_infop info, bool straight, std::array<uchar, 256 * 4>& table)
{
    png_colorp palette = nullptr;
    int entries = 0;
    if (!png_get_PLTE(png, info, &palette, &entries))
        return 0;
    png_bytep alphas = nullptr;
    int alphaCount = 0;
    png_get_tRNS(png, info, &alphas, &alphaCount, nullptr);
    entries = std::clamp(entries, 0, 256);
    for (int i = 0; i < entries; ++i) {
        table[size_t(i) * 4] = palette[i].red;
        table[size_t(i) * 4 + 1] = palette[i].green;
        table[size_t(i) * 4 + 2] = palette[i].blue;
        table[size_t(i) * 4 + 3] = alphas && i < alphaCount ? alphas[i] : 255;
    }
    if (!straight)
        premultiplyRowRgba8(table.data(), table.data(), entries);
    return entries;
}

// A row of index bytes at its start laid out as RGBA in place, from the
// right, so that no index is overwritten before it is read. False when an
// index lies beyond the palette.
bool expandPaletteRow(uchar* row, int width, const std::array<uchar, 256 * 4>& table, int entries)
{
    for (int x = width - 1; x >= 0; --x) {
        const int index = row[x];
        if (index >= entries)
            return false;
        std::memcpy(row + size_t(x) * 4, table.data() + size_t(index) * 4, 4);
    }
    return true;
}

void readTexts(png_structp png, png_infop info, QImage& image)
{
    png_textp texts = nullptr;
    int count = 0;
    png_get_text(png, info, &texts, &count);
    for (int i = 0; i < count; ++i) {
        const QString key = QString::fromLatin1(texts[i].key);
#ifdef PNG_iTXt_SUPPORTED
        if (texts[i].itxt_length > 0) {
            image.setText(key, QString::fromUtf8(texts[i].text, qsizetype(texts[i].itxt_length)));
            continue;
        }
#endif
        image.setText(key, QString::fromLatin1(texts[i].text, qsizetype(texts[i].text_length)));
    }
}

ImageCodecError damaged(const char* problem)
{
    return ImageCodecError::malformed(ImageFileFormat::png,
                                      QStringLiteral("the file is damaged (%1)").arg(QString::fromLatin1(problem)));
}

// Any PNG through libpng straight into the final image's rows. Untagged and
// sRGB files come out in the working format; others straight, in 8 bits or
// (from 16-bit files) 16, tagged with their colour space for the caller
// to convert.
std::expected<QImage, ImageCodecError> decodeGeneral(QByteArrayView bytes)
{
    Reader reader;
    if (!reader.png || !reader.info || !reader.end)
        return std::unexpected(ImageCodecError::outOfMemory(ImageFileFormat::png));
    const auto failed = [&reader](const char* problem) {
        return reader.memoryRefused ? ImageCodecError::outOfMemory(ImageFileFormat::png) : damaged(problem);
    };
    Source source{reinterpret_cast<const png_byte*>(bytes.data()), size_t(bytes.size()), 0};
    if (!readHeader(reader.png, reader.info, &source))
        return std::unexpected(failed(reader.error.text));
    const png_uint_32 width = png_get_image_width(reader.png, reader.info);
    const png_uint_32 height = png_get_image_height(reader.png, reader.info);
    if (!ImageLimits::allows(width, height))
        return std::unexpected(ImageCodecError::tooLarge(ImageFileFormat::png, width, height));

    const QColorSpace space = declaredColorSpace(reader.png, reader.info);
    const bool converted = space.isValid() && space != QColorSpace(QColorSpace::SRgb);
    const bool palette = png_get_color_type(reader.png, reader.info) == PNG_COLOR_TYPE_PALETTE;
    const bool deep = converted && png_get_bit_depth(reader.png, reader.info) == 16;
    int passes = 1;
    const size_t rowBytes = setUpRows(reader.png, reader.info, deep, &passes);
    if (rowBytes != size_t(width) * (palette ? 1 : deep ? 8 : 4))
        return std::unexpected(failed(reader.error.text[0] ? reader.error.text : "unexpected row layout"));

    const QImage::Format format = !converted ? workingFormat : deep ? QImage::Format_RGBA64 : QImage::Format_RGBA8888;
    QImage image = largeImage(QSize(int(width), int(height)), format);
    if (image.isNull())
        return std::unexpected(ImageCodecError::outOfMemory(ImageFileFormat::png));
    const bool finalAsRead = !palette && !converted && passes == 1;
    if (!readRows(reader.png, &source, image.bits(), image.bytesPerLine(), int(width), int(height), passes,
                  finalAsRead))
        return std::unexpected(failed(reader.error.text));
    if (palette) {
        std::array<uchar, 256 * 4> table{};
        const int entries = paletteTable(reader.png, reader.info, converted, table);
        for (int y = 0; y < int(height); ++y) {
            if (!expandPaletteRow(image.scanLine(y), int(width), table, entries))
                return std::unexpected(damaged("a pixel's index lies beyond the palette"));
        }
    } else if (!converted && !finalAsRead) {
        for (int y = 0; y < int(height); ++y)
            premultiplyRowRgba8(image.scanLine(y), image.scanLine(y), int(width));
    }
    if (!readEnd(reader.png, reader.end))
        return std::unexpected(failed(reader.error.text));

    readTexts(reader.png, reader.info, image);
    readTexts(reader.png, reader.end, image);
    const png_uint_32 xResolution = png_get_x_pixels_per_meter(reader.png, reader.info);
    const png_uint_32 yResolution = png_get_y_pixels_per_meter(reader.png, reader.info);
    if (xResolution > 0 && yResolution > 0) {
        image.setDotsPerMeterX(int(xResolution));
        image.setDotsPerMeterY(int(yResolution));
    }
    png_int_32 offsetX = 0;
    png_int_32 offsetY = 0;
    int offsetUnit = 0;
    if (png_get_oFFs(reader.png, reader.info, &offsetX, &offsetY, &offsetUnit) && offsetUnit == PNG_OFFSET_PIXEL)
        image.setOffset(QPoint(offsetX, offsetY));
    if (converted)
        image.setColorSpace(space);
    return image;
}

} // namespace

std::expected<QImage, ImageCodecError> decode(QByteArrayView bytes)
{
    if (auto whole = decodeWhole(bytes))
        return std::move(*whole);
    return decodeGeneral(bytes);
}

} // namespace nilt::PngCodec
