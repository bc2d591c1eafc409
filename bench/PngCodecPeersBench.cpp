// Our PNG codec beside libpng used the plain way, in one process: each case
// times ours in the benchmark loop, then ours and the peer in turn a few
// times, and reports the peer's best time divided by ours (above 1: we are
// faster). Ours does more than the peer: it premultiplies while decoding and
// unpremultiplies while encoding, and tags the file sRGB.
//
// xQtReader is the general path (Qt's reader, then premultiplying the whole
// image) the direct decoder replaced, for the record.

#include "PngPeer.h"

#include "platform/ImageCodecs.h"
#include "platform/StraightAlpha.h"

#include <QBuffer>
#include <QColorSpace>
#include <QImageReader>

#include "PaintedLayerImage.h"

#include <benchmark/benchmark.h>
#include <png.h>

#include <csetjmp>
#include <cstring>
#include <map>
#include <random>
#include <vector>

namespace nilt {
namespace {

constexpr int pngCodecPeersSide = 4096;

bench::PngPeerImage straightCopy(const QImage& premultiplied)
{
    bench::PngPeerImage image{premultiplied.width(), premultiplied.height(), {}};
    image.rgba.resize(size_t(image.width) * size_t(image.height) * 4);
    for (int y = 0; y < image.height; ++y)
        unpremultiplyRowRgba8(premultiplied.constScanLine(y), image.rgba.data() + size_t(y) * image.width * 4,
                              image.width);
    return image;
}

void report(benchmark::State& state, std::pair<double, double> best, const char* peerName)
{
    state.counters["oursBestMs"] = best.first * 1000;
    state.counters[peerName] = best.second / best.first;
    state.SetBytesProcessed(state.iterations() * int64_t(pngCodecPeersSide) * pngCodecPeersSide * 4);
}

void BM_PngDecodeBesideLibpng(benchmark::State& state)
{
    const QByteArray bytes = *ImageCodecs::encodePNG(bench::paintedLayerImage(), 6);
    const auto ours = [&] {
        auto image = ImageCodecs::decode(bytes);
        if (!image)
            state.SkipWithError("our decoder failed");
        benchmark::DoNotOptimize(image);
    };
    const auto peer = [&] {
        bench::PngPeerImage image;
        if (!bench::libpngDecode(reinterpret_cast<const unsigned char*>(bytes.constData()), size_t(bytes.size()),
                                 image))
            state.SkipWithError("libpng failed");
        benchmark::DoNotOptimize(image.rgba.data());
    };
    const auto qtReader = [&] {
        QByteArray data = bytes;
        QBuffer buffer(&data);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, "png");
        QImage image = toPremultipliedRgba8888(reader.read());
        benchmark::DoNotOptimize(image.constBits());
    };
    for (auto _ : state)
        ours();
    report(state, bench::bestOfAlternating(3, ours, peer), "xLibpng");
    const auto qtBest = bench::bestOfAlternating(2, ours, qtReader);
    state.counters["xQtReader"] = qtBest.second / qtBest.first;
}
BENCHMARK(BM_PngDecodeBesideLibpng)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

// Each colour type an open meets, written by libpng at level 6 with its own
// filter choice from the painted layer's straight pixels (grey from their
// luminance, palettes from their top bits, 16 bits with noisy low bytes).
// What is held equal: the same file, and the same pixels out, checked once
// before timing: libpng expands to 8-bit RGBA (palette, grey, key colour
// and depth transforms, 16 bits scaled with rounding, a filler for opaque
// types) into one buffer reused by every run, and premultiplies each row
// with alpha while it is in cache with our vector row kernel, libpng having
// no premultiply of the same rounding. Ours makes a new image each run, in
// the memory the last run's image let go, which the process keeps present
// for the next image of its size as it does for every large one; a first
// open, with no such image let go before, also pays for fresh pages (the
// kernel's clearing and a trap per page, 10 to 70 ms for 64 MB on a loaded
// virtual machine), which the peer's reused buffer never does.
enum class PngCase {
    rgb8,
    rgba8,
    grey8,
    greyAlpha8,
    palette8,
    paletteAlpha8,
    rgb16,
    rgba16,
    rgb16Srgb,
    rgba16Srgb,
    rgb8SrgbProfile,
    grey16
};

struct PngCaseFile {
    const char* name;
    QByteArray bytes;
};

void appendTo(png_structp png, png_bytep data, size_t length)
{
    static_cast<QByteArray*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), qsizetype(length));
}

