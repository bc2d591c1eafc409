#include "platform/ImageCodecs.h"
#include "platform/ImageFileFormat.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <expected>
#include <limits>
#include <new>
#include <optional>
#include <utility>
#include <vector>

// This executable's malloc, calloc and realloc, so that a decode can be run
// out of memory at each of its allocations in turn: ours (the image
// buffers among them) and the image libraries' (libpng's, libwebp's and
// libheif's state and buffers). Qt's own are left alone: its plugin lookup
// holds a lock that a refusal there leaves taken, so the next read waits
// for ever, whatever the reader does. Only the thread that arms the
// shortage is refused, and from the chosen allocation on memory stays
// short, as it does when a machine runs out.
// A sanitizer runtime brings its own malloc, so the shortage is not made
// there.
#if defined(__SANITIZE_ADDRESS__)
#define NILT_CODEC_SHORTAGE 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define NILT_CODEC_SHORTAGE 0
#else
#define NILT_CODEC_SHORTAGE 1
#endif
#else
#define NILT_CODEC_SHORTAGE 1
#endif

namespace {
// Whether an allocation called from `caller` is one the sweep may refuse,
// remembered for each call site.
bool refusable(const void* caller)
{
    struct Entry {
        const void* caller = nullptr;
        bool refusable = false;
    };
    thread_local Entry seen[1024];
    Entry& entry = seen[(reinterpret_cast<std::uintptr_t>(caller) >> 2) % 1024];
    if (entry.caller != caller) {
        Dl_info info;
        bool yes = false;
        if (dladdr(caller, &info) != 0 && info.dli_fname) {
            const char* slash = std::strrchr(info.dli_fname, '/');
            const char* name = slash ? slash + 1 : info.dli_fname;
            for (const char* library : {"libnilt", "libpng", "libwebp", "libheif", "libde265", "libx265", "libaom",
                                        "libdav1d", "libdeflate", "libz."})
                yes = yes || std::strncmp(name, library, std::strlen(library)) == 0;
        }
        entry = {caller, yes};
    }
    return entry.refusable;
}

thread_local long shortFrom = 0; // 0: memory is not short on this thread
thread_local long counted = 0;
thread_local bool refusedAny = false;

bool refuses(const void* caller)
{
    if (shortFrom == 0 || !refusable(caller))
        return false;
    if (++counted < shortFrom)
        return false;
    refusedAny = true;
    return true;
}
} // namespace

#if NILT_CODEC_SHORTAGE
extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);

void* malloc(std::size_t size) { return refuses(__builtin_return_address(0)) ? nullptr : __libc_malloc(size); }
void* calloc(std::size_t count, std::size_t size)
{
    return refuses(__builtin_return_address(0)) ? nullptr : __libc_calloc(count, size);
}
void* realloc(void* block, std::size_t size)
{
    return refuses(__builtin_return_address(0)) ? nullptr : __libc_realloc(block, size);
}
}
#endif

