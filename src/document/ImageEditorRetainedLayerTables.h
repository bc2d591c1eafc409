#pragma once

// The layers of the history's documents, and the tables of the process
// that find what was retained before from the live records and lists a
// document is made of: for the retained document alone.

#include "document/ImageEditorDocumentLayers.h"
#include "document/ImageEditorRetainedRegistry.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <mutex>
#include <utility>
#include <optional>
#include <unordered_map>
#include <vector>

namespace nilt {
// The tables every retained document goes through (one each for the process).
namespace ImageEditorRetainedLayerTables {

using Record = ImageEditorDocumentLayers::Record;

// A layer's pixels as the history keeps them, in the order of its fields,
// never written once made: the layers retained of the same bitmaps (a
// layer moved, shown or hidden since) share it, where a copy of each list
// cost every layer a comp moved two blocks and a count on each of its
// pixels, and comparing two copies a read of both.
struct RetainedLayerPixelList {
    std::vector<std::shared_ptr<const ImageEditorRetainedRegistry::Pixels>> pixels;
    // The cache key of each field's bitmap as it was retained (zero for
    // none), when every field is a bitmap or holds no bytes; empty
    // otherwise. A later record of the same layer with these very bitmaps
    // (hidden, moved, regrouped) has these pixels.
    std::vector<qint64> bitmapKeys;
};

// One layer as the history keeps it, never written once made: every
// document retained from the same live record shares it. Its fields but
// the pixels (a frozen record), the serial of the live record it was
// retained from, and its pixels in the order of its fields.
struct RetainedLayer {
    Record skeleton;
    std::uint64_t source = 0;
    // Never null once the layer is made.
    std::shared_ptr<const RetainedLayerPixelList> pixelList;
    [[nodiscard]] const std::vector<std::shared_ptr<const ImageEditorRetainedRegistry::Pixels>>& pixels() const
    {
        return pixelList->pixels;
    }
    [[nodiscard]] const std::vector<qint64>& bitmapKeys() const { return pixelList->bitmapKeys; }
    // Whether the two hold the same pixels, without a read of either list
    // when they share it.
    [[nodiscard]] bool samePixelListAs(const RetainedLayer& other) const
    {
        return pixelList == other.pixelList || pixels() == other.pixels();
    }
    // Where the layer lies, whether it shows and its style, when not as its
    // skeleton says: a layer only moved, shown, hidden or restyled since the
    // skeleton was made shares it, where a record of its own cost a copy of
    // every field of every layer a comp or an align moved.
    struct Placement {
        QRectF frame;
        bool isVisible = true;
        // The style that replaced the skeleton's, if one did: shared, never
        // written, by every layer given the same one (a comp's apply gives
        // thousands one style).
        std::optional<ImageEditorSharedSection<ImageEditorLayerStyle>> style;
    };
    std::optional<Placement> placement;

