#include "platform/LargeImageBuffer.h"

#include "platform/KnownImageKeys.h"
#include "platform/LargeBufferCensus.h"
#include "platform/LettingGo.h"

#include <QColorSpace>
#include <QCoreApplication>
#include <QThread>

#include <algorithm>
#include <array>
#include <atomic>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <mutex>
#include <string_view>
#include <utility>

#ifdef __linux__
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace nilt {
namespace {

// A row's bytes as QImage lays them out: aligned to 4 bytes.
qint64 alignedBytesPerLine(int width, int depth) { return (qint64(width) * depth + 31) / 32 * 4; }

// How QImage lays out an image of `size` in `format`: none for an empty
// size or no format.
struct ImageLayout {
    int depth = 0;
    qint64 bytesPerLine = 0;
    qint64 bytes = 0;
};
std::optional<ImageLayout> imageLayout(QSize size, QImage::Format format)
{
    if (size.isEmpty() || format == QImage::Format_Invalid)
        return std::nullopt;
    const int depth = QImage::toPixelFormat(format).bitsPerPixel();
    const qint64 bytesPerLine = alignedBytesPerLine(size.width(), depth);
    return ImageLayout{depth, bytesPerLine, bytesPerLine * size.height()};
}

std::atomic<std::int64_t> bytesLetGo{0};
std::atomic<std::int64_t> bytesLetGoOnMainThread{0};
std::atomic<std::int64_t> bytesMadeOnMainThread{0};
std::atomic<std::int64_t> bytesKeptAsSpares{0};

#ifdef __linux__
bool isOnMainThread()
{
    const QCoreApplication* application = QCoreApplication::instance();
    return application && QThread::currentThread() == application->thread();
}

constexpr std::size_t hugePage = std::size_t(2) << 20;
// Below this a buffer spans few pages; the plain copy is as quick.
constexpr qsizetype largeBuffer = qsizetype(8) << 20;

struct Mapping {
    void* address = nullptr;
    std::size_t length = 0;
    bool keptWhenFreed = true;
    // Where a mapping grown past its pixels for a decoder's spare bytes
    // ends once let go (0: at `length`): kept, it is the pixels' size that
    // the next image of the same size asks for.
    std::size_t lengthOfPixels = 0;
};

// The last buffers let go, kept present for the next copy of the same
// size: an edit of a large layer frees one full-size image (a redo step, an
// undo step past the limit) about as often as it makes one, and a reused
// buffer skips the page faults entirely. Images are freed on any thread.
struct SpareMappings {
    static constexpr std::size_t count = 2;
    // Together: one spare may take more than half, the oldest giving way
    // while both exceed it (a 4096 x 4096 16-bit RGBA file's joined data,
    // 106 MB, beside its image's 66).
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

void countLetGo(std::size_t length)
{
    bytesLetGo.fetch_add(std::int64_t(length), std::memory_order_relaxed);
    // The letting-go thread is none of Qt's: asked, Qt would adopt it.
    if (LettingGo::isLettingGoThread())
        return;
    if (isOnMainThread())
        bytesLetGoOnMainThread.fetch_add(std::int64_t(length), std::memory_order_relaxed);
}

Mapping* madeMapping(void* address, std::size_t length, bool keptWhenFreed)
{
    if (!LettingGo::isLettingGoThread() && isOnMainThread())
        bytesMadeOnMainThread.fetch_add(std::int64_t(length), std::memory_order_relaxed);
    LargeBufferCensus::held(address, length);
    return new Mapping{address, length, keptWhenFreed};
}

std::atomic<std::int64_t> bytesFreedOnMainThread{0};

// Whether a buffer of `bytes` let go of here goes back on the letting-go
// thread: a large one let go of on the window's. A few megabytes' unmap
// there waited on the process's memory lock while workers faulted fresh
// pages in, 30 to 80 ms of a turn whose own work took 3.
bool freesApart(std::size_t bytes)
{
    return bytes > largeBufferFreedApartBytes && !LettingGo::isLettingGoThread() && isOnMainThread();
}

// Counts a buffer of `bytes` about to be given back on this thread.
void countFreed(std::size_t bytes)
{
    if (bytes > largeBufferFreedApartBytes && !LettingGo::isLettingGoThread() && isOnMainThread())
        bytesFreedOnMainThread.fetch_add(std::int64_t(bytes), std::memory_order_relaxed);
}

void unmapHere(void* address, std::size_t length)
{
    countFreed(length);
    munmap(address, length);
}

// Unmaps `length` bytes at `address`, on the letting-go thread when it is large and this is
// the window's thread.
void unmapApart(void* address, std::size_t length)
{
    if (freesApart(length))
        LettingGo::postPages([address, length] { unmapHere(address, length); });
    else
        unmapHere(address, length);
}

void releaseMapping(void* info)
{
    auto* mapping = static_cast<Mapping*>(info);
    LargeBufferCensus::letGo(mapping->address);
    countLetGo(mapping->length);
    Mapping kept = *mapping;
    delete mapping;
    if (kept.lengthOfPixels > 0 && kept.lengthOfPixels < kept.length) {
        unmapApart(static_cast<char*>(kept.address) + kept.lengthOfPixels, kept.length - kept.lengthOfPixels);
        kept.length = kept.lengthOfPixels;
    }
    std::array<Mapping, SpareMappings::count> evicted{};
    if (kept.keptWhenFreed && kept.length <= SpareMappings::maximumBytes) {
        bytesKeptAsSpares.fetch_add(std::int64_t(kept.length), std::memory_order_relaxed);
        SpareMappings& spares = spareMappings();
        const std::scoped_lock guard(spares.lock);
        // The oldest spares give way, the newest last.
        std::swap(kept, spares.spare[0]);
        std::rotate(spares.spare.begin(), spares.spare.begin() + 1, spares.spare.end());
        evicted[0] = std::exchange(kept, Mapping{});
        std::size_t total = 0;
        for (const Mapping& spare : spares.spare)
            total += spare.length;
        for (std::size_t i = 0; i + 1 < SpareMappings::count && total > SpareMappings::maximumBytes; ++i) {
            total -= spares.spare[i].length;
            evicted[i + 1] = std::exchange(spares.spare[i], Mapping{});
        }
    } else {
        evicted[0] = kept;
    }
    for (const Mapping& gone : evicted) {
        if (gone.address)
            unmapApart(gone.address, gone.length);
    }
}

// The length to map for `bytes` starting `start` bytes in: whole huge pages.
std::size_t mappedLength(std::size_t bytes, std::size_t start)
{
    return (bytes + start + hugePage - 1) / hugePage * hugePage;
}

// What the system says of its free memory, or nothing where it does not.
std::string_view systemBuddyInfo(std::array<char, 4096>& text)
{
    const int file = open("/proc/buddyinfo", O_RDONLY | O_CLOEXEC);
    if (file < 0)
        return {};
    const ssize_t got = read(file, text.data(), text.size());
    close(file);
    return got > 0 ? std::string_view(text.data(), std::size_t(got)) : std::string_view();
}

// NOTE: a system short of free huge pages compacts or reclaims memory for
// them in the faulting call: on a loaded host, 50 to 440 ms of a 64 MB
// buffer's making, where huge pages at hand take 8 ms and small pages 30
// to 45. A worker can wait that out; the window's thread asks for huge
// pages only while the system holds enough free, with some to spare for
// whoever else takes them meanwhile. Huge pages freed a moment ago may sit
// in per-processor lists the report leaves out, so this errs towards small
// pages.
bool hugePagesSuitThisThread(std::size_t bytes)
{
    // The letting-go thread is none of Qt's: asked, Qt would adopt it.
    if (LettingGo::isLettingGoThread() || !isOnMainThread())
        return true;
    std::array<char, 4096> text;
    const std::string_view buddyInfo = systemBuddyInfo(text);
    return buddyInfo.empty() || freeHugePageBlocks(buddyInfo) >= std::int64_t(bytes / hugePage) + 16;
}

// Huge pages under the whole ones the pixels reach into; the last, partly
// used, stays in small pages, so a bitmap a few bytes past a huge page does
// not hold most of another one.
void adviseMapping(void* address, std::size_t used)
{
    if (const std::size_t whole = used / hugePage * hugePage)
        madvise(address, whole, MADV_HUGEPAGE);
}

// Fresh anonymous memory for `used` bytes, in huge pages where they fit
// and suit this thread, unless `hugePages` says not.
void* freshMapping(std::size_t length, std::size_t used, bool hugePages = true)
{
    void* address = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (address == MAP_FAILED)
        return nullptr;
    if (hugePages && hugePagesSuitThisThread(used))
        adviseMapping(address, used);
    return address;
}

// Anonymous memory with its pages made present in one call: a first touch
// per page is a trap each, which a virtual machine makes dear.
void* mappedBuffer(std::size_t length, std::size_t used, bool hugePages = true)
{
    if (void* spare = takeSpareMapping(length)) {
        // Its last image may have given pages back out of huge pages
        // (releaseLargeImageSpare): advised as a fresh one would be.
        if (hugePages && hugePagesSuitThisThread(used))
            adviseMapping(spare, used);
        return spare;
    }
    void* address = freshMapping(length, used, hugePages);
    if (!address)
        return nullptr;
#ifdef MADV_POPULATE_WRITE
    constexpr std::size_t page = 4096;
    madvise(address, (used + page - 1) / page * page, MADV_POPULATE_WRITE);
#endif
    return address;
}
#endif

// A buffer from malloc under an image, given back as the mappings are.
struct MallocBuffer {
    void* data = nullptr;
    std::size_t bytes = 0;
};

void releaseMallocBuffer(void* info)
{
    auto* buffer = static_cast<MallocBuffer*>(info);
    LargeBufferCensus::letGo(buffer->data);
#ifdef __linux__
    const auto freeHere = [](MallocBuffer* held) {
        countFreed(held->bytes);
        std::free(held->data);
        delete held;
    };
    if (freesApart(buffer->bytes))
        LettingGo::postPages([buffer, freeHere] { freeHere(buffer); });
    else
        freeHere(buffer);
#else
    std::free(buffer->data);
    delete buffer;
#endif
}

// An image of rows `bytesPerLine` apart in a buffer of `bytes` from
// malloc, its bytes as they come; null when the memory is not there.
QImage inMallocBuffer(QSize size, QImage::Format format, qint64 bytesPerLine, qint64 bytes)
{
    void* data = std::malloc(std::size_t(bytes));
    if (!data)
        return QImage();
    // Either allocation after the buffer's may be refused; the buffer goes
    // with it rather than being lost.
    MallocBuffer* buffer = nullptr;
    try {
        buffer = new MallocBuffer{data, std::size_t(bytes)};
    } catch (...) {
        std::free(data);
        throw;
    }
    LargeBufferCensus::held(data, std::size_t(bytes));
    QImage image;
    try {
        image = QImage(static_cast<uchar*>(data), size.width(), size.height(), qsizetype(bytesPerLine), format,
                       releaseMallocBuffer, buffer);
    } catch (...) {
        releaseMallocBuffer(buffer);
        throw;
    }
    if (image.isNull())
        releaseMallocBuffer(buffer);
    return image;
}

// What QImage::copy keeps of an image beside its pixels.
void takeMetadataOf(const QImage& image, QImage& copy)
{
    copy.setColorSpace(image.colorSpace());
    copy.setDevicePixelRatio(image.devicePixelRatio());
    copy.setDotsPerMeterX(image.dotsPerMeterX());
    copy.setDotsPerMeterY(image.dotsPerMeterY());
    copy.setOffset(image.offset());
    for (const QString& key : image.textKeys())
        copy.setText(key, image.text(key));
}

} // namespace

QImage imageFreedApart(QSize size, QImage::Format format)
{
    const std::optional<ImageLayout> layout = imageLayout(size, format);
    if (!layout || layout->bytes <= qint64(largeBufferFreedApartBytes)
        || layout->bytesPerLine > std::numeric_limits<int>::max() || QImage::toPixelFormat(format).bitsPerPixel() < 8)
        return QImage(size, format);
    return inMallocBuffer(size, format, layout->bytesPerLine, layout->bytes);
}

std::int64_t largeBufferBytesFreedOnMainThread() { return bytesFreedOnMainThread.load(std::memory_order_relaxed); }

std::int64_t freeHugePageBlocks(std::string_view buddyInfo)
{
    std::int64_t blocks = 0;
    while (!buddyInfo.empty()) {
        const std::size_t lineEnd = std::min(buddyInfo.find('\n'), buddyInfo.size());
        std::string_view line = buddyInfo.substr(0, lineEnd);
        buddyInfo.remove_prefix(std::min(lineEnd + 1, buddyInfo.size()));
        // "Node 0, zone   Normal   n0 n1 ... n10": how many free blocks of
        // 4 KB << order each zone holds.
        const std::size_t zone = line.find("zone");
        if (zone == std::string_view::npos)
            continue;
        line.remove_prefix(zone + 4);
        const std::size_t name = line.find_first_not_of(' ');
        const std::size_t counts = line.find(' ', name == std::string_view::npos ? line.size() : name);
        line.remove_prefix(std::min(counts, line.size()));
        for (int order = 0;; ++order) {
            const std::size_t at = line.find_first_not_of(' ');
            if (at == std::string_view::npos)
                break;
            line.remove_prefix(at);
            std::int64_t count = 0;
            const auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), count);
            if (error != std::errc() || count < 0 || order > 9 + 40)
                break;
            if (order >= 9)
                blocks += count << (order - 9);
            line.remove_prefix(std::size_t(end - line.data()));
        }
    }
    return blocks;
}

