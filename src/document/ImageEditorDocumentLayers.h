#pragma once

#include "document/ImageEditorLayer.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <optional>
#include <set>
#include <type_traits>
#include <utility>
#include <vector>

namespace nilt {

namespace ImageEditorRetainedLayerTables {
struct RetainedLayer;
}

// A document's layers, bottom first: a list of values that shares each
// layer's record between copies until one of them writes it. Copying the
// list copies pointers; undo, history and workers hold whole documents, so a
// copy that cost every layer's fields made an edit of a large document cost
// its whole stack several times over.
//
// Reading is all the list does unless asked to write: iteration, operator[],
// at(), front() and back() are read-only whatever the list's constness, so
// `document.layers[i].isVisible` never copies a record. Writing is spelled
// out: edit(i), edit(iterator), editFront(), editBack() and editAll() first
// copy the record they reach when another list shares it, so a loop that
// writes by index copies only the layers it writes.
//
// A record is never written while another list can see it: a write copies a
// record whose count shows another owner, and a count of one means that no
// other list (on any thread) holds it. A frozen record is never written in
// place at all, so what was worked out from it holds while it lives.
class ImageEditorDocumentLayers {
public:
    struct Node {
        // Made in place from the layer: taken by value, every record made
        // would copy or move it once more and destroy what was left.
        explicit Node(const ImageEditorLayer& value) : layer(value), serial(nextSerial()) {}
        explicit Node(ImageEditorLayer&& value) : layer(std::move(value)), serial(nextSerial()) {}
        ImageEditorLayer layer;
        // Names this record alone for the process's life, unlike its
        // address: what was worked out from a record can be found again by
        // it without holding the record.
        const std::uint64_t serial;
        mutable std::atomic<bool> isFrozen = false;
        void freeze() const { isFrozen.store(true, std::memory_order_relaxed); }
        // What the history last retained this frozen record as, for the
        // history alone, under its locks: held here, it goes with the record
        // and costs retaining nothing beyond the records retained.
        struct RetainedAs {
            std::shared_ptr<const Node> skeleton;
            std::weak_ptr<const ImageEditorRetainedLayerTables::RetainedLayer> retained;
        };
        mutable RetainedAs retainedAs;

    private:
        static std::uint64_t nextSerial();
    };
    using Record = std::shared_ptr<const Node>;
    using value_type = ImageEditorLayer;
    using size_type = std::size_t;
    using difference_type = std::ptrdiff_t;
    using reference = const ImageEditorLayer&;
    using const_reference = const ImageEditorLayer&;

    class const_iterator {
    public:
        using iterator_concept = std::random_access_iterator_tag;
        using iterator_category = std::random_access_iterator_tag;
        using value_type = ImageEditorLayer;
        using difference_type = std::ptrdiff_t;
        using pointer = const ImageEditorLayer*;
        using reference = const ImageEditorLayer&;

        const_iterator() = default;
        reference operator*() const { return (*slot_)->layer; }
        pointer operator->() const { return &(*slot_)->layer; }
        reference operator[](difference_type n) const { return slot_[n]->layer; }
        // The record itself, to share it into another list.
        [[nodiscard]] const Record& record() const { return *slot_; }

        const_iterator& operator++()
        {
            ++slot_;
            return *this;
        }
        const_iterator operator++(int)
        {
            const_iterator was = *this;
            ++slot_;
            return was;
        }
        const_iterator& operator--()
        {
            --slot_;
            return *this;
        }
        const_iterator operator--(int)
        {
            const_iterator was = *this;
            --slot_;
            return was;
        }
        const_iterator& operator+=(difference_type n)
        {
            slot_ += n;
            return *this;
        }
        const_iterator& operator-=(difference_type n)
        {
            slot_ -= n;
            return *this;
        }
        friend const_iterator operator+(const_iterator it, difference_type n) { return it += n; }
        friend const_iterator operator+(difference_type n, const_iterator it) { return it += n; }
        friend const_iterator operator-(const_iterator it, difference_type n) { return it -= n; }
        friend difference_type operator-(const_iterator a, const_iterator b) { return a.slot_ - b.slot_; }
        friend bool operator==(const_iterator a, const_iterator b) { return a.slot_ == b.slot_; }
        friend auto operator<=>(const_iterator a, const_iterator b) { return a.slot_ <=> b.slot_; }

