#include "platform/FreshBitmap.h"
#include "platform/LargeImageBuffer.h"
#include "platform/LettingGo.h"
#include "platform/Numeric.h"
#include "platform/OutOfMemory.h"
#include "platform/PlatformImage.h"
#include "platform/RectMath.h"
#include "platform/RowBandHelpers.h"
#include "support/EventLoopSupport.h"
#include "support/ReplacedAllocation.h"

#include <QFile>
#include <QFutureWatcher>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <future>
#include <limits>
#include <memory>
#include <mutex>
#include <new>
#include <set>
#include <stdexcept>
#include <span>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

namespace {

// On this thread, the allocation that brings the count to zero fails; zero
// or less: none does. Every other test leaves it at zero.
thread_local int allocationsBeforeFailing = 0;

} // namespace

void nilt::test::beforeAllocation(std::size_t, const void*)
{
    if (allocationsBeforeFailing > 0 && --allocationsBeforeFailing == 0)
        throw std::bad_alloc();
}

namespace nilt {
namespace {

TEST(PlatformImage, PixelSizeRoundsHalfAwayFromZeroAndIsAtLeastOne)
{
    struct Case {
        QSizeF points;
        QSize pixels;
    };
    const Case cases[] = {
        {{10.5, 2.49}, {11, 2}}, {{0.2, 0.5}, {1, 1}},
        {{0, 0}, {1, 1}},        {{2.5, 3.5}, {3, 4}}, // qRound would agree here, nearbyint would not
        {{-3, 4}, {1, 4}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pixelSizeForPoints(c.points), c.pixels) << c.points.width() << "x" << c.points.height();
    EXPECT_FALSE(pixelSizeForPoints({std::numeric_limits<double>::quiet_NaN(), 1}));
    EXPECT_FALSE(pixelSizeForPoints({1e12, 1}));
}

TEST(PlatformImage, WorkingBitmapIsClearPremultipliedAndRefusesOversize)
{
    const auto image = makeWorkingImage({3.4, 2.6});
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size, QSizeF(3.4, 2.6));
    EXPECT_EQ(image->bitmap.size(), QSize(3, 3));
    EXPECT_EQ(image->bitmap.format(), QImage::Format_RGBA8888_Premultiplied);
    EXPECT_EQ(image->bitmap.pixel(1, 1), 0u);
    EXPECT_FALSE(makeWorkingBitmap(QSize(30001, 1)));
    EXPECT_FALSE(makeWorkingBitmap(QSize(20000, 20000)));
    EXPECT_FALSE(makeWorkingBitmap(QSizeF(std::numeric_limits<double>::infinity(), 4)));
}

// Large bitmaps start at places apart within a page, so that layers read
// side by side do not meet in the same cache sets; a blank one is clear
// all the same.
TEST(PlatformImage, LargeBitmapsStartAtPlacesApartWithinAPage)
{
    const QSize size(2048, 1100); // over 8 MB
    const QImage blank = *makeWorkingBitmap(size);
    const auto* bytes = blank.constBits();
    EXPECT_TRUE(std::all_of(bytes, bytes + blank.sizeInBytes(), [](uchar b) { return b == 0; }));
    std::weak_ptr<const void> alive;
    const std::vector<std::pair<const char*, std::function<QImage()>>> makers{
        {"blank", [&] { return *makeWorkingBitmap(size); }},
        {"uninitialised", [&] { return largeImage(size, workingFormat); }},
        {"copy", [&] { return largeImageCopy(blank); }},
        {"made again", [&] { return freshBitmap(size.width(), size.height(), workingFormat, 0, alive); }},
    };
    for (const auto& [name, make] : makers) {
        std::vector<QImage> held;
        std::set<std::uintptr_t> starts;
        for (int i = 0; i < 8; ++i) {
            held.push_back(make());
            ASSERT_EQ(held.back().size(), size) << name;
            const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(held.back().constBits()) % 4096;
            EXPECT_EQ(at % 64, 0u) << name;
            EXPECT_NE(at, 0u) << name;
            starts.insert(at);
        }
        EXPECT_GE(starts.size(), 4u) << name;
    }
}

// The process's resident memory but the pages of files it maps: code run for
// the first time brings its pages in, and the kernel maps those around them
// that the page cache holds, so that their count swings with what else the
// machine does (a megabyte under the sanitizers on a loaded host).
long residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 2 ? (fields[1].toLong() - fields[2].toLong()) * sysconf(_SC_PAGESIZE) : 0;
}

// Blank bitmaps are made and let go all the time (a canvas for a moment, a
// mask for a stroke): each gives its memory back, none stays as a spare.
TEST(PlatformImage, LargeBlankBitmapsLetGoGiveTheirMemoryBack)
{
    const long before = residentBytes();
    for (int i = 0; i < 3; ++i) {
        QImage blank = *makeWorkingBitmap(QSize(2048, 2048)); // 16 MB
        blank.fill(Qt::red);
    }
    // Let go of on the window's thread, they go back on the letting-go one.
    LettingGo::drain();
    EXPECT_LT(residentBytes() - before, 8 << 20);
}

// The spares are bounded together, not each by half of it: a 16-bit
// file's joined data (106 MB at 4096 x 4096) is kept beside its image's
// pixels, and a spare of more than the whole bound is not.
TEST(PlatformImage, LargeBlocksAreKeptAsSparesWithinTheirBoundTogether)
{
    const std::int64_t bound = std::int64_t(192) << 20;
    const struct {
        std::size_t bytes;
        bool kept;
    } cases[] = {{std::size_t(100) << 20, true}, {std::size_t(bound) + (std::size_t(4) << 20), false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        const std::int64_t before = largeBufferBytesKeptAsSpares();
        ASSERT_NE(largeByteBlock(c.bytes), nullptr);
        LettingGo::drain(); // let go of on the window's thread, it goes on the letting-go one
        EXPECT_EQ(largeBufferBytesKeptAsSpares() > before, c.kept);
    }
}

// A blank bitmap of a new canvas's size (1080 x 1080, 4.5 MB) takes no
// memory until it is written, and reads as transparent everywhere; written,
// it is an ordinary bitmap of its bytes.
TEST(PlatformImage, AMidSizedBlankBitmapTakesNoMemoryUntilWritten)
{
    const long before = residentBytes();
    QImage blank = *makeWorkingBitmap(QSize(1080, 1080));
    EXPECT_LT(residentBytes() - before, 1 << 20);
    QImage clear(blank.size(), blank.format());
    clear.fill(0);
    EXPECT_EQ(blank, clear);
    blank.fill(Qt::red);
    QImage red(blank.size(), blank.format());
    red.fill(Qt::red);
    EXPECT_EQ(blank, red);
}

// A write in place keeps the blocks it writes as they were: from a large
// bitmap, in one buffer, each block exactly its pixels whatever its width,
// and the buffer let go off the window's thread once the last block goes.
TEST(PlatformImage, PartsOfALargeBitmapAreExactAndLetGoOffTheWindowsThread)
{
    QImage image(2048, 1100, workingFormat);
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<quint32*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            row[x] = quint32(y) * 2654435761u ^ quint32(x) * 40503u;
    }
    std::vector<QRect> rects;
    for (int top = 0; top + 64 <= 1024; top += 64)
        rects.emplace_back(0, top, 2048, 64);
    // Widths and heights that leave rows and parts unaligned, at the edges.
    rects.emplace_back(2048 - 37, 1024, 37, 76);
    rects.emplace_back(3, 1030, 1, 1);
    rects.emplace_back(100, 1099, 1501, 1);
    EXPECT_TRUE(largeImageParts(image, std::span(rects).first(3)).empty()); // a few megabytes
    EXPECT_TRUE(largeImageParts(image, std::vector{QRect(0, 1090, 10, 20)}).empty()); // outside

    std::vector<QImage> parts = largeImageParts(image, rects);
    ASSERT_EQ(parts.size(), rects.size());
    for (std::size_t i = 0; i < rects.size(); ++i)
        EXPECT_EQ(parts[i], image.copy(rects[i])) << i;
    image.fill(Qt::black); // the parts are copies, not views
    EXPECT_NE(parts[0], image.copy(rects[0]));

    LettingGo::drain();
    const std::int64_t letGoBefore = largeBufferBytesLetGo();
    const std::int64_t onMainBefore = largeBufferBytesLetGoOnMainThread();
    parts.pop_back();
    parts.erase(parts.begin(), parts.begin() + 5);
    LettingGo::drain();
    EXPECT_EQ(largeBufferBytesLetGo(), letGoBefore); // still held
    parts.clear();
    EXPECT_EQ(largeBufferBytesLetGoOnMainThread(), onMainBefore);
    LettingGo::drain();
    EXPECT_GE(largeBufferBytesLetGo() - letGoBefore, std::int64_t(2048) * 4 * 1024);
}

// The window's thread takes huge pages only while the system has enough
// free: the buddy allocator's report, every block of 2 MB or more counted
// in 2 MB pages, whatever its zone.
TEST(PlatformImage, FreeHugePagesAreCountedFromTheSystemsReport)
{
    const struct {
        const char* report;
        std::int64_t pages;
    } cases[] = {
        {"", 0},
        {"Node 0, zone      DMA      0      0      0      0      0      0      0      0      1      1      3 \n"
         "Node 0, zone    DMA32     97    161    173    158    138    107     76     46     43      1    685 \n"
         "Node 0, zone   Normal   4400  16855  39191  24290   7133   1943   1321   4970   1358      0      0 \n",
         1 + 2 * 3 + 1 + 2 * 685},
        // A larger largest order, and no line end after the last.
        {"Node 1, zone   Normal   1 2 3 4 5 6 7 8 9 10 11 12", 10 + 2 * 11 + 4 * 12},
        // What is not a zone's line, or not a count, is left out.
        {"no zones here 5 5 5 5 5 5 5 5 5 5 5\nNode 0, zone Normal 0 0 0 0 0 0 0 0 0 2 x 9\n", 2},
    };
    for (const auto& [report, pages] : cases)
        EXPECT_EQ(freeHugePageBlocks(report), pages) << report;
}

// Whether huge pages were asked for under the mapping holding `at`.
bool asksForHugePagesAt(const void* at)
{
    QFile smaps(QStringLiteral("/proc/self/smaps"));
    if (!smaps.open(QIODevice::ReadOnly))
        return false;
    const auto address = reinterpret_cast<std::uintptr_t>(at);
    bool inside = false;
    for (const QByteArray& line : smaps.readAll().split('\n')) {
        const qsizetype dash = line.indexOf('-');
        const qsizetype space = line.indexOf(' ');
        bool from = false;
        bool to = false;
        if (dash > 0 && space > dash) {
            const std::uintptr_t first = line.left(dash).toULongLong(&from, 16);
            const std::uintptr_t end = line.mid(dash + 1, space - dash - 1).toULongLong(&to, 16);
            if (from && to) {
                inside = first <= address && address < end;
                continue;
            }
        }
        if (inside && line.startsWith("VmFlags:"))
            return line.split(' ').contains("hg");
    }
    return false;
}

// Whether every page under `image`'s pixels is present.
bool pixelsPresent(const QImage& image)
{
    const auto page = std::uintptr_t(sysconf(_SC_PAGESIZE));
    const auto start = reinterpret_cast<std::uintptr_t>(image.constBits()) / page * page;
    const auto end = reinterpret_cast<std::uintptr_t>(image.constBits()) + std::uintptr_t(image.sizeInBytes());
    std::vector<unsigned char> present((end - start + page - 1) / page);
    if (mincore(reinterpret_cast<void*>(start), end - start, present.data()) != 0)
        return false;
    return std::all_of(present.begin(), present.end(), [](unsigned char resident) { return (resident & 1) != 0; });
}

// The system's free huge pages now, or -1 where it does not say.
std::int64_t systemFreeHugePages()
{
    QFile report(QStringLiteral("/proc/buddyinfo"));
    if (!report.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray text = report.readAll();
    return freeHugePageBlocks(std::string_view(text.constData(), std::size_t(text.size())));
}

// A large buffer made on the window's thread asks for huge pages only where
// the system has them free (a system short of them compacts memory for
// them in that turn, tens of milliseconds of it), those written whole at
// once having their small pages made present in one call; one made on a
// worker always asks for them. Where free memory moves too much while
// a buffer is made to say which the window's thread should have done, that
// buffer's choice is not checked.
TEST(PlatformImage, LargeBuffersMadeOnTheWindowsThreadAskForHugePagesOnlyWhereFree)
{
    std::weak_ptr<const void> alive;
    struct Maker {
        const char* name;
        // 1: its pages are present once made; 2: those of small pages.
        int present;
        std::function<QImage(const QImage&)> make;
    };
    const std::vector<Maker> makers{
        {"blank", 0, [](const QImage& source) { return *makeWorkingBitmap(source.size()); }},
        {"uninitialised", 0, [](const QImage& source) { return largeImage(source.size(), workingFormat); }},
        {"copy", 1, [](const QImage& source) { return largeImageCopy(source, LargeBufferReuse::returned); }},
        {"parts", 1,
         [](const QImage& source) {
             const QRect whole = source.rect();
             return largeImageParts(source, std::span(&whole, 1)).front();
         }},
        {"made again", 2,
         [&](const QImage& source) { return freshBitmap(source.width(), source.height(), workingFormat, 0, alive); }},
    };
    const bool systemHasHugePages = QFile::exists(QStringLiteral("/sys/kernel/mm/transparent_hugepage/enabled"));
    for (std::size_t i = 0; i < makers.size(); ++i) {
        const Maker& maker = makers[i];
        // Sizes of their own, so that no buffer let go before is reused.
        QImage source(2048, 1234 + 300 * int(i), workingFormat);
        source.fill(Qt::darkCyan);
        const std::int64_t needed = source.sizeInBytes() / (2 << 20);
        const std::int64_t freeBefore = systemFreeHugePages();
        const QImage onTheWindowsThread = maker.make(source);
        const std::int64_t freeAfter = systemFreeHugePages();
        const bool asked = asksForHugePagesAt(onTheWindowsThread.constBits());
        if (freeBefore >= 0 && std::max(freeBefore, freeAfter) < needed) {
            EXPECT_FALSE(asked) << maker.name << ": " << freeBefore << " free";
        } else if (systemHasHugePages && std::min(freeBefore, freeAfter) > needed + 1000) {
            EXPECT_TRUE(asked) << maker.name << ": " << freeBefore << " free";
        }
        if (maker.present == 1 || (maker.present == 2 && !asked)) {
            EXPECT_TRUE(pixelsPresent(onTheWindowsThread)) << maker.name;
        }
        QImage onAWorker;
        std::thread([&] { onAWorker = maker.make(source); }).join();
        if (systemHasHugePages) {
            EXPECT_TRUE(asksForHugePagesAt(onAWorker.constBits())) << maker.name;
        }
    }
    LettingGo::drain();
}

TEST(PlatformImage, CopiesShareTheBitmap)
{
    PlatformImage a(*makeWorkingBitmap(QSize(4, 4)));
    PlatformImage b = a;
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.bitmap.constBits(), b.bitmap.constBits());
    b.bitmap.setPixel(0, 0, 0xffffffff);
    EXPECT_NE(a, b);
}

TEST(Numeric, CheckedConversionsRefuseWhatCannotBeHeld)
{
    EXPECT_EQ(checkedIntegral<int>(-2.7), -2);
    EXPECT_EQ(checkedRounded<int>(-2.5), -3);
    EXPECT_EQ(checkedRounded<int>(2.5), 3);
    EXPECT_FALSE(checkedIntegral<int>(std::numeric_limits<double>::quiet_NaN()));
    EXPECT_FALSE(checkedIntegral<int>(2147483648.0));
    EXPECT_EQ(checkedIntegral<int>(2147483647.0), 2147483647);
    EXPECT_FALSE(checkedIntegral<qint64>(9.3e18));
    EXPECT_EQ(clampedIntegral<int>(1e300), std::numeric_limits<int>::max());
}

TEST(RectMath, FollowsTheDocumentRulesNotQRectF)
{
    const QRectF r(0, 0, 10, 10);
    EXPECT_TRUE(RectMath::contains(r, {0, 0}));
    EXPECT_FALSE(RectMath::contains(r, {10, 5}));
    EXPECT_FALSE(RectMath::contains(r, {5, 10}));
    EXPECT_EQ(RectMath::standardized(QRectF(10, 10, -4, -6)), QRectF(6, 4, 4, 6));
    EXPECT_EQ(RectMath::integral(QRectF(0.5, 1.2, 2, 2)), QRectF(0, 1, 3, 3));
    EXPECT_FALSE(RectMath::intersection(r, QRectF(11, 0, 5, 5)));
    EXPECT_EQ(RectMath::intersection(r, QRectF(10, 0, 5, 5)), QRectF(10, 0, 0, 5));
    EXPECT_FALSE(RectMath::intersects(r, QRectF(10, 0, 5, 5)));
    EXPECT_EQ(RectMath::intersection(r, QRectF(5, 5, 10, 10)), QRectF(5, 5, 5, 5));
}

// A helper thread the system cannot make is done without: the work still
// covers every row or item exactly once and returns, on the threads that
// were made.
TEST(RowBandHelpers, AThreadTheSystemCannotMakeIsDoneWithout)
{
    for (const int madeBeforeFailing : {0, 1, 3}) {
        int started = 0;
        // Shared with the thread below, which may outlive a failed wait.
        const std::shared_ptr<RowBandHelpers> helpers = RowBandHelpers::make(4, [&](std::function<void()> body) {
            if (started == madeBeforeFailing)
                throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
            ++started;
            std::thread(std::move(body)).detach();
        });
        EXPECT_EQ(helpers->count(), madeBeforeFailing);

        // Run off this thread, so work waiting on a helper that never ran
        // fails the test instead of hanging it.
        struct Shared {
            std::vector<std::atomic<int>> visits = std::vector<std::atomic<int>>(64);
            std::promise<void> done;
        };
        auto shared = std::make_shared<Shared>();
        std::future<void> done = shared->done.get_future();
        std::thread([helpers, shared] {
            helpers->run(8, 64, 1, [&](int first, int end) {
                for (int row = first; row < end; ++row)
                    ++shared->visits[std::size_t(row)];
            });
            helpers->runEach(8, 64, [&](int item) { ++shared->visits[std::size_t(item)]; });
            shared->done.set_value();
        }).detach();
        ASSERT_EQ(done.wait_for(std::chrono::milliseconds(test::eventTimeoutMs)), std::future_status::ready)
            << madeBeforeFailing << " helpers made";
        // Once by the bands of rows, once by the items.
        for (std::size_t row = 0; row < shared->visits.size(); ++row)
            EXPECT_EQ(shared->visits[row].load(), 2) << "row " << row << ", " << madeBeforeFailing << " helpers made";
    }
}

// A band that throws on a helper thread (an allocation failing there, say)
// is thrown to the caller once no band runs any more; the bands not begun
// are skipped, and the helpers serve the next job.
TEST(RowBandHelpers, ABandThatThrowsOnAHelperIsThrownToTheCallerAfterTheOthersEnd)
{
    const std::unique_ptr<RowBandHelpers> helpers =
        RowBandHelpers::make(3, [](std::function<void()> body) { std::thread(std::move(body)).detach(); });
    ASSERT_EQ(helpers->count(), 3);
    const std::thread::id caller = std::this_thread::get_id();
    std::atomic<int> arrived{0};
    std::atomic<int> running{0};
    std::vector<std::atomic<int>> visits(64);
    bool thrown = false;
    try {
        helpers->run(4, 64, 1, [&](int first, int end) {
            // The first band of each of the four threads waits for the
            // others, so the helpers surely take part.
            ++running;
            if (++arrived <= 4)
                while (arrived.load() < 4)
                    std::this_thread::yield();
            for (int row = first; row < end; ++row)
                ++visits[std::size_t(row)];
            --running;
            if (std::this_thread::get_id() != caller)
                throw std::bad_alloc();
        });
    } catch (const std::bad_alloc&) {
        thrown = true;
        EXPECT_EQ(running.load(), 0) << "a band still ran after the caller went on";
    }
    EXPECT_TRUE(thrown);
    for (const std::atomic<int>& count : visits)
        EXPECT_LE(count.load(), 1);

    std::vector<std::atomic<int>> again(64);
    helpers->run(4, 64, 1, [&](int first, int end) {
        for (int row = first; row < end; ++row)
            ++again[std::size_t(row)];
    });
    for (const std::atomic<int>& count : again)
        EXPECT_EQ(count.load(), 1);
}

// The bands cover the rows once and in order, none thinner than asked;
// they start at an even share and shrink to about a quarter of one, so the
// threads that claim the last end close together. The last takes what is
// left, fewer rows than two of the band before it.
TEST(RowBandHelpers, BandsShrinkTowardTheEndAndCoverEveryRowOnce)
{
    struct Case {
        int rows, threads, evenBands, minimumRows;
        int first, last; // the first band's rows and the last's
    };
    for (const Case& c : std::vector<Case>{
             {4096, 13, 52, 8, 79, 29},
             {4096, 13, 256, 8, 16, 15},
             {100, 2, 8, 1, 13, 7},
             {64, 4, 16, 1, 4, 1},
             {20, 4, 2, 10, 10, 10},
             {4096, 13, 52, 64, 79, 75},
         }) {
        const std::vector<int> starts = RowBandHelpers::bandStarts(c.rows, c.threads, c.evenBands, c.minimumRows);
        const std::string name = std::to_string(c.rows) + " rows, " + std::to_string(c.evenBands) + " even bands";
        ASSERT_GE(starts.size(), 2U) << name;
        EXPECT_EQ(starts.front(), 0) << name;
        EXPECT_EQ(starts.back(), c.rows) << name;
        EXPECT_EQ(starts[1] - starts[0], c.first) << name;
        EXPECT_EQ(starts.back() - starts[starts.size() - 2], c.last) << name;
        for (std::size_t band = 1; band < starts.size(); ++band) {
            const int rows = starts[band] - starts[band - 1];
            EXPECT_GE(rows, c.minimumRows) << name << ", band " << band;
            if (band >= 2) {
                const int before = starts[band - 1] - starts[band - 2];
                if (band + 1 < starts.size()) {
                    EXPECT_LE(rows, before) << name << ", band " << band << " grew";
                } else {
                    EXPECT_LT(rows, 2 * before) << name;
                }
            }
        }
        EXPECT_LE(starts.size() - 1, std::size_t(2 * c.evenBands + 2 * c.threads)) << name;
    }
}

// Offering a job to many helpers allocates as the queue grows; when that
// fails, the caller's frame unwinds under the job's work, so no offer may
// stay behind for a helper to run later.
TEST(RowBandHelpers, AnOfferThatRunsOutOfMemoryLeavesNothingQueued)
{
    bool failedWhileOffering = false;
    for (int failing = 1; failing <= 8; ++failing) {
        std::vector<std::function<void()>> bodies;
        auto helpers = RowBandHelpers::make(63, [&](std::function<void()> body) { bodies.push_back(std::move(body)); });
        ASSERT_EQ(helpers->count(), 63);
        const auto calls = std::make_shared<std::atomic<int>>(0);
        bool thrown = false;
        try {
            allocationsBeforeFailing = failing;
            helpers->run(64, 64 * 4, 1, [calls](int, int) { ++*calls; });
        } catch (const std::bad_alloc&) {
            thrown = true;
        }
        allocationsBeforeFailing = 0;
        if (!thrown)
            break;
        failedWhileOffering |= *calls == 0;
        const int ranBeforeTheFailure = *calls;
        // The helpers, run here once the pool is stopping, serve what is
        // queued and then end.
        helpers.reset();
        for (const std::function<void()>& body : bodies)
            body();
        EXPECT_EQ(*calls, ranBeforeTheFailure) << "allocation " << failing << " failing left a band queued";
    }
    EXPECT_TRUE(failedWhileOffering);
}

// A buffer goes to the letting-go thread as its image lets it go, inside a
// destructor: giving may not throw when the queue cannot grow, so what has
// no room in it is done where it is given, and the rest once the thread
// gets to it, each once.
TEST(LettingGo, WorkThereIsNoRoomToQueueIsDoneWhereItIsGiven)
{
    std::mutex mutex;
    std::condition_variable released;
    bool release = false;
    LettingGo::postPages([&] {
        std::unique_lock lock(mutex);
        released.wait(lock, [&] { return release; });
    });
    // The thread waits above, so the queue grows block by block and some
    // of the blocks are refused.
    constexpr int given = 200;
    std::atomic<int> done{0};
    std::atomic<int> doneHere{0};
    const std::thread::id here = std::this_thread::get_id();
    for (int i = 0; i < given; ++i) {
        allocationsBeforeFailing = 1;
        LettingGo::postPages([&] {
            ++done;
            if (std::this_thread::get_id() == here)
                ++doneHere;
        });
        allocationsBeforeFailing = 0;
    }
    EXPECT_GT(doneHere.load(), 0);
    EXPECT_EQ(done.load(), doneHere.load()) << "queued work ran before the thread was released";
    {
        const std::lock_guard lock(mutex);
        release = true;
    }
    released.notify_all();
    LettingGo::drain();
    EXPECT_EQ(done.load(), given);
    EXPECT_EQ(LettingGo::pending(), 0);
}

// Work given on the window's thread is handed over once its turn has ended,
// by a post that posts again, whichever allocation of the turns after is
// refused: the second post refused left the hand-over marked as queued for
// good, and every piece given on the window's thread after it was held
// until a drain.
TEST(LettingGo, WorkHeldToItsTurnsEndGoesWhicheverAllocationAfterIsRefused)
{
    for (int refused = 1; refused <= 4; ++refused) {
        SCOPED_TRACE(testing::Message() << "allocation " << refused << " after the turn fails");
        std::atomic<int> done{0};
        // Queued ahead of the hand-over, so that the refusal falls in it.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [refused] { allocationsBeforeFailing = refused; }, Qt::QueuedConnection);
        LettingGo::post([&] { ++done; });
        const bool handedOver = test::waitUntil([&] { return done == 1; });
        allocationsBeforeFailing = 0;
        EXPECT_TRUE(handedOver) << "held until a drain";
        LettingGo::post([&] { ++done; });
        EXPECT_TRUE(test::waitUntil([&] { return done == 2; })) << "what is given after it is held";
        LettingGo::drain();
        EXPECT_EQ(done.load(), 2);
    }
}

// A task short of memory is refused through its future, however many of the
// allocations after its own refusal fail too: QtConcurrent's wrapping of
// what a task threw is one of them, and refused in turn it ended the
// program from the pool's thread. The pool serves the next task after it.
TEST(OutOfMemory, ATaskShortOfMemoryEndsInItsFutureWhateverElseIsRefused)
{
    QThreadPool pool;
    pool.setMaxThreadCount(1);
    for (int refusedAfter = 1; refusedAfter <= 8; ++refusedAfter) {
        SCOPED_TRACE(testing::Message() << "allocation " << refusedAfter << " after the shortage fails");
        QFuture<QByteArray> refused = OutOfMemory::run(pool, [refusedAfter]() -> QByteArray {
            allocationsBeforeFailing = refusedAfter;
            throw std::bad_alloc();
        });
        QFutureWatcher<QByteArray> watcher;
        watcher.setFuture(refused);
        // On the pool's thread, not stolen by the wait below for this one.
        pool.waitForDone();
        EXPECT_TRUE(OutOfMemory::endedIn(refused));
        EXPECT_EQ(refused.resultCount(), 0);
        QFuture<QByteArray> next = OutOfMemory::run(pool, [] {
            allocationsBeforeFailing = 0;
            return QByteArray("made");
        });
        EXPECT_FALSE(OutOfMemory::endedIn(next));
        EXPECT_EQ(next.result(), QByteArray("made"));
    }
    QFuture<void> faulty = OutOfMemory::run(pool, [] { throw std::runtime_error("a fault"); });
    EXPECT_THROW((void)OutOfMemory::endedIn(faulty), std::runtime_error) << "a fault is no shortage";
}

} // namespace
} // namespace nilt