namespace nilt {
namespace {

// While one lives, this thread's allocations from the `from`th on (counted
// from 1) are refused; 0 refuses none and only counts.
class MemoryShortFrom {
public:
    explicit MemoryShortFrom(long from)
    {
        counted = 0;
        refusedAny = false;
        shortFrom = from == 0 ? std::numeric_limits<long>::max() : from;
    }
    ~MemoryShortFrom() { shortFrom = 0; }
    MemoryShortFrom(const MemoryShortFrom&) = delete;
    MemoryShortFrom& operator=(const MemoryShortFrom&) = delete;
};

QImage sample(int width, int height)
{
    QImage image(width, height, QImage::Format_RGBA8888_Premultiplied);
    for (int y = 0; y < height; ++y) {
        uchar* row = image.scanLine(y);
        for (int x = 0; x < width; ++x) {
            const int alpha = 80 + (x * 7 + y * 3) % 176;
            row[x * 4] = uchar(alpha * x / width);
            row[x * 4 + 1] = uchar(alpha * y / height);
            row[x * 4 + 2] = uchar(alpha / 2);
            row[x * 4 + 3] = uchar(alpha);
        }
    }
    return image;
}

struct Coded {
    const char* name;
    QByteArray bytes;
    // libheif's own state comes from operator new, which the sweep leaves
    // alone, and the refusals it does make there (its decoders' buffers)
    // have been survived: a HEIC may come out whole at every step.
    bool someStepRunsShort = true;
};

// Each road of the readers that call the image libraries themselves: the
// plain PNG the editor writes (inflated straight into the pixels), one
// through libpng (Qt's writer, a text chunk), an opaque lossy WebP, and
// HEIC, and a TIFF with alpha read through libtiff. JPEG is read by Qt's plugin, whose reader crashes when libjpeg is
// refused memory, so it is not swept here. Nor are
// lossless WebP bitstreams (alpha planes among them): this libwebp frees
// a half-made list of prefix-code tables when their allocation is refused
// and crashes, so a shortage there is shown by a large image instead.
std::vector<Coded> codedSamples()
{
    const QImage image = sample(37, 23);
    std::vector<Coded> coded;
    if (auto png = ImageCodecs::encodePNG(image, 6))
        coded.push_back({"plain PNG", *png});
    {
        QImage straight = image.convertToFormat(QImage::Format_ARGB32);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "png");
        writer.setText(QStringLiteral("Title"), QStringLiteral("a text chunk for libpng to read"));
        if (writer.write(straight))
            coded.push_back({"PNG through libpng", bytes});
    }
    QImage opaque = image;
    opaque.fill(qRgb(40, 90, 200));
    if (auto bytes = ImageCodecs::encode(opaque, ImageFileFormat::webp, 0.8))
        coded.push_back({"lossy WebP", *bytes});
    if (auto bytes = ImageCodecs::encode(image, ImageFileFormat::tiff, 1.0))
        coded.push_back({"TIFF", *bytes});
    if (ImageCodecs::canDecode(ImageFileFormat::heic) && ImageCodecs::canEncode(ImageFileFormat::heic)) {
        if (auto bytes = ImageCodecs::encode(image, ImageFileFormat::heic, 0.9))
            coded.push_back({"HEIC", *bytes, false});
    }
    return coded;
}

// Memory refused from any allocation of a decode on ends in the memory kind
// or in the whole image: never in a damaged or unknown file, nor in a crash.
TEST(CodecMemory, MemoryRefusedAtAnyAllocationOfADecodeIsToldAsShortOrTheImageIsWhole)
{
#if !NILT_CODEC_SHORTAGE
    GTEST_SKIP() << "the sanitizer's runtime owns malloc";
#endif
    const std::vector<Coded> samples = codedSamples();
    ASSERT_GE(samples.size(), 2u);
    for (const Coded& coded : samples) {
        SCOPED_TRACE(coded.name);
        std::expected<QImage, ImageCodecError> whole = ImageCodecs::decode(coded.bytes);
        ASSERT_TRUE(whole) << whole.error().description.toStdString();
        long allocations = 0;
        {
            const MemoryShortFrom none(0);
            ASSERT_TRUE(ImageCodecs::decode(coded.bytes));
            allocations = counted;
        }
        ASSERT_GT(allocations, 0);
        int short_ = 0;
        for (long n = 1; n <= allocations + 1; ++n) {
            SCOPED_TRACE(testing::Message() << "memory short from allocation " << n << " of " << allocations);
            std::optional<std::expected<QImage, ImageCodecError>> decoded;
            bool refused = false;
            {
                const MemoryShortFrom shortage(n);
                decoded = ImageCodecs::decode(coded.bytes);
                refused = refusedAny;
            }
            if (*decoded) {
                EXPECT_EQ(**decoded, *whole);
                continue;
            }
            EXPECT_TRUE(refused);
            EXPECT_EQ(decoded->error().kind, ImageCodecError::Kind::outOfMemory)
                << decoded->error().description.toStdString();
            ++short_;
        }
        EXPECT_TRUE(short_ > 0 || !coded.someStepRunsShort) << "no step ran short";
    }
}

} // namespace
} // namespace nilt
