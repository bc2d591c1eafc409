#include "document/ImageEditorDrawnImages.h"

#include <QCoreApplication>
#include <QHashFunctions>
#include <QThread>

#include <array>
#include <bit>
#include <iterator>
#include <list>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <variant>

namespace nilt::ImageEditorDrawnImages {
namespace {

using Drawing = std::variant<ShapeDrawing, TextDrawing>;

bool same(QSizeF a, QSizeF b) { return a.width() == b.width() && a.height() == b.height(); }

bool operator==(const ShapeDrawing& a, const ShapeDrawing& b)
{
    return a.betweenPixels == b.betweenPixels && a.asRows == b.asRows && same(a.size, b.size)
           && a.fraction.x() == b.fraction.x() && a.fraction.y() == b.fraction.y() && a.content == b.content;
}

bool operator==(const TextDrawing& a, const TextDrawing& b)
{
    return a.onTheWindowsThread == b.onTheWindowsThread && same(a.size, b.size) && a.content == b.content;
}

std::uint64_t mixed(std::uint64_t seed, std::uint64_t value)
{
    seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
    return seed;
}

// Every bit of the sum spread over the low ones, which pick a drawing's
// slot among those made once: a colour's doubles differ in their high bits.
std::uint64_t finished(std::uint64_t h)
{
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdULL;
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ULL;
    return h ^ (h >> 33);
}

std::uint64_t mixed(std::uint64_t seed, double value) { return mixed(seed, std::bit_cast<std::uint64_t>(value)); }

std::uint64_t mixed(std::uint64_t seed, const RGBAColor& c)
{
    return mixed(mixed(mixed(mixed(seed, c.red), c.green), c.blue), c.alpha);
}

std::uint64_t mixed(std::uint64_t seed, QSizeF size) { return mixed(mixed(seed, size.width()), size.height()); }

// The fields that tell most drawings apart, cheaply; equality decides.
std::uint64_t hashOf(const ShapeDrawing& d)
{
    const ImageEditorShapeContent& s = d.content;
    std::uint64_t h =
        mixed(mixed(std::uint64_t(s.kind), std::uint64_t(d.betweenPixels) + 2 * std::uint64_t(d.asRows)), d.size);
    h = mixed(mixed(h, d.fraction.x()), d.fraction.y());
    h = mixed(mixed(mixed(h, s.fillColor), s.fillOpacity), s.strokeColor);
    h = mixed(mixed(mixed(h, s.strokeWidth), s.strokeOpacity), s.cornerRadius);
    h = mixed(mixed(h, std::uint64_t(s.pathAnchors.size())), std::uint64_t(s.pathPoints.size()));
    if (!s.pathAnchors.empty())
        h = mixed(mixed(h, s.pathAnchors.back().point.x()), s.pathAnchors.back().point.y());
    return finished(h);
}

std::uint64_t hashOf(const TextDrawing& d)
{
    const ImageEditorTextContent& t = d.content;
    std::uint64_t h = mixed(mixed(std::uint64_t(d.onTheWindowsThread) + 2, d.size), std::uint64_t(qHash(t.text)));
    h = mixed(mixed(mixed(h, t.color), t.fontSize), std::uint64_t(qHash(t.fontFamilyName)));
    return finished(mixed(mixed(h, t.point.x()), t.point.y()));
}

using Rows = std::shared_ptr<const CoveragePathFill::CoverageRows>;
// A drawing's bitmap, or its fill's runs.
using Drawn = std::variant<PlatformImage, Rows>;

std::int64_t bytesOf(const Drawn& drawn)
{
    if (const auto* image = std::get_if<PlatformImage>(&drawn))
        return image->bitmap.sizeInBytes();
    const Rows& rows = std::get<Rows>(drawn);
    return rows ? std::int64_t(rows->bytes()) : 0;
}

struct Entry {
    std::uint64_t hash = 0;
    Drawing drawing;
    Drawn drawn;
    std::int64_t bytes = 0;
};

class Kept {
    using Order = std::list<Entry>;

public:
    template <typename D>
    std::optional<Drawn> found(std::uint64_t hash, const D& drawing)
    {
        const std::scoped_lock lock(mutex_);
        const auto entry = find(hash, drawing);
        if (entry == order_.end())
            return std::nullopt;
        order_.splice(order_.begin(), order_, entry);
        return entry->drawn;
    }

