#pragma once

// The layers of the history's documents, and the tables of the process
// that find what was retained before from the live records and lists a
// document is made of: for the retained document alone.

#include "document/ImageEditorDocumentLayers.h"
#include "document/ImageEditorRetainedRegistry.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace nilt {
// The tables every retained document goes through (one each for the process).
namespace ImageEditorRetainedLayerTables {

using Record = ImageEditorDocumentLayers::Record;

// One layer as the history keeps it, never written once made: every
// document retained from the same live record shares it. Its fields but
// the pixels (a frozen record), the serial of the live record it was
// retained from, and its pixels in the order of its fields.
struct RetainedLayer {
    Record skeleton;
    std::uint64_t source = 0;
    std::vector<std::shared_ptr<const ImageEditorRetainedRegistry::Pixels>> pixels;
};
// A document's layers as the history keeps them, bottom first, and the
// list this one was made from when it is that one's but for a range: its
// first `keptBelow` layers and last `keptAbove` are that list's own, and
// retaining or restoring between the two costs the layers between.
struct RetainedLayerList {
    std::vector<std::shared_ptr<const RetainedLayer>> layers;
    std::weak_ptr<const RetainedLayerList> base;
    std::size_t keptBelow = 0;
    std::size_t keptAbove = 0;
};

// What each live layer record was last retained as, kept while the record
// lives: retaining it again, from any document, shares that layer while the
// history holds it and its skeleton in any case, so only layers new since
// reach the registry. A record is frozen before it is kept, so it never
// changes while the entry stands; the entry goes once the record is gone.
class RetainedLayerRecords {
public:
    struct Kept {
        Record skeleton;
        std::weak_ptr<const RetainedLayer> retained;
    };

    static RetainedLayerRecords& shared()
    {
        // Never destroyed: documents may be retained during static destruction.
        static auto& records = *new RetainedLayerRecords;
        return records;
    }

    Kept find(const Record& live)
    {
        const std::lock_guard lock(mutex_);
        const auto found = entries_.find(live.get());
        if (found == entries_.end() || found->second.live.lock() != live)
            return {};
        return found->second.kept;
    }

    void keep(const Record& live, Kept kept)
    {
        const std::lock_guard lock(mutex_);
        entries_.insert_or_assign(live.get(), Entry{live, std::move(kept)});
        if (entries_.size() >= pruneAt_) {
            std::erase_if(entries_, [](const auto& entry) { return entry.second.live.expired(); });
            pruneAt_ = std::max<std::size_t>(1024, entries_.size() * 2);
        }
    }

private:
    struct Entry {
        std::weak_ptr<const ImageEditorDocumentLayers::Node> live;
        Kept kept;
    };
    std::mutex mutex_;
    std::unordered_map<const ImageEditorDocumentLayers::Node*, Entry> entries_;
    std::size_t pruneAt_ = 1024;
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

} // namespace ImageEditorRetainedLayerTables
} // namespace nilt