    // The skeleton's layer as this one is: with its own placement.
    [[nodiscard]] ImageEditorLayer layer() const
    {
        ImageEditorLayer made = skeleton->layer;
        if (placement) {
            made.frame = placement->frame;
            made.isVisible = placement->isVisible;
            if (placement->style)
                made.style = *placement->style;
        }
        return made;
    }
    // Writes where `layer` (this one's skeleton's layer but for its place
    // and style) lies, whether it shows and its style, as this one's.
    void placeOnto(ImageEditorLayer& layer) const
    {
        layer.frame = placement ? placement->frame : skeleton->layer.frame;
        layer.isVisible = placement ? placement->isVisible : skeleton->layer.isVisible;
        layer.style = placement && placement->style ? *placement->style : skeleton->layer.style;
    }
    // The placement of `live` where the skeleton's differs: the frame to the
    // bit, the style by the one it holds (a style equal to the skeleton's but
    // held apart is noted, and given back, as it is).
    [[nodiscard]] static std::optional<Placement> placementOf(const ImageEditorLayer& live, const Record& skeleton)
    {
        const ImageEditorLayer& shape = skeleton->layer;
        const auto bits = [](const QRectF& rect) {
            return std::array{std::bit_cast<std::uint64_t>(rect.x()), std::bit_cast<std::uint64_t>(rect.y()),
                              std::bit_cast<std::uint64_t>(rect.width()), std::bit_cast<std::uint64_t>(rect.height())};
        };
        const bool sameStyle = &live.style.get() == &shape.style.get();
        if (live.isVisible == shape.isVisible && bits(live.frame) == bits(shape.frame) && sameStyle)
            return std::nullopt;
        Placement made{live.frame, live.isVisible, std::nullopt};
        if (!sameStyle)
            made.style = live.style;
        return made;
    }
    // Whether the two hold the same fields but for their pixels, without a
    // copy of either.
    [[nodiscard]] bool sameFieldsAs(const RetainedLayer& other) const
    {
        const auto frameOf = [](const RetainedLayer& layer) {
            return layer.placement ? layer.placement->frame : layer.skeleton->layer.frame;
        };
        const auto visibleOf = [](const RetainedLayer& layer) {
            return layer.placement ? layer.placement->isVisible : layer.skeleton->layer.isVisible;
        };
        const auto styleOf = [](const RetainedLayer& layer) -> const ImageEditorSharedSection<ImageEditorLayerStyle>& {
            return layer.placement && layer.placement->style ? *layer.placement->style : layer.skeleton->layer.style;
        };
        if (skeleton == other.skeleton)
            return visibleOf(*this) == visibleOf(other) && frameOf(*this) == frameOf(other)
                   && styleOf(*this) == styleOf(other);
        if (!placement && !other.placement)
            return skeleton->layer == other.skeleton->layer;
        return layer() == other.layer();
    }
};
// A retained document's layers, bottom first, in runs shared with the
// lists made from the same one: a list that is another's but for a range
// shares that one's runs on either side of it and copies only the pointers
// of the runs the range cuts, so a step of a long stack does not cost a
// pointer per layer (nor the history a count on every layer, twice, as the
// step comes and goes). Written only while it is made, by appending.
class RetainedLayerRuns {
public:
    using Layer = std::shared_ptr<const RetainedLayer>;

    class const_iterator {
    public:
        using iterator_concept = std::forward_iterator_tag;
        using iterator_category = std::forward_iterator_tag;
        using value_type = Layer;
        using difference_type = std::ptrdiff_t;
        using pointer = const Layer*;
        using reference = const Layer&;

        const_iterator() = default;
        reference operator*() const { return (*runs_)[run_]->at(offset_); }
        pointer operator->() const { return &**this; }
        const_iterator& operator++()
        {
            if (++offset_ == (*runs_)[run_]->size()) {
                ++run_;
                offset_ = 0;
            }
            return *this;
        }
        const_iterator operator++(int)
        {
            const_iterator was = *this;
            ++*this;
            return was;
        }
        friend bool operator==(const const_iterator& a, const const_iterator& b)
        {
            return a.run_ == b.run_ && a.offset_ == b.offset_;
        }

    private:
        friend class RetainedLayerRuns;
        const_iterator(const std::vector<std::shared_ptr<const std::vector<Layer>>>* runs, std::size_t run)
            : runs_(runs),
              run_(run)
        {}
        const std::vector<std::shared_ptr<const std::vector<Layer>>>* runs_ = nullptr;
        std::size_t run_ = 0;
        std::size_t offset_ = 0;
    };

    RetainedLayerRuns() = default;
    // A copy appends to runs of its own: the last run is shared like the others.
    RetainedLayerRuns(const RetainedLayerRuns& other) : runs_(other.runs_), starts_(other.starts_), size_(other.size_)
    {}
    RetainedLayerRuns& operator=(const RetainedLayerRuns& other)
    {
        if (this != &other)
            *this = RetainedLayerRuns(other);
        return *this;
    }
    RetainedLayerRuns(RetainedLayerRuns&&) noexcept = default;
    RetainedLayerRuns& operator=(RetainedLayerRuns&&) noexcept = default;

    [[nodiscard]] std::size_t size() const { return size_; }
    [[nodiscard]] bool empty() const { return size_ == 0; }
    [[nodiscard]] const Layer& operator[](std::size_t index) const
    {
        const std::size_t run =
            std::size_t(std::upper_bound(starts_.begin(), starts_.end(), index) - starts_.begin()) - 1;
        return (*runs_[run])[index - starts_[run]];
    }
    // Runs never empty, so the end is the first past the last run.
    [[nodiscard]] const_iterator begin() const { return const_iterator(&runs_, 0); }
    [[nodiscard]] const_iterator end() const { return const_iterator(&runs_, runs_.size()); }