    private:
        friend class ImageEditorDocumentLayers;
        explicit const_iterator(const Record* slot) : slot_(slot) {}
        const Record* slot_ = nullptr;
    };
    using iterator = const_iterator;
    using const_reverse_iterator = std::reverse_iterator<const_iterator>;
    using reverse_iterator = const_reverse_iterator;

    // Every layer for writing, each copied first if shared: for an edit that
    // may change any of them.
    class EditRange;

    ImageEditorDocumentLayers() = default;
    // A copy shares the id look-up table, made once for the records both
    // hold: an edit's working copy of a large list is searched as often as
    // the list it replaces.
    ImageEditorDocumentLayers(const ImageEditorDocumentLayers& other);
    ImageEditorDocumentLayers(ImageEditorDocumentLayers&& other) noexcept;
    ImageEditorDocumentLayers& operator=(const ImageEditorDocumentLayers& other);
    ImageEditorDocumentLayers& operator=(ImageEditorDocumentLayers&& other) noexcept;
    ~ImageEditorDocumentLayers();
    ImageEditorDocumentLayers(std::initializer_list<ImageEditorLayer> layers);
    // NOLINTNEXTLINE(google-explicit-constructor): layers planned as values become a document's
    ImageEditorDocumentLayers(std::vector<ImageEditorLayer> layers);
    template <std::input_iterator It>
    ImageEditorDocumentLayers(It first, It last)
    {
        insert(end(), first, last);
    }

    [[nodiscard]] std::size_t size() const { return records_.size(); }
    [[nodiscard]] bool empty() const { return records_.empty(); }
    void reserve(std::size_t count) { records_.reserve(count); }
    void clear()
    {
        noteLineage(0, records_.size(), 0);
        forgetIDs();
        records_.clear();
    }
    // Drops the layers past `count`, or adds default layers up to it.
    void resize(std::size_t count);

    const ImageEditorLayer& operator[](std::size_t index) const { return records_[index]->layer; }
    const ImageEditorLayer& at(std::size_t index) const { return records_.at(index)->layer; }
    // The index of the first layer whose id is `id`. A list asked again and
    // again between writes (the window's refresh asks for the selected layer
    // from many places) answers from a table made once. A move, an insert or
    // a delete of a few layers keeps it, the layers past them found where
    // they moved; one through edit() or replace() notes the index; any other
    // write that may move a layer, or many of these, drops it.
    [[nodiscard]] std::optional<std::size_t> indexOf(const QUuid& id) const;
    // The indices of every layer whose id is one of `ids`, bottom first: what
    // a walk testing each layer's id against `ids` meets, at the cost of the
    // ids when there are few of them.
    [[nodiscard]] std::vector<std::size_t> indicesOf(const std::set<QUuid>& ids) const;
    // Whether every one of `ids` is the id of some layer: one search for
    // them all, where asking indexOf of each cost thousands of selected ids
    // a reach for the table apiece.
    [[nodiscard]] bool namesEvery(const std::set<QUuid>& ids) const;
    // The indices of every layer whose group is `groupID`, bottom first:
    // from the same table, at the cost of the members.
    [[nodiscard]] std::vector<std::size_t> indicesInGroup(const QUuid& groupID) const;
    const ImageEditorLayer& front() const { return records_.front()->layer; }
    const ImageEditorLayer& back() const { return records_.back()->layer; }
    ImageEditorLayer& edit(std::size_t index) { return writable(index); }
    ImageEditorLayer& edit(const_iterator at) { return writable(std::size_t(at.slot_ - records_.data())); }
    ImageEditorLayer& editFront() { return writable(0); }
    ImageEditorLayer& editBack() { return writable(records_.size() - 1); }
    [[nodiscard]] EditRange editAll();

    [[nodiscard]] const_iterator begin() const { return const_iterator(records_.data()); }
    [[nodiscard]] const_iterator end() const { return const_iterator(records_.data() + records_.size()); }
    [[nodiscard]] const_iterator cbegin() const { return begin(); }
    [[nodiscard]] const_iterator cend() const { return end(); }
    [[nodiscard]] const_reverse_iterator rbegin() const { return const_reverse_iterator(end()); }
    [[nodiscard]] const_reverse_iterator rend() const { return const_reverse_iterator(begin()); }

    // Where this list keeps its records: two lists alive at once never share
    // it, whatever they hold.
    [[nodiscard]] const void* storage() const { return records_.data(); }

    // The record at `index`, to share into another list.
    [[nodiscard]] const Record& record(std::size_t index) const { return records_[index]; }

