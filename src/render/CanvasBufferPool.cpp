#include "render/CanvasBufferPool.h"

#include "platform/ImageLimits.h"
#include "platform/LargeBufferCensus.h"
#include "platform/LargeImageBuffer.h"
#include "platform/LettingGo.h"
#include "platform/ParallelRows.h"
#include "platform/PlatformImage.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

namespace nilt::CanvasBufferPool {

namespace {

// Below this a fresh allocation is cheap enough.
constexpr std::size_t smallestPooledBytes = std::size_t(4) << 20;
// From this size up a buffer is asked for in huge pages: a composite writes
// its canvas end to end, and in small pages it waited on a translation for
// every 4 KB (the realistic 4096 x 4096 document a tenth sooner on one
// core). Its rows then start on a cache line, so a row stored past the
// caches fills whole lines.
constexpr std::size_t hugePage = std::size_t(2) << 20;
constexpr std::size_t smallestHugePagedBytes = 4 * hugePage;
// At most this many spare buffers, and this many bytes in all, are kept:
// the few canvases of a 4096 x 4096 composite, but one canvas of a larger
// photo, whose composite after each edit, undo and redo only needs the one
// its last composite gave back. With a gigabyte, an 8000 x 6976 photo kept
// four spare canvases resident beside its layers' versions.
constexpr std::size_t maximumSpareBuffers = 4;
constexpr std::size_t maximumSpareBytes = std::size_t(256) << 20;

struct Buffer {
    void* data = nullptr;
    std::size_t bytes = 0;
};

std::atomic<std::int64_t> blocksFreedApartCount{0};

// Handing a block of tens of megabytes back to the system unmaps its pages
// one by one, some 10-20 ms: far too long for the window's thread, which
// lets go of the last picture as it adopts the next. Such frees are done on
// the letting-go thread, whichever thread let go.
void freeApart(void* data)
{
    LettingGo::postPages([data] {
        std::free(data);
        ++blocksFreedApartCount;
    });
}

struct Pool {
    std::mutex mutex;
    // Room made at once: a buffer is given back as its last image lets it
    // go, out of which nothing may throw, even with no memory to spare.
    std::vector<Buffer> spare = [] {
        std::vector<Buffer> room;
        room.reserve(maximumSpareBuffers);
        return room;
    }();
    std::size_t spareBytes = 0;

    void* take(std::size_t bytes)
    {
        const std::lock_guard lock(mutex);
        for (auto it = spare.begin(); it != spare.end(); ++it) {
            if (it->bytes == bytes) {
                void* data = it->data;
                spareBytes -= bytes;
                spare.erase(it);
                return data;
            }
        }
        return nullptr;
    }

    void give(Buffer buffer)
    {
        void* evicted = buffer.data;
        {
            const std::lock_guard lock(mutex);
            if (spareBytes + buffer.bytes <= maximumSpareBytes) {
                evicted = nullptr;
                if (spare.size() == maximumSpareBuffers) {
                    evicted = spare.front().data;
                    spareBytes -= spare.front().bytes;
                    spare.erase(spare.begin());
                }
                spare.push_back(buffer);
                spareBytes += buffer.bytes;
            }
        }
        if (evicted)
            freeApart(evicted);
    }
};

Pool& pool()
{
    // Never destroyed: images may outlive static destruction order.
    static Pool* instance = new Pool;
    return *instance;
}

void returnToPool(void* info)
{
    auto* buffer = static_cast<Buffer*>(info);
    LargeBufferCensus::letGo(buffer->data);
    pool().give(*buffer);
    delete buffer;
}

} // namespace

namespace {

std::optional<QImage> pooledBitmap(QSize pixels, bool cleared, QImage::Format format)
{
    if (!ImageLimits::allows(pixels.width(), pixels.height()))
        return std::nullopt;
    const std::size_t bytes = std::size_t(pixels.width()) * std::size_t(pixels.height()) * 4;
    if (bytes < smallestPooledBytes) {
        // Both give a picture of a few megabytes back off the window's
        // thread, where it is mostly let go of.
        if (format == workingFormat)
            return makeWorkingBitmap(pixels);
        QImage image = imageFreedApart(pixels, format);
        return image.isNull() ? std::nullopt : std::optional(std::move(image));
    }
    void* data = pool().take(bytes);
    if (!data) {
        if (bytes >= smallestHugePagedBytes) {
            data = std::aligned_alloc(hugePage, (bytes + hugePage - 1) / hugePage * hugePage);
            if (data)
                prepareLargeBufferPages(data, qsizetype(bytes));
        } else {
            data = std::malloc(bytes);
        }
    }
    if (!data)
        return std::nullopt;
    if (cleared) {
        // Cleared in bands: a large canvas is cleared faster by several cores.
        const std::size_t rowBytes = std::size_t(pixels.width()) * 4;
        parallelRows(pixels.height(), std::max(1, int((std::size_t(1) << 20) / rowBytes)), [&](int first, int end) {
            std::memset(static_cast<uchar*>(data) + std::size_t(first) * rowBytes, 0,
                        std::size_t(end - first) * rowBytes);
        });
    }
    auto* buffer = new Buffer{data, bytes};
    LargeBufferCensus::held(data, bytes);
    QImage image(static_cast<uchar*>(data), pixels.width(), pixels.height(), qsizetype(pixels.width()) * 4, format,
                 returnToPool, buffer);
    if (image.isNull()) {
        returnToPool(buffer);
        return std::nullopt;
    }
    return image;
}

} // namespace

std::optional<QImage> clearedBitmap(QSize pixels) { return pooledBitmap(pixels, true, workingFormat); }

std::optional<QImage> uninitializedBitmap(QSize pixels, QImage::Format format)
{
    return pooledBitmap(pixels, false, format);
}

std::int64_t blocksFreedApart() { return blocksFreedApartCount.load(); }

std::int64_t spareBytes()
{
    Pool& spares = pool();
    const std::lock_guard lock(spares.mutex);
    return std::int64_t(spares.spareBytes);
}

} // namespace nilt::CanvasBufferPool
