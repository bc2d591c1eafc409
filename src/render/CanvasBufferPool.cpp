#include "render/CanvasBufferPool.h"

#include "platform/ImageLimits.h"
#include "platform/ParallelRows.h"
#include "platform/PlatformImage.h"
#include "platform/WorkerPriority.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

namespace nilt::CanvasBufferPool {

namespace {

// Below this a fresh allocation is cheap enough.
constexpr std::size_t smallestPooledBytes = std::size_t(4) << 20;
// At most this many spare buffers, and this many bytes in all, are kept.
constexpr std::size_t maximumSpareBuffers = 4;
constexpr std::size_t maximumSpareBytes = std::size_t(1) << 30;

struct Buffer {
    void* data = nullptr;
    std::size_t bytes = 0;
};

std::atomic<std::int64_t> blocksFreedApartCount{0};

// Handing a block of tens of megabytes back to the system unmaps its pages
// one by one, some 10-20 ms: far too long for the window's thread, which
// lets go of the last picture as it adopts the next. Such frees are done on
// a thread of their own, started when first needed and never stopped (the
// pool outlives static destruction).
struct BlockFreeing {
    std::mutex mutex;
    std::condition_variable woken;
    std::vector<void*> blocks;
    std::thread thread;

    void free(void* data)
    {
        {
            const std::lock_guard lock(mutex);
            blocks.push_back(data);
            if (!thread.joinable()) {
                thread = std::thread([this] { run(); });
            }
        }
        woken.notify_one();
    }

    void run()
    {
        // Nothing waits for the frees but the memory figures.
        WorkerPriority::lowerThisThread();
        std::vector<void*> freeing;
        for (;;) {
            {
                std::unique_lock lock(mutex);
                woken.wait(lock, [this] { return !blocks.empty(); });
                freeing.swap(blocks);
            }
            for (void* data : freeing)
                std::free(data);
            blocksFreedApartCount += std::int64_t(freeing.size());
            freeing.clear();
        }
    }
};

struct Pool {
    std::mutex mutex;
    std::vector<Buffer> spare;
    std::size_t spareBytes = 0;
    BlockFreeing freeing;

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
            freeing.free(evicted);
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
        if (format == workingFormat)
            return makeWorkingBitmap(pixels);
        QImage image(pixels, format);
        return image.isNull() ? std::nullopt : std::optional(std::move(image));
    }
    void* data = pool().take(bytes);
    if (!data)
        data = std::malloc(bytes);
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

} // namespace nilt::CanvasBufferPool