    // What is kept for the drawing: `drawn`, or what another thread kept
    // first, so that every caller shares one.
    template <typename D>
    Drawn keep(std::uint64_t hash, const D& drawing, Drawn drawn)
    {
        const std::int64_t bytes = bytesOf(drawn);
        if (bytes <= 0 || bytes > budgetBytes / 4)
            return drawn;
        // Let go once the lock is, so that no other drawing waits on it.
        Order gone;
        const std::scoped_lock lock(mutex_);
        if (const auto entry = find(hash, drawing); entry != order_.end())
            return entry->drawn;
        // Kept from its second drawing on: most drawings made once (an
        // import's, an export's) are never asked for again, and kept they
        // would only have raised the work's peak.
        std::uint64_t& seen = askedBefore_[hash % askedBefore_.size()];
        if (seen != hash) {
            seen = hash;
            return drawn;
        }
        bool evicted = false;
        while (held_ + bytes > budgetBytes && !order_.empty()) {
            forget(std::prev(order_.end()), gone);
            evicted = true;
        }
        // A composite of more layers than the budget holds meets them in the
        // same order every time: kept most recent first, each would be let
        // go just before it was asked for again, and none would ever be
        // found. Past the budget most newcomers go last, the first to leave,
        // so the ones already kept stay to be found; one in a few goes
        // first, so that a new set of drawings still comes in.
        const bool first = !evicted || ++crowdedArrivals_ % 16 == 0;
        const auto entry =
            order_.insert(first ? order_.begin() : order_.end(), Entry{hash, Drawing(drawing), drawn, bytes});
        byHash_.emplace(hash, entry);
        held_ += bytes;
        return drawn;
    }

    std::int64_t held()
    {
        const std::scoped_lock lock(mutex_);
        return held_;
    }

    void clear()
    {
        Order gone;
        const std::scoped_lock lock(mutex_);
        gone.swap(order_);
        byHash_.clear();
        askedBefore_.fill(0);
        held_ = 0;
    }

private:
    template <typename D>
    Order::iterator find(std::uint64_t hash, const D& drawing)
    {
        const auto [first, last] = byHash_.equal_range(hash);
        for (auto it = first; it != last; ++it) {
            if (const D* kept = std::get_if<D>(&it->second->drawing); kept && *kept == drawing)
                return it->second;
        }
        return order_.end();
    }

    void forget(Order::iterator entry, Order& gone)
    {
        const auto [first, last] = byHash_.equal_range(entry->hash);
        for (auto it = first; it != last; ++it) {
            if (it->second == entry) {
                byHash_.erase(it);
                break;
            }
        }
        held_ -= entry->bytes;
        gone.splice(gone.end(), order_, entry);
    }

    std::mutex mutex_;
    Order order_;
    std::unordered_multimap<std::uint64_t, Order::iterator> byHash_;
    std::int64_t held_ = 0;
    std::uint64_t crowdedArrivals_ = 0;
    // The hashes of drawings made once and not kept, one to a slot: one
    // that lost its slot to another is only kept a drawing later.
    std::array<std::uint64_t, 16384> askedBefore_{};
};

Kept& kept()
{
    // Never destroyed: images may still be asked for while statics go away.
    static auto* images = new Kept;
    return *images;
}

template <typename D>
std::optional<PlatformImage> keptOrDrawn(const D& drawing, const Draw& draw)
{
    const std::uint64_t hash = hashOf(drawing);
    if (auto drawn = kept().found(hash, drawing)) {
        if (auto* image = std::get_if<PlatformImage>(&*drawn))
            return std::move(*image);
    }
    std::optional<PlatformImage> image = draw();
    if (!image || !image->hasBitmap())
        return image;
    return std::get<PlatformImage>(kept().keep(hash, drawing, Drawn(std::move(*image))));
}

} // namespace

std::optional<PlatformImage> drawnOnce(const ShapeDrawing& drawing, const Draw& draw)
{
    return keptOrDrawn(drawing, draw);
}

std::optional<PlatformImage> drawnOnce(const TextDrawing& drawing, const Draw& draw)
{
    return keptOrDrawn(drawing, draw);
}

Rows rowsDrawnOnce(const ShapeDrawing& drawing, const DrawRows& draw)
{
    const std::uint64_t hash = hashOf(drawing);
    if (auto drawn = kept().found(hash, drawing)) {
        if (auto* rows = std::get_if<Rows>(&*drawn))
            return *rows;
    }
    std::optional<CoveragePathFill::CoverageRows> rows = draw();
    if (!rows)
        return nullptr;
    return std::get<Rows>(
        kept().keep(hash, drawing, Drawn(std::make_shared<const CoveragePathFill::CoverageRows>(std::move(*rows)))));
}

bool onTheWindowsThread()
{
    const QCoreApplication* application = QCoreApplication::instance();
    return application && QThread::currentThread() == application->thread();
}

std::int64_t heldBytes() { return kept().held(); }

void forgetAll() { kept().clear(); }

} // namespace nilt::ImageEditorDrawnImages