    // The list will hold about `count` layers: runs made hold no more room
    // than that.
    void reserve(std::size_t count) { expected_ = count; }
    void push_back(Layer layer)
    {
        if (!open_ || open_->size() >= longestRun) {
            auto run = std::make_shared<std::vector<Layer>>();
            run->reserve(std::clamp(expected_ > size_ ? expected_ - size_ : 0, std::size_t(1), longestRun));
            open_ = run.get();
            starts_.push_back(size_);
            runs_.push_back(std::move(run));
        }
        open_->push_back(std::move(layer));
        ++size_;
    }
    // `from`'s layers from `first` to `last`: its runs that lie wholly among
    // them shared, the pointers of those cut copied.
    void append(const RetainedLayerRuns& from, std::size_t first, std::size_t last)
    {
        for (std::size_t run = 0; run < from.runs_.size() && first < last; ++run) {
            const std::size_t start = from.starts_[run];
            const std::vector<Layer>& layers = *from.runs_[run];
            if (start + layers.size() <= first)
                continue;
            const std::size_t end = std::min(last, start + layers.size());
            // A short run being made takes a whole one rather than ending
            // short: runs stay long however often a list is made again.
            const bool whole = first == start && end == start + layers.size()
                               && (!open_ || open_->size() + layers.size() > longestRun);
            if (whole) {
                open_ = nullptr;
                starts_.push_back(size_);
                runs_.push_back(from.runs_[run]);
                size_ += layers.size();
            } else {
                for (std::size_t i = first; i < end; ++i)
                    push_back(layers[i - start]);
            }
            first = end;
        }
    }

    // What this list alone holds, in bytes: the runs no other list shares,
    // its table of them, and `layerBytes(layer)` of each layer in those
    // runs that no other run holds.
    template <typename LayerBytes>
    [[nodiscard]] std::size_t bytesOfItsOwn(LayerBytes&& layerBytes) const
    {
        std::size_t bytes = runs_.capacity() * sizeof(runs_[0]) + starts_.capacity() * sizeof(starts_[0]);
        for (const auto& run : runs_) {
            if (run.use_count() != 1)
                continue;
            bytes += sizeof(*run) + run->capacity() * sizeof(Layer);
            for (const Layer& layer : *run) {
                if (layer.use_count() == 1)
                    bytes += layerBytes(*layer);
            }
        }
        return bytes;
    }

private:
    static constexpr std::size_t longestRun = 512;
    std::vector<std::shared_ptr<const std::vector<Layer>>> runs_;
    // The index of each run's first layer.
    std::vector<std::size_t> starts_;
    // The last run while this list makes it, not yet shared.
    std::vector<Layer>* open_ = nullptr;
    std::size_t size_ = 0;
    std::size_t expected_ = 0;
};

// A document's layers as the history keeps them, bottom first, and the
// list this one was made from when it is that one's but for a range: its
// first `keptBelow` layers and last `keptAbove` are that list's own, and
// retaining or restoring between the two costs the layers between.
struct RetainedLayerList {
    RetainedLayerRuns layers;
    std::weak_ptr<const RetainedLayerList> base;
    std::size_t keptBelow = 0;
    std::size_t keptAbove = 0;
};

// The indices [first, end) of `mine` (of as many layers as `theirs`) that
// may hold other layers than `theirs`: a list made from the other shares the
// layers it kept on either side of those it retained anew.
[[nodiscard]] std::pair<std::size_t, std::size_t>
rangeNotKeptBetween(const std::shared_ptr<const RetainedLayerList>& mine,
                    const std::shared_ptr<const RetainedLayerList>& theirs);

// The indices (ascending) at which `mine` holds other layers than `theirs`,
// both of the same layers in the same order; nothing when they are not. The
// ends one list kept of the other it was made from are not looked at, nor
// is any layer both share.
[[nodiscard]] std::optional<std::vector<std::size_t>>
layersDiffering(const std::shared_ptr<const RetainedLayerList>& mine,
                const std::shared_ptr<const RetainedLayerList>& theirs);

// What each live layer record was last retained as, kept in the record
// itself while it lives: retaining it again, from any document, shares that
// layer while the history holds it and its skeleton in any case, so only
// layers new since reach the registry. A record is frozen before it is
// kept, so it never changes while the link stands.
class RetainedLayerRecords {
public:
    struct Kept {
        Record skeleton;
        std::weak_ptr<const RetainedLayer> retained;
    };