// NOTE: memory this large comes from the system in whole pages, so without
// a stagger every large bitmap would start at the same place within a page,
// and with rows a multiple of 4 KiB long so would every row of it. A
// composite carrying each pixel through ten such layers at once then reads
// ten lines that fall in the same sets of the processor's first cache, more
// than a set holds, and waits on memory again for what they push out: ten
// 4096 x 4096 layers composited in 62 ms on one core, and in 42 ms with
// their starts 256 bytes apart (four places apart is nearly as good). None
// starts at a page's start either: the C library's copy into an ordinary
// QImage, whose pixels begin 16 bytes into a page, ran at a third of its
// speed from there (its loads waiting on stores 16 bytes behind them).
std::size_t staggeredPixelStart()
{
    static std::atomic<unsigned> turn{0};
    return std::size_t(turn.fetch_add(1, std::memory_order_relaxed) % 16) * 256 + 64;
}

std::int64_t largeBufferBytesLetGo() { return bytesLetGo.load(std::memory_order_relaxed); }

std::int64_t largeBufferBytesLetGoOnMainThread() { return bytesLetGoOnMainThread.load(std::memory_order_relaxed); }

std::int64_t largeBufferBytesKeptAsSpares() { return bytesKeptAsSpares.load(std::memory_order_relaxed); }