void flushNothing(png_structp) {}

struct RawImage {
    int colorType;
    int depth;
    std::vector<png_color> palette;
    std::vector<png_byte> paletteAlpha;
    bool srgbChunk = false;
    bool srgbProfile = false;
    std::vector<unsigned char> rows; // packed, big-endian samples
};

bool writeRaw(png_structp png, png_infop info, const RawImage* raw, int side, QByteArray* out)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_write_fn(png, out, appendTo, flushNothing);
    png_set_compression_level(png, 6);
    png_set_IHDR(png, info, png_uint_32(side), png_uint_32(side), raw->depth, raw->colorType, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    if (!raw->palette.empty())
        png_set_PLTE(png, info, raw->palette.data(), int(raw->palette.size()));
    if (!raw->paletteAlpha.empty())
        png_set_tRNS(png, info, raw->paletteAlpha.data(), int(raw->paletteAlpha.size()), nullptr);
    if (raw->srgbChunk)
        png_set_sRGB(png, info, PNG_sRGB_INTENT_PERCEPTUAL);
    static const QByteArray profile = QColorSpace(QColorSpace::SRgb).iccProfile();
    if (raw->srgbProfile)
        png_set_iCCP(png, info, "sRGB", PNG_COMPRESSION_TYPE_BASE,
                     reinterpret_cast<png_const_bytep>(profile.constData()), png_uint_32(profile.size()));
    png_write_info(png, info);
    const size_t rowBytes = raw->rows.size() / size_t(side);
    for (int y = 0; y < side; ++y)
        png_write_row(png, raw->rows.data() + size_t(y) * rowBytes);
    png_write_end(png, info);
    return true;
}

