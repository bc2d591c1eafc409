#include "platform/FreshBitmap.h"

#include "platform/LargeImageBuffer.h"

#include <cstddef>
#include <cstdlib>

namespace nilt {
namespace {

// A bitmap's memory, and a token that lives as long.
struct FreshMemory {
    void* data = nullptr;
    std::shared_ptr<const void> alive = std::make_shared<char>();
};

void releaseFreshMemory(void* info)
{
    auto* memory = static_cast<FreshMemory*>(info);
    std::free(memory->data);
    delete memory;
}

} // namespace

// NOTE: a bitmap made again from tiles is written whole at once into fresh
// memory, and for a large layer most of that time went to the kernel
// mapping it a 4 KiB page at a time. Asked for in 2 MiB pages, a 4096 x 4096
// layer takes a few dozen faults instead of sixteen thousand (on the
// window's thread, while the system has them free: see
// `prepareLargeBufferPages`).
QImage freshBitmap(int width, int height, QImage::Format format, qsizetype ownedFromBytes,
                   std::weak_ptr<const void>& alive)
{
    constexpr std::size_t hugePage = std::size_t(2) << 20;
    const qsizetype bytesPerLine = (qsizetype(width) * QImage::toPixelFormat(format).bitsPerPixel() + 31) / 32 * 4;
    const qsizetype bytes = bytesPerLine * height;
    if (width <= 0 || height <= 0 || bytes < ownedFromBytes || bytes / height != bytesPerLine)
        return QImage(width, height, format);
    const bool huge = bytes >= qsizetype(4 * hugePage);
    // Started where the other large bitmaps do not, so that layers read side
    // by side do not meet in the same cache sets.
    const std::size_t start = staggeredPixelStart();
    const std::size_t used = start + std::size_t(bytes);
    const std::size_t rounded = huge ? (used + hugePage - 1) / hugePage * hugePage : used;
    auto* memory = new FreshMemory{huge ? std::aligned_alloc(hugePage, rounded) : std::malloc(rounded)};
    if (!memory->data) {
        delete memory;
        return QImage(width, height, format);
    }
    if (huge)
        prepareLargeBufferPages(memory->data, qsizetype(used));
    QImage bitmap(static_cast<uchar*>(memory->data) + start, width, height, bytesPerLine, format, releaseFreshMemory,
                  memory);
    if (bitmap.isNull()) {
        releaseFreshMemory(memory);
        return bitmap;
    }
    alive = memory->alive;
    if (huge)
        countLargeBufferMade(bytes);
    return bitmap;
}

} // namespace nilt
