#include "platform/LargeImageBuffer.h"

#include <QColorSpace>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <mutex>
#include <utility>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace nilt {
namespace {

#ifdef __linux__
constexpr std::size_t hugePage = std::size_t(2) << 20;
// Below this a buffer spans few pages; the plain copy is as quick.
constexpr qsizetype largeBuffer = qsizetype(8) << 20;

struct Mapping {
    void* address = nullptr;
    std::size_t length = 0;
    bool keptWhenFreed = true;
};

// The last buffers let go, kept present for the next copy of the same
// size: an edit of a large layer frees one full-size image (a redo step, an
// undo step past the limit) about as often as it makes one, and a reused
// buffer skips the page faults entirely. Images are freed on any thread.
struct SpareMappings {
    static constexpr std::size_t count = 2;
    static constexpr std::size_t maximumBytes = std::size_t(192) << 20;
    std::mutex lock;
    std::array<Mapping, count> spare{};
};

SpareMappings& spareMappings()
{
    // Never destroyed: images may still be freed while statics go away.
    static auto* spares = new SpareMappings;
    return *spares;
}

void* takeSpareMapping(std::size_t length)
{
    SpareMappings& spares = spareMappings();
    const std::scoped_lock guard(spares.lock);
    for (Mapping& mapping : spares.spare) {
        if (mapping.address && mapping.length == length)
            return std::exchange(mapping, Mapping{}).address;
    }
    return nullptr;
}

void releaseMapping(void* info)
{
    auto* mapping = static_cast<Mapping*>(info);
    Mapping evicted = *mapping;
    delete mapping;
    if (evicted.keptWhenFreed && evicted.length <= SpareMappings::maximumBytes / SpareMappings::count) {
        SpareMappings& spares = spareMappings();
        const std::scoped_lock guard(spares.lock);
        // The oldest spare gives way.
        std::swap(evicted, spares.spare[0]);
        std::rotate(spares.spare.begin(), spares.spare.begin() + 1, spares.spare.end());
    }
    if (evicted.address)
        munmap(evicted.address, evicted.length);
}

// Anonymous memory with its pages made present in one call: a first touch
// per page is a trap each, which a virtual machine makes dear.
void* mappedBuffer(std::size_t length)
{
    if (void* spare = takeSpareMapping(length))
        return spare;
    void* address = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (address == MAP_FAILED)
        return nullptr;
    madvise(address, length, MADV_HUGEPAGE);
#ifdef MADV_POPULATE_WRITE
    madvise(address, length, MADV_POPULATE_WRITE);
#endif
    return address;
}
#endif

} // namespace

QImage largeImageCopy(const QImage& image, LargeBufferReuse reuse)
{
#ifdef __linux__
    const qsizetype bytes = image.sizeInBytes();
    if (image.isNull() || bytes < largeBuffer || image.colorCount() > 0)
        return image.copy();
    const std::size_t length = (std::size_t(bytes) + hugePage - 1) / hugePage * hugePage;
    void* buffer = mappedBuffer(length);
    if (!buffer)
        return image.copy();
    std::memcpy(buffer, image.constBits(), std::size_t(bytes));
    auto* mapping = new Mapping{buffer, length, reuse == LargeBufferReuse::kept};
    QImage copy(static_cast<uchar*>(buffer), image.width(), image.height(), image.bytesPerLine(), image.format(),
                releaseMapping, mapping);
    copy.setColorSpace(image.colorSpace());
    copy.setDevicePixelRatio(image.devicePixelRatio());
    copy.setDotsPerMeterX(image.dotsPerMeterX());
    copy.setDotsPerMeterY(image.dotsPerMeterY());
    copy.setOffset(image.offset());
    for (const QString& key : image.textKeys())
        copy.setText(key, image.text(key));
    return copy;
#else
    (void)reuse;
    return image.copy();
#endif
}

QImage largeImage(QSize size, QImage::Format format)
{
#ifdef __linux__
    if (size.isEmpty() || format == QImage::Format_Invalid)
        return QImage(size, format);
    const int depth = QImage::toPixelFormat(format).bitsPerPixel();
    // Rows aligned to 4 bytes, as QImage lays them out.
    const qint64 bytesPerLine = (qint64(size.width()) * depth + 31) / 32 * 4;
    const qint64 bytes = bytesPerLine * size.height();
    if (bytes < largeBuffer || bytesPerLine > std::numeric_limits<int>::max() || depth <= 8)
        return QImage(size, format);
    const std::size_t length = (std::size_t(bytes) + hugePage - 1) / hugePage * hugePage;
    void* buffer = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (buffer == MAP_FAILED)
        return QImage(size, format);
    madvise(buffer, length, MADV_HUGEPAGE);
    auto* mapping = new Mapping{buffer, length};
    return QImage(static_cast<uchar*>(buffer), size.width(), size.height(), qsizetype(bytesPerLine), format,
                  releaseMapping, mapping);
#else
    return QImage(size, format);
#endif
}

QImage largeImage(QSize size, QImage::Format format, qsizetype spareBytes)
{
    if (size.isEmpty() || format == QImage::Format_Invalid || spareBytes < 0)
        return QImage();
    const int depth = QImage::toPixelFormat(format).bitsPerPixel();
    const qint64 bytesPerLine = (qint64(size.width()) * depth + 31) / 32 * 4;
    if (bytesPerLine > std::numeric_limits<int>::max())
        return QImage();
    const qint64 bytes = bytesPerLine * size.height() + spareBytes;
#ifdef __linux__
    if (bytes >= largeBuffer) {
        const std::size_t length = (std::size_t(bytes) + hugePage - 1) / hugePage * hugePage;
        void* buffer = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (buffer == MAP_FAILED)
            return QImage();
        madvise(buffer, length, MADV_HUGEPAGE);
        auto* mapping = new Mapping{buffer, length};
        return QImage(static_cast<uchar*>(buffer), size.width(), size.height(), qsizetype(bytesPerLine), format,
                      releaseMapping, mapping);
    }
#endif
    void* buffer = std::malloc(std::size_t(bytes));
    if (!buffer)
        return QImage();
    return QImage(static_cast<uchar*>(buffer), size.width(), size.height(), qsizetype(bytesPerLine), format,
                  [](void* data) { std::free(data); }, buffer);
}

void adviseHugePages(void* data, qsizetype size)
{
#ifdef __linux__
    const auto start = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t first = (start + hugePage - 1) / hugePage * hugePage;
    const std::uintptr_t end = (start + std::uintptr_t(size)) / hugePage * hugePage;
    if (size > 0 && end > first)
        madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
#else
    (void)data;
    (void)size;
#endif
}

} // namespace nilt