const PngCaseFile& pngCaseFile(PngCase which)
{
    static std::map<PngCase, PngCaseFile> made;
    if (auto found = made.find(which); found != made.end())
        return found->second;
    const int side = pngCodecPeersSide;
    const bench::PngPeerImage straight = straightCopy(bench::paintedLayerImage());
    static const char* const names[] = {"RGB 8",       "RGBA 8",         "grey 8",         "grey+alpha 8",
                                        "palette 8",   "palette+tRNS 8", "RGB 16",         "RGBA 16",
                                        "RGB 16 sRGB", "RGBA 16 sRGB",   "RGB 8 sRGB ICC", "grey 16"};
    RawImage raw{};
    const bool deep = which == PngCase::rgb16 || which == PngCase::rgba16 || which == PngCase::rgb16Srgb
                      || which == PngCase::rgba16Srgb || which == PngCase::grey16;
    raw.depth = deep ? 16 : 8;
    raw.srgbChunk = which == PngCase::rgb16Srgb || which == PngCase::rgba16Srgb;
    raw.srgbProfile = which == PngCase::rgb8SrgbProfile;
    switch (which) {
    case PngCase::rgb8:
    case PngCase::rgb16:
    case PngCase::rgb16Srgb:
    case PngCase::rgb8SrgbProfile:
        raw.colorType = PNG_COLOR_TYPE_RGB;
        break;
    case PngCase::grey8:
    case PngCase::grey16:
        raw.colorType = PNG_COLOR_TYPE_GRAY;
        break;
    case PngCase::greyAlpha8:
        raw.colorType = PNG_COLOR_TYPE_GRAY_ALPHA;
        break;
    case PngCase::palette8:
    case PngCase::paletteAlpha8:
        raw.colorType = PNG_COLOR_TYPE_PALETTE;
        break;
    default:
        raw.colorType = PNG_COLOR_TYPE_RGB_ALPHA;
    }
    const bool paletteAlpha = which == PngCase::paletteAlpha8;
    if (raw.colorType == PNG_COLOR_TYPE_PALETTE) {
        // Opaque: 3 bits of red and green, 2 of blue. With alpha: 2 bits of
        // each, alpha among them.
        for (int i = 0; i < 256; ++i) {
            if (paletteAlpha) {
                raw.palette.push_back(
                    {png_byte((i >> 6) * 85), png_byte((i >> 4 & 3) * 85), png_byte((i >> 2 & 3) * 85)});
                raw.paletteAlpha.push_back(png_byte((i & 3) * 85));
            } else {
                raw.palette.push_back(
                    {png_byte((i >> 5) * 255 / 7), png_byte((i >> 2 & 7) * 255 / 7), png_byte((i & 3) * 85)});
            }
        }
    }
    const int channels = raw.colorType == PNG_COLOR_TYPE_RGB          ? 3
                         : raw.colorType == PNG_COLOR_TYPE_RGB_ALPHA  ? 4
                         : raw.colorType == PNG_COLOR_TYPE_GRAY_ALPHA ? 2
                                                                      : 1;
    const int sampleBytes = raw.depth / 8;
    raw.rows.resize(size_t(side) * side * channels * sampleBytes);
    std::mt19937 random(5);
    unsigned char* out = raw.rows.data();
    for (size_t i = 0; i < size_t(side) * side; ++i) {
        const unsigned char* p = straight.rgba.data() + i * 4;
        unsigned char samples[4];
        if (raw.colorType == PNG_COLOR_TYPE_PALETTE) {
            samples[0] = paletteAlpha ? png_byte((p[0] >> 6) << 6 | (p[1] >> 6) << 4 | (p[2] >> 6) << 2 | p[3] >> 6)
                                      : png_byte((p[0] >> 5) << 5 | (p[1] >> 5) << 2 | p[2] >> 6);
        } else if (!(raw.colorType & PNG_COLOR_MASK_COLOR)) {
            samples[0] = png_byte((p[0] * 77 + p[1] * 150 + p[2] * 29 + 128) >> 8);
            samples[1] = p[3];
        } else {
            std::memcpy(samples, p, 4);
        }
        for (int c = 0; c < channels; ++c) {
            *out++ = samples[c];
            if (sampleBytes == 2)
                *out++ = png_byte(random());
        }
    }
    QByteArray bytes;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (!writeRaw(png, info, &raw, side, &bytes))
        bytes.clear();
    png_destroy_write_struct(&png, &info);
    return made.emplace(which, PngCaseFile{names[int(which)], bytes}).first->second;
}

struct PeerSource {
    const QByteArray* bytes;
    size_t position;
};

void readFrom(png_structp png, png_bytep out, size_t length)
{
    auto* source = static_cast<PeerSource*>(png_get_io_ptr(png));
    if (length > size_t(source->bytes->size()) - source->position)
        png_error(png, "truncated");
    std::memcpy(out, source->bytes->constData() + source->position, length);
    source->position += length;
}

