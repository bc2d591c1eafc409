#include "document/ImageEditorDrawnShapeImages.h"

#include <bit>
#include <iterator>
#include <list>
#include <mutex>
#include <unordered_map>
#include <utility>

namespace nilt::ImageEditorDrawnShapeImages {
namespace {

struct Entry {
    std::uint64_t hash = 0;
    ImageEditorShapeContent content;
    Placement placement;
    PlatformImage image;
    std::int64_t bytes = 0;
};

std::uint64_t mixed(std::uint64_t seed, std::uint64_t value)
{
    // A 64-bit finaliser's step: neighbouring values spread over the table.
    seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
    return seed;
}

std::uint64_t mixed(std::uint64_t seed, double value) { return mixed(seed, std::bit_cast<std::uint64_t>(value)); }

std::uint64_t mixed(std::uint64_t seed, const RGBAColor& c)
{
    return mixed(mixed(mixed(mixed(seed, c.red), c.green), c.blue), c.alpha);
}

// The fields that tell most shapes apart, cheaply; equality decides.
std::uint64_t hashOf(const ImageEditorShapeContent& s, const Placement& p)
{
    std::uint64_t h = mixed(std::uint64_t(s.kind), std::uint64_t(p.betweenPixels));
    h = mixed(mixed(mixed(mixed(h, p.size.width()), p.size.height()), p.fraction.x()), p.fraction.y());
    h = mixed(mixed(mixed(h, s.fillColor), s.fillOpacity), s.strokeColor);
    h = mixed(mixed(mixed(h, s.strokeWidth), s.strokeOpacity), s.cornerRadius);
    h = mixed(mixed(h, std::uint64_t(s.pathAnchors.size())), std::uint64_t(s.pathPoints.size()));
    if (!s.pathAnchors.empty())
        h = mixed(mixed(h, s.pathAnchors.back().point.x()), s.pathAnchors.back().point.y());
    return h;
}

bool samePlacement(const Placement& a, const Placement& b)
{
    return a.betweenPixels == b.betweenPixels && a.size.width() == b.size.width() && a.size.height() == b.size.height()
           && a.fraction.x() == b.fraction.x() && a.fraction.y() == b.fraction.y();
}

class Kept {
    using Order = std::list<Entry>;

public:
    std::optional<PlatformImage> found(std::uint64_t hash, const ImageEditorShapeContent& content,
                                       const Placement& placement)
    {
        const std::scoped_lock lock(mutex_);
        const auto entry = find(hash, content, placement);
        if (entry == order_.end())
            return std::nullopt;
        order_.splice(order_.begin(), order_, entry);
        return entry->image;
    }

    // The image kept for the key: `image`, or one another thread kept
    // first, so that every caller shares one bitmap.
    PlatformImage keep(std::uint64_t hash, const ImageEditorShapeContent& content, const Placement& placement,
                       PlatformImage image)
    {
        const std::int64_t bytes = image.bitmap.sizeInBytes();
        if (bytes <= 0 || bytes > budgetBytes / 4)
            return image;
        // Let go once the lock is, so that no other drawing waits on it.
        Order gone;
        const std::scoped_lock lock(mutex_);
        if (const auto entry = find(hash, content, placement); entry != order_.end())
            return entry->image;
        bool evicted = false;
        while (held_ + bytes > budgetBytes && !order_.empty()) {
            forget(std::prev(order_.end()), gone);
            evicted = true;
        }
        // A composite of more shapes than the budget holds meets them in
        // the same order every time: kept most recent first, each would be
        // let go just before it was asked for again, and none would ever
        // be found. Past the budget most newcomers go last, the first to
        // leave, so the ones already kept stay to be found; one in a few
        // goes first, so that a new set of shapes still comes in.
        const bool first = !evicted || ++crowdedArrivals_ % 16 == 0;
        const auto at = first ? order_.begin() : order_.end();
        const auto entry = order_.insert(at, Entry{hash, content, placement, image, bytes});
        byHash_.emplace(hash, entry);
        held_ += bytes;
        return image;
    }

    std::int64_t held()
    {
        const std::scoped_lock lock(mutex_);
        return held_;
    }

    void clear()
    {
        Order gone;
        {
            const std::scoped_lock lock(mutex_);
            gone.swap(order_);
            byHash_.clear();
            held_ = 0;
        }
    }

private:
    Order::iterator find(std::uint64_t hash, const ImageEditorShapeContent& content, const Placement& placement)
    {
        const auto [first, last] = byHash_.equal_range(hash);
        for (auto it = first; it != last; ++it) {
            if (samePlacement(it->second->placement, placement) && it->second->content == content)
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
};

Kept& kept()
{
    // Never destroyed: images may still be asked for while statics go away.
    static auto* images = new Kept;
    return *images;
}

} // namespace

std::optional<PlatformImage> drawnOnce(const ImageEditorShapeContent& sanitized, const Placement& placement,
                                       const std::function<std::optional<PlatformImage>()>& draw)
{
    const std::uint64_t hash = hashOf(sanitized, placement);
    if (auto image = kept().found(hash, sanitized, placement))
        return image;
    std::optional<PlatformImage> image = draw();
    if (!image || !image->hasBitmap())
        return image;
    return kept().keep(hash, sanitized, placement, std::move(*image));
}

std::int64_t heldBytes() { return kept().held(); }

void forgetAll() { kept().clear(); }

} // namespace nilt::ImageEditorDrawnShapeImages