std::int64_t largeBufferBytesMadeOnMainThread() { return bytesMadeOnMainThread.load(std::memory_order_relaxed); }

void countLargeBufferMade(std::int64_t bytes)
{
#ifdef __linux__
    if (!LettingGo::isLettingGoThread() && isOnMainThread())
        bytesMadeOnMainThread.fetch_add(bytes, std::memory_order_relaxed);
#else
    (void)bytes;
#endif
}

QImage largeImageCopy(const QImage& image, LargeBufferReuse reuse)
{
#ifdef __linux__
    const qsizetype bytes = image.sizeInBytes();
    if (image.isNull() || image.colorCount() > 0 || bytes <= qsizetype(largeBufferFreedApartBytes))
        return image.copy();
    if (bytes < largeBuffer) {
        QImage copy = inMallocBuffer(image.size(), image.format(), image.bytesPerLine(), bytes);
        if (copy.isNull())
            return image.copy();
        std::memcpy(copy.bits(), image.constBits(), std::size_t(bytes));
        takeMetadataOf(image, copy);
        return copy;
    }
    const std::size_t start = staggeredPixelStart();
    const std::size_t length = mappedLength(std::size_t(bytes), start);
    void* buffer = mappedBuffer(length, start + std::size_t(bytes));
    if (!buffer)
        return image.copy();
    uchar* pixels = static_cast<uchar*>(buffer) + start;
    std::memcpy(pixels, image.constBits(), std::size_t(bytes));
    Mapping* mapping = madeMapping(buffer, length, reuse == LargeBufferReuse::kept);
    QImage copy(pixels, image.width(), image.height(), image.bytesPerLine(), image.format(), releaseMapping, mapping);
    takeMetadataOf(image, copy);
    return copy;
#else
    (void)reuse;
    return image.copy();
#endif
}