    void push_back(const ImageEditorLayer& layer) { push_back(std::make_shared<Node>(layer)); }
    void push_back(ImageEditorLayer&& layer) { push_back(std::make_shared<Node>(std::move(layer))); }
    void push_back(Record record)
    {
        noteLineage(records_.size(), 0, 1);
        records_.push_back(std::move(record));
        noteSpliced(records_.size() - 1, 0, 1);
    }
    template <typename... Args>
    ImageEditorLayer& emplace_back(Args&&... args)
    {
        push_back(ImageEditorLayer(std::forward<Args>(args)...));
        return editBack();
    }
    // The record at `index` becomes `record`.
    void replace(std::size_t index, Record record)
    {
        noteWritten(index);
        records_[index] = std::move(record);
    }
    // The layer at `index` becomes `layer` in a record of its own: unlike
    // assigning through edit(index), a shared old record is not copied first
    // only to be overwritten.
    void assign(std::size_t index, const ImageEditorLayer& layer) { replace(index, std::make_shared<Node>(layer)); }
    void assign(std::size_t index, ImageEditorLayer&& layer)
    {
        replace(index, std::make_shared<Node>(std::move(layer)));
    }
    void pop_back()
    {
        noteLineage(records_.size() - 1, 1, 0);
        records_.pop_back();
        noteSpliced(records_.size(), 1, 0);
    }

    const_iterator insert(const_iterator at, const ImageEditorLayer& layer)
    {
        return insert(at, std::make_shared<Node>(layer));
    }
    const_iterator insert(const_iterator at, ImageEditorLayer&& layer)
    {
        return insert(at, std::make_shared<Node>(std::move(layer)));
    }
    const_iterator insert(const_iterator at, Record record);
    const_iterator insert(const_iterator at, std::initializer_list<ImageEditorLayer> layers)
    {
        return insert(at, layers.begin(), layers.end());
    }
    // Layers of another list come with their records shared; values (a
    // vector's, moved or not) become records of their own.
    template <std::input_iterator It>
    const_iterator insert(const_iterator at, It first, It last)
    {
        const std::ptrdiff_t offset = at - begin();
        std::vector<Record> made;
        for (; first != last; ++first) {
            if constexpr (std::is_same_v<It, const_iterator>)
                made.push_back(first.record());
            else
                made.push_back(std::make_shared<Node>(*first));
        }
        noteLineage(std::size_t(offset), 0, made.size());
        records_.insert(records_.begin() + offset, std::make_move_iterator(made.begin()),
                        std::make_move_iterator(made.end()));
        noteSpliced(std::size_t(offset), 0, made.size());
        return begin() + offset;
    }
    const_iterator erase(const_iterator at);
    const_iterator erase(const_iterator first, const_iterator last);
    // std::erase_if's promise: every layer `remove` holds for goes, the
    // others keep their order; answers how many went.
    template <typename Predicate>
    std::size_t eraseIf(Predicate remove)
    {
        std::vector<bool> goes(records_.size());
        std::size_t first = records_.size();
        std::size_t last = 0;
        std::size_t removed = 0;
        for (std::size_t i = 0; i < records_.size(); ++i) {
            goes[i] = remove(std::as_const(records_[i]->layer));
            if (goes[i]) {
                first = std::min(first, i);
                last = i;
                ++removed;
            }
        }
        if (removed == 0)
            return 0;
        // As if every record from the first removed to the last went and
        // those of them kept came again.
        noteLineage(first, last + 1 - first, last + 1 - first - removed);
        forgetIDs();
        std::size_t next = 0;
        std::erase_if(records_, [&](const Record&) { return goes[next++]; });
        return removed;
    }

    // Puts the layers in a new order: the layer at `i` afterwards is the one
    // at `order[i]` before. Records move, layers are not copied.
    void reorder(const std::vector<std::size_t>& order);
    // Becomes `planned`, a list planned from this one's records (a group
    // made, layers deleted): written, as the lineage tells, only between
    // the records the two share at either end.
    void adopt(ImageEditorDocumentLayers planned);

    [[nodiscard]] std::vector<ImageEditorLayer> toVector() const { return {begin(), end()}; }

    // Names what this list holds: a copy keeps the name, and every write
    // (any call above that may change a record or move one) gives the list
    // another, so two lists of one name hold the very same records in the
    // same order. What was worked out from a list can be found again by it.
    // Made when first asked for (or when the list is copied); never zero.
    [[nodiscard]] std::uint64_t identity() const;