    static Kept find(const Record& live)
    {
        entriesVisited.fetch_add(1, std::memory_order_relaxed);
        const std::lock_guard lock(lockOf(*live));
        return {live->retainedAs.skeleton, live->retainedAs.retained};
    }

    // The layer `live` was last retained as, while the history holds it.
    static std::shared_ptr<const RetainedLayer> retainedOf(const Record& live)
    {
        entriesVisited.fetch_add(1, std::memory_order_relaxed);
        const std::lock_guard lock(lockOf(*live));
        return live->retainedAs.retained.lock();
    }

    static void keep(const Record& live, Kept kept)
    {
        entriesVisited.fetch_add(1, std::memory_order_relaxed);
        {
            const std::lock_guard lock(lockOf(*live));
            std::swap(live->retainedAs.skeleton, kept.skeleton);
            std::swap(live->retainedAs.retained, kept.retained);
        }
        // What the record held before is let go of here, outside the lock.
    }

    // `written`, a copy of `from` with only its placement (its place, its
    // visibility and its style) written, shares the skeleton `from` was
    // retained with, if any: retaining it then makes no record. Frozen first, so that no later write reaches it in place.
    static void keepSkeletonOf(const Record& from, const Record& written)
    {
        Kept kept = find(from);
        if (!kept.skeleton)
            return;
        written->freeze();
        keep(written, {std::move(kept.skeleton), {}});
    }

    // Links read or written, in the process.
    static inline std::atomic<std::int64_t> entriesVisited{0};

private:
    // Workers retain documents too, from lists sharing records: a lock for
    // every few records keeps them from waiting on each other.
    static std::mutex& lockOf(const ImageEditorDocumentLayers::Node& record)
    {
        // Never destroyed: documents may be retained during static destruction.
        static auto& locks = *new std::array<std::mutex, 64>;
        return locks[record.serial % locks.size()];
    }
};

// Each layer list the history holds, by the identity of the live list it
// was retained from or given back as: a document whose list was not written
// since is retained as that list, shared whole, without a walk along its
// layers (an edit's step retains the document its last history entry did,
// an undo the one it replaces, the next edit the one an undo gave back).
class RetainedLayerLists {
public:
    static RetainedLayerLists& shared()
    {
        // Never destroyed: documents may be retained during static destruction.
        static auto& lists = *new RetainedLayerLists;
        return lists;
    }

    std::shared_ptr<const RetainedLayerList> find(std::uint64_t identity)
    {
        const std::lock_guard lock(mutex_);
        const auto found = entries_.find(identity);
        return found == entries_.end() ? nullptr : found->second.lock();
    }

    void keep(std::uint64_t identity, const std::shared_ptr<const RetainedLayerList>& list)
    {
        const std::lock_guard lock(mutex_);
        entries_.insert_or_assign(identity, list);
        if (entries_.size() >= pruneAt_) {
            std::erase_if(entries_, [](const auto& entry) { return entry.second.expired(); });
            pruneAt_ = std::max<std::size_t>(64, entries_.size() * 2);
        }
    }

private:
    std::mutex mutex_;
    std::unordered_map<std::uint64_t, std::weak_ptr<const RetainedLayerList>> entries_;
    std::size_t pruneAt_ = 64;
};

// How far ahead of where the last match was a walk along a document looks
// for the record it expects, before asking elsewhere: far enough for a
// layer written, inserted, removed or moved one step between the two.
inline constexpr std::size_t walkLookAhead = 4;

// The index, at or just after `*cursor` among `count`, of the record with
// `serial` (`serialAt(j)` gives the j-th); the cursor moves past it.
template <typename SerialAt>
std::optional<std::size_t> indexNearOnWalk(std::size_t count, std::size_t* cursor, std::uint64_t serial,
                                           SerialAt&& serialAt)
{
    const std::size_t end = std::min(count, *cursor + walkLookAhead);
    for (std::size_t j = *cursor; j < end; ++j) {
        if (serialAt(j) == serial) {
            *cursor = j + 1;
            return j;
        }
    }
    return std::nullopt;
}

// The layers a walk looked up by their record, having met no layer of it
// where it looked (retainedLayerLookups()).
inline std::atomic<std::int64_t> layersLookedUp{0};

} // namespace ImageEditorRetainedLayerTables
} // namespace nilt