namespace {

#ifdef __linux__
// One buffer shared by images made in it: the last to go lets it go.
struct SharedMapping {
    std::atomic<int> holders;
    Mapping* mapping;
};

void releaseSharedMapping(void* info)
{
    auto* shared = static_cast<SharedMapping*>(info);
    if (shared->holders.fetch_sub(1, std::memory_order_acq_rel) != 1)
        return;
    Mapping* mapping = shared->mapping;
    delete shared;
    // An munmap of tens of megabytes holds the window's turn.
    if (!LettingGo::isLettingGoThread() && isOnMainThread())
        LettingGo::postPages([mapping] { releaseMapping(mapping); });
    else
        releaseMapping(mapping);
}
#endif

} // namespace

std::vector<QImage> largeImageParts(const QImage& image, std::span<const QRect> rects)
{
#ifdef __linux__
    if (image.isNull() || image.colorCount() > 0 || image.depth() < 8 || rects.empty())
        return {};
    const int pixelBytes = image.depth() / 8;
    // Each part's rows 4-byte aligned, as QImage lays them out, and each
    // part starting on a cache line.
    const auto rowBytes = [&](const QRect& rect) { return (qsizetype(rect.width()) * pixelBytes + 3) / 4 * 4; };
    const auto partBytes = [&](const QRect& rect) { return (rowBytes(rect) * rect.height() + 63) / 64 * 64; };
    qsizetype bytes = 0;
    for (const QRect& rect : rects) {
        if (rect.isEmpty() || !image.rect().contains(rect))
            return {};
        bytes += partBytes(rect);
    }
    if (bytes < largeBuffer)
        return {};
    const std::size_t start = staggeredPixelStart();
    const std::size_t length = mappedLength(std::size_t(bytes), start);
    void* buffer = mappedBuffer(length, start + std::size_t(bytes));
    if (!buffer)
        return {};
    auto* shared = new SharedMapping{{int(rects.size())}, madeMapping(buffer, length, true)};
    std::vector<QImage> parts;
    parts.reserve(rects.size());
    uchar* at = static_cast<uchar*>(buffer) + start;
    for (const QRect& rect : rects) {
        const qsizetype stride = rowBytes(rect);
        const std::size_t width = std::size_t(rect.width()) * std::size_t(pixelBytes);
        for (int y = 0; y < rect.height(); ++y)
            std::memcpy(at + y * stride, image.constScanLine(rect.top() + y) + qsizetype(rect.left()) * pixelBytes,
                        width);
        QImage part(at, rect.width(), rect.height(), stride, image.format(), releaseSharedMapping, shared);
        part.setColorSpace(image.colorSpace());
        part.setDevicePixelRatio(image.devicePixelRatio());
        parts.push_back(std::move(part));
        at += partBytes(rect);
    }
    return parts;
#else
    (void)image;
    (void)rects;
    return {};
#endif
}