    // How this list came from the list it was when last named (identity())
    // before its latest writes: the records below `keptBelow` and the last
    // `keptAbove` are that list's own first and last, unwritten, and only
    // those between may differ. Nothing when the list was never named
    // before a write. Lets what was worked out from the named list be
    // carried over for the records kept, at the cost of those between.
    struct Lineage {
        std::uint64_t since = 0;
        std::size_t keptBelow = 0;
        std::size_t keptAbove = 0;
    };
    [[nodiscard]] std::optional<Lineage> lineage() const;
    // The same from the named list `identity`: the one lineage() names, or
    // one of those it came from in turn (an undo's list, spliced from
    // the live one, then copied and written by the next edit), with what
    // each list between kept of it. Nothing when it is none of them.
    [[nodiscard]] std::optional<Lineage> lineageSince(std::uint64_t identity) const;
    // The nearest of those lineages, this list's own first, whose named list
    // `isKnown(since)` holds for: a reader that worked out something from an
    // earlier list than the last one named (an edit names its working copy
    // on the way) carries it over all the same.
    template <typename IsKnown>
    [[nodiscard]] std::optional<Lineage> nearestLineage(IsKnown&& isKnown) const
    {
        if (lineage_.since == 0)
            return std::nullopt;
        if (isKnown(lineage_.since))
            return lineage_;
        for (const Lineage& earlier : ancestry_) {
            if (earlier.since == 0)
                return std::nullopt;
            if (isKnown(earlier.since))
                return earlier;
        }
        return std::nullopt;
    }

    // A list of `from`'s first `keptBelow` records, then `between`, then
    // `from`'s last `keptAbove`, whose lineage names `from` with those kept:
    // for a list that differs from another only in a known range. `since`,
    // when given, is the identity `from` had before writes between those
    // ends alone (a restore takes the bitmaps of the live layers it
    // replaces), which the lineage then names instead: what was worked out
    // from that list still holds for the records kept.
    [[nodiscard]] static ImageEditorDocumentLayers spliced(const ImageEditorDocumentLayers& from, std::size_t keptBelow,
                                                           std::vector<Record> between, std::size_t keptAbove,
                                                           std::uint64_t since = 0);
    // `planned`, a list planned from `from`'s records (layers duplicated,
    // merged), as coming from `from` with the records the two share at
    // either end kept: what adopt() would make of a copy of `from`, without
    // the copy.
    [[nodiscard]] static ImageEditorDocumentLayers plannedFrom(const ImageEditorDocumentLayers& from,
                                                               ImageEditorDocumentLayers planned);

    // Lists copied while they held layers, in the process: each took a count
    // on every record, what an edit of a large document pays beyond its own.
    [[nodiscard]] static std::int64_t layerListCopies();
    // Records a list took a count on from another list as a whole (a copy,
    // the ends of a splice), in the process: each an atomic write of a count
    // as the list comes and another as it goes.
    [[nodiscard]] static std::int64_t recordsSharedByLists();
    // Id tables made in the process, each of every layer of a list.
    [[nodiscard]] static std::int64_t idTablesMade();
    // Entries the searches by id (indexOf, indicesOf, indicesInGroup) have
    // read on the calling thread: an id looked up in the table, or a record
    // met in a walk.
    [[nodiscard]] static std::int64_t entriesSearched();
    // The searches by id (each call of those above and of namesEvery) made
    // on the calling thread, whatever each read.
    [[nodiscard]] static std::int64_t searchesMade();
    // Entries of those tables looked at, making them and searching them.
    [[nodiscard]] static std::int64_t idTableEntriesRead();

    // Layers sharing a record are equal without a look at their fields.
    friend bool operator==(const ImageEditorDocumentLayers& a, const ImageEditorDocumentLayers& b);

private:
    struct IDTable;