// libpng to premultiplied RGBA of 8 bits into `rgba`, sized already.
bool libpngToWorking(png_structp png, png_infop info, PeerSource* source, std::vector<unsigned char>* rgba)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_read_fn(png, source, readFrom);
    png_read_info(png, info);
    const int colorType = png_get_color_type(png, info);
    const bool alpha = (colorType & PNG_COLOR_MASK_ALPHA) || png_get_valid(png, info, PNG_INFO_tRNS);
    png_set_expand(png);
    png_set_scale_16(png);
    if (!(colorType & PNG_COLOR_MASK_COLOR))
        png_set_gray_to_rgb(png);
    if (!alpha)
        png_set_filler(png, 0xff, PNG_FILLER_AFTER);
    png_read_update_info(png, info);
    const int width = int(png_get_image_width(png, info));
    const int height = int(png_get_image_height(png, info));
    if (png_get_rowbytes(png, info) != size_t(width) * 4 || rgba->size() != size_t(width) * height * 4)
        return false;
    for (int y = 0; y < height; ++y) {
        unsigned char* row = rgba->data() + size_t(y) * width * 4;
        png_read_row(png, row, nullptr);
        if (alpha)
            premultiplyRowRgba8(row, row, width);
    }
    png_read_end(png, nullptr);
    return true;
}

bool libpngDecodeToWorking(const QByteArray& bytes, std::vector<unsigned char>& rgba)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    PeerSource source{&bytes, 0};
    const bool ok = libpngToWorking(png, info, &source, &rgba);
    png_destroy_read_struct(&png, &info, nullptr);
    return ok;
}

// Argument: the colour type's case. Counter xLibpng as above.
void BM_PngDecodeColourTypeBesideLibpng(benchmark::State& state)
{
    const PngCaseFile& file = pngCaseFile(PngCase(state.range(0)));
    state.SetLabel(file.name);
    if (file.bytes.isEmpty()) {
        state.SkipWithError("libpng could not write the file");
        return;
    }
    std::vector<unsigned char> rgba(size_t(pngCodecPeersSide) * pngCodecPeersSide * 4);
    {
        const auto image = ImageCodecs::decode(file.bytes);
        if (!image || !libpngDecodeToWorking(file.bytes, rgba)) {
            state.SkipWithError("a decoder failed");
            return;
        }
        for (int y = 0; y < image->height(); ++y) {
            if (std::memcmp(image->constScanLine(y), rgba.data() + size_t(y) * image->width() * 4,
                            size_t(image->width()) * 4)
                != 0) {
                state.SkipWithError("ours and libpng gave other pixels");
                return;
            }
        }
    }
    const auto ours = [&] {
        auto image = ImageCodecs::decode(file.bytes);
        if (!image)
            state.SkipWithError("our decoder failed");
        benchmark::DoNotOptimize(image);
    };
    const auto peer = [&] {
        if (!libpngDecodeToWorking(file.bytes, rgba))
            state.SkipWithError("libpng failed");
        benchmark::DoNotOptimize(rgba.data());
    };
    for (auto _ : state)
        ours();
    report(state, bench::bestOfAlternating(5, ours, peer), "xLibpng");
    state.counters["fileMB"] = double(file.bytes.size()) / 1e6;
}
BENCHMARK(BM_PngDecodeColourTypeBesideLibpng)
    ->DenseRange(0, int(PngCase::grey16))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

// Argument: the zlib level.
void BM_PngEncodeBesideLibpng(benchmark::State& state)
{
    const int level = int(state.range(0));
    const QImage& image = bench::paintedLayerImage();
    const bench::PngPeerImage straight = straightCopy(image);
    const auto ours = [&] {
        auto bytes = ImageCodecs::encodePNG(image, level);
        if (!bytes)
            state.SkipWithError("our encoder failed");
        benchmark::DoNotOptimize(bytes);
    };
    const auto peer = [&] {
        auto bytes = bench::libpngEncode(straight, level);
        if (bytes.empty())
            state.SkipWithError("libpng failed");
        benchmark::DoNotOptimize(bytes.data());
    };
    for (auto _ : state)
        ours();
    report(state, bench::bestOfAlternating(3, ours, peer), "xLibpng");
}
BENCHMARK(BM_PngEncodeBesideLibpng)
    ->Arg(1)
    ->Arg(3)
    ->Arg(6)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2);

} // namespace
} // namespace nilt