std::shared_ptr<std::uint8_t[]> largeByteBlock(std::size_t bytes)
{
#ifdef __linux__
    if (bytes < std::size_t(largeBuffer))
        return nullptr;
    const std::size_t length = mappedLength(bytes, 0);
    void* buffer = mappedBuffer(length, bytes, false);
    if (!buffer)
        return nullptr;
    auto* shared = new SharedMapping{{1}, madeMapping(buffer, length, true)};
    return {static_cast<std::uint8_t*>(buffer), [shared](std::uint8_t*) { releaseSharedMapping(shared); }};
#else
    (void)bytes;
    return nullptr;
#endif
}

namespace {

#ifdef __linux__
// An image of rows `bytesPerLine` apart in fresh mapped memory of `bytes`
// (at least its rows), its first pixel at a staggered start; null when the
// memory is not there.
QImage inFreshMapping(QSize size, QImage::Format format, qint64 bytesPerLine, qint64 bytes, bool keptWhenFreed)
{
    const std::size_t start = staggeredPixelStart();
    const std::size_t length = mappedLength(std::size_t(bytes), start);
    void* buffer = freshMapping(length, start + std::size_t(bytes));
    if (!buffer)
        return QImage();
    Mapping* mapping = madeMapping(buffer, length, keptWhenFreed);
    return QImage(static_cast<uchar*>(buffer) + start, size.width(), size.height(), qsizetype(bytesPerLine), format,
                  releaseMapping, mapping);
}
#endif

// NOTE: a 16-bit file inflated into its image's own buffer needs half as
// much again (RGB) or twice (RGBA) its pixels' bytes, a mapping past the
// spares' bound: made fresh on every decode, its pages' clearing was a
// third of a 4096 x 4096 RGBA file's. The pixels' part comes from a spare
// of the pixels' size (an image of that size let go, a layer or one decoded
// before) where there is one, grown in place or moved whole with its pages
// present, and only the spare bytes past it are fresh; once let go the
// mapping is the pixels' size again and kept as theirs.
QImage inGrownMapping(QSize size, QImage::Format format, qint64 bytesPerLine, qint64 pixelBytes, qint64 spareBytes)
{
    const std::size_t start = staggeredPixelStart();
    const std::size_t pixelsLength = mappedLength(std::size_t(pixelBytes), start);
    const std::size_t length = mappedLength(std::size_t(pixelBytes + spareBytes), start);
    const std::size_t used = start + std::size_t(pixelBytes + spareBytes);
    void* buffer = takeSpareMapping(pixelsLength);
    if (buffer && length > pixelsLength) {
        void* grown = mremap(buffer, pixelsLength, length, MREMAP_MAYMOVE);
        if (grown == MAP_FAILED)
            unmapApart(buffer, pixelsLength);
        buffer = grown == MAP_FAILED ? nullptr : grown;
    }
    // A spare grown takes the advice of its end, which its last image may
    // have given back out of huge pages: advised as a fresh one would be.
    if (buffer && hugePagesSuitThisThread(used))
        adviseMapping(buffer, used);
    if (!buffer)
        buffer = freshMapping(length, used);
    if (!buffer)
        return QImage();
    Mapping* mapping = madeMapping(buffer, length, true);
    mapping->lengthOfPixels = pixelsLength;
    return QImage(static_cast<uchar*>(buffer) + start, size.width(), size.height(), qsizetype(bytesPerLine), format,
                  releaseMapping, mapping);
}

// A large image in fresh mapped memory, or a null one where it is small or
// the memory is not there. Its memory is kept for a later copy once the
// image lets it go, or else given back.
QImage mappedImage(QSize size, QImage::Format format, bool keptWhenFreed)
{
#ifdef __linux__
    const std::optional<ImageLayout> layout = imageLayout(size, format);
    if (!layout)
        return QImage();
    const auto [depth, bytesPerLine, bytes] = *layout;
    if (bytes < largeBuffer || bytesPerLine > std::numeric_limits<int>::max() || depth <= 8)
        return QImage();
    return inFreshMapping(size, format, bytesPerLine, bytes, keptWhenFreed);
#else
    (void)size;
    (void)format;
    (void)keptWhenFreed;
    return QImage();
#endif
}

// NOTE: a cleared image too small for a mapping of its own was filled with
// zero, which faulted in every page of it in the turn that made it: a new
// 1080 x 1080 canvas's empty layer and the background beside it took most
// of the 10 ms that replaced a large document by it. From a megabyte up it
// takes fresh small pages, which read as zero and come present only where
// written; uncounted among the large buffers and given back when it goes.
QImage freshClearImage(QSize size, QImage::Format format)
{
#ifdef __linux__
    const std::optional<ImageLayout> layout = imageLayout(size, format);
    if (!layout)
        return QImage();
    const auto [depth, bytesPerLine, bytes] = *layout;
    constexpr qint64 freshBuffer = qint64(1) << 20;
    if (bytes < freshBuffer || bytes >= largeBuffer || depth <= 8)
        return QImage();
    constexpr std::size_t page = 4096;
    const std::size_t start = staggeredPixelStart();
    const std::size_t length = (start + std::size_t(bytes) + page - 1) / page * page;
    void* buffer = freshMapping(length, start + std::size_t(bytes), false);
    if (!buffer)
        return QImage();
    auto* mapping = new Mapping{buffer, length, false};
    LargeBufferCensus::held(buffer, length);
    return QImage(
        static_cast<uchar*>(buffer) + start, size.width(), size.height(), qsizetype(bytesPerLine), format,
        [](void* info) {
            auto* held = static_cast<Mapping*>(info);
            LargeBufferCensus::letGo(held->address);
            unmapApart(held->address, held->length);
            delete held;
        },
        mapping);
#else
    (void)size;
    (void)format;
    return QImage();
#endif
}

// The last large cleared images made.
KnownImageKeys<256>& knownClearKeys()
{
    static KnownImageKeys<256> keys;
    return keys;
}

} // namespace