    // This list, just made of `from`'s first `keptBelow` records, then
    // `inserted` of its own, then `from`'s last `keptAbove`, comes from it:
    // its id table and lineage (named `since` when not zero).
    void comeFrom(const ImageEditorDocumentLayers& from, std::size_t keptBelow, std::size_t keptAbove,
                  std::size_t inserted, std::uint64_t since);
    // How many records `was` and `next` share at their start and at their end.
    static std::pair<std::size_t, std::size_t> sharedEnds(const std::vector<Record>& was,
                                                          const std::vector<Record>& next);
    // Takes on `other`'s id table, when it has one, with what it notes of
    // the writes since the table was made.
    void shareIDTableOf(const ImageEditorDocumentLayers& other);
    ImageEditorLayer& writable(std::size_t index);
    static ImageEditorLayer& ownedLayer(Record& record);
    // The table once this list has been searched often enough; counts the search.
    std::shared_ptr<const IDTable> searchedTable() const;
    // Before a write at `first` that removes `removed` records and puts
    // `inserted` in their place: the lineage narrows to the records on
    // either side of it.
    void noteLineage(std::size_t first, std::size_t removed, std::size_t inserted);
    // A write that may move a layer.
    void forgetIDs()
    {
        identity_.store(0, std::memory_order_relaxed);
        written_.count = 0;
        spliced_ = {};
        // No reader runs during a write, so plain loads and stores do: a
        // locked exchange at every push_back made a plan's list of a long
        // stack cost a locked instruction a layer.
        if (idSearches_.load(std::memory_order_relaxed) != 0) {
            idSearches_.store(0, std::memory_order_relaxed);
            ids_.store(nullptr, std::memory_order_relaxed);
        }
    }
    // A write that put `inserted` records at `first` in place of `removed`
    // ones: a table kept answers for the layers it moved past them.
    void noteSpliced(std::size_t first, std::size_t removed, std::size_t inserted);
    // `onIndex(index)` for each index the table, the spliced records or the
    // written indices give for `id`, each holding it now; in no order. Of
    // the layers whose group is `id` when `ofMembers`.
    template <typename OnIndex>
    void forEachTabledIndex(const IDTable& table, const QUuid& id, OnIndex&& onIndex, bool ofMembers = false) const;
    // A write that keeps every layer in place but may change the id at
    // `index`, now or through the reference it hands out: the table keeps
    // answering for the other indices. Too many of them drop it.
    void noteWritten(std::size_t index);
    // Whether the index of an entry, or one noted as written, holds `id` now.
    [[nodiscard]] bool holdsID(std::size_t index, const QUuid& id) const { return records_[index]->layer.id == id; }

    std::vector<Record> records_;
    // Zero until asked for since the last write.
    mutable std::atomic<std::uint64_t> identity_ = 0;
    // Readers on several threads may make the table at once: the last one
    // kept wins, each answers from its own. A table is only ever kept while
    // the count is above zero.
    mutable std::atomic<std::shared_ptr<const IDTable>> ids_;
    mutable std::atomic<unsigned> idSearches_ = 0;
    // Indices written since the last write that may have moved a layer:
    // the table's entries for them may name an old id.
    struct WrittenIndices {
        static constexpr std::size_t kept = 16;
        std::array<std::size_t, kept> indices{};
        std::size_t count = 0;
    } written_;
    // Records put in since the table was made, in one span of the list
    // that took the place of `removed` entries of the table's from `first`:
    // the table's indices past them moved by the difference. Their ids are
    // kept as they came; a write since is among the written indices.
    struct SplicedRecords {
        static constexpr std::size_t kept = 32;
        std::size_t first = 0;
        std::size_t removed = 0;
        std::vector<QUuid> ids;
        bool isActive = false;
    } spliced_;
    // Zero `since` for none.
    Lineage lineage_;
    // The lineages of this list from the lists the one lineage_ names came
    // from, nearest first, each narrowed by every write since: zero
    // `since` for none. Deep enough for a burst of edits and undos between
    // two reads of a large list (each edit names a list or two on its way):
    // a reader that finds no lineage back reads every record again.
    std::array<Lineage, 15> ancestry_{};
};

class ImageEditorDocumentLayers::EditRange {
public:
    class iterator {
    public:
        using iterator_concept = std::random_access_iterator_tag;
        using value_type = ImageEditorLayer;
        using difference_type = std::ptrdiff_t;
        iterator() = default;
        ImageEditorLayer& operator*() const { return const_cast<ImageEditorLayer&>((*slot_)->layer); }
        ImageEditorLayer* operator->() const { return &**this; }
        iterator& operator++()
        {
            ++slot_;
            return *this;
        }
        iterator operator++(int)
        {
            iterator was = *this;
            ++slot_;
            return was;
        }
        friend bool operator==(iterator a, iterator b) { return a.slot_ == b.slot_; }

    private:
        friend class EditRange;
        explicit iterator(const Record* slot) : slot_(slot) {}
        const Record* slot_ = nullptr;
    };
    [[nodiscard]] iterator begin() const { return iterator(first_); }
    [[nodiscard]] iterator end() const { return iterator(last_); }

private:
    friend class ImageEditorDocumentLayers;
    EditRange(const Record* first, const Record* last) : first_(first), last_(last) {}
    const Record* first_;
    const Record* last_;
};

} // namespace nilt