QImage largeImage(QSize size, QImage::Format format, LargeBufferReuse reuse)
{
    QImage image = mappedImage(size, format, reuse == LargeBufferReuse::kept);
    return image.isNull() ? imageFreedApart(size, format) : image;
}

QImage largeImage(QSize size, QImage::Format format, qsizetype spareBytes)
{
    const std::optional<ImageLayout> layout = imageLayout(size, format);
    if (!layout || spareBytes < 0 || layout->bytesPerLine > std::numeric_limits<int>::max())
        return QImage();
    const qint64 bytesPerLine = layout->bytesPerLine;
    const qint64 bytes = layout->bytes + spareBytes;
#ifdef __linux__
    if (bytes >= largeBuffer)
        return inGrownMapping(size, format, bytesPerLine, layout->bytes, spareBytes);
#endif
    return inMallocBuffer(size, format, bytesPerLine, bytes);
}

void releaseLargeImageSpare(const QImage& image, qsizetype spareBytes)
{
#ifdef __linux__
    // Only the mapped buffers: a small one's spare is a malloc block's, not
    // worth a call.
    if (image.isNull() || spareBytes <= 0 || image.sizeInBytes() + spareBytes < largeBuffer)
        return;
    constexpr std::uintptr_t page = 4096;
    const std::uintptr_t end =
        reinterpret_cast<std::uintptr_t>(image.constBits()) + std::uintptr_t(image.sizeInBytes());
    const std::uintptr_t first = (end + page - 1) / page * page;
    const std::uintptr_t last = (end + std::uintptr_t(spareBytes)) / page * page;
    if (last <= first)
        return;
    // Out of huge pages first: else the kernel's collapsing thread may fill
    // the huge page across the pixels' end, the given-back pages with it
    // (here it fills one that lacks up to 511 of its 512), and the image
    // keeps the memory after all.
    madvise(reinterpret_cast<void*>(first), last - first, MADV_NOHUGEPAGE);
    madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED);
#else
    (void)image;
    (void)spareBytes;
#endif
}

QImage clearedLargeImage(QSize size, QImage::Format format)
{
    // Fresh anonymous memory reads as zero. Blank images are made and let go
    // by the dozen (a canvas for a moment, a mask for a stroke), so their
    // memory goes back rather than stay present, a canvas's worth, as a spare.
    if (QImage mapped = mappedImage(size, format, false); !mapped.isNull()) {
        knownClearKeys().note(mapped.cacheKey());
        return mapped;
    }
    if (QImage fresh = freshClearImage(size, format); !fresh.isNull())
        return fresh;
    QImage image = imageFreedApart(size, format);
    if (!image.isNull())
        image.fill(0);
    return image;
}

QImage largeImageToWrite(QSize size, QImage::Format format, bool& clear)
{
    clear = true;
    if (QImage mapped = mappedImage(size, format, false); !mapped.isNull())
        return mapped;
    if (QImage fresh = freshClearImage(size, format); !fresh.isNull())
        return fresh;
    clear = false;
    return imageFreedApart(size, format);
}

bool isKnownClear(const QImage& image) { return !image.isNull() && knownClearKeys().holds(image.cacheKey()); }

void prepareLargeBufferPages(void* data, qsizetype size)
{
#ifdef __linux__
    if (size <= 0)
        return;
    const auto start = reinterpret_cast<std::uintptr_t>(data);
    if (hugePagesSuitThisThread(std::size_t(size))) {
        const std::uintptr_t first = (start + hugePage - 1) / hugePage * hugePage;
        const std::uintptr_t end = (start + std::uintptr_t(size)) / hugePage * hugePage;
        if (end > first)
            madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
        return;
    }
#ifdef MADV_POPULATE_WRITE
    constexpr std::uintptr_t page = 4096;
    const std::uintptr_t first = start / page * page;
    const std::uintptr_t end = (start + std::uintptr_t(size) + page - 1) / page * page;
    madvise(reinterpret_cast<void*>(first), end - first, MADV_POPULATE_WRITE);
#endif
#else
    (void)data;
    (void)size;
#endif
}

} // namespace nilt
