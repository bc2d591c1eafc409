#include "document/ImageEditorDocumentLayers.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <tuple>

namespace nilt {

// Each id as two words with the layer's index, in a table of open
// addressing: made in one pass over the layers (sorting them cost more than
// the pass), and the entries of equal ids lie along their probe in index
// order, so the first met is the lowest layer.
struct ImageEditorDocumentLayers::IDTable {
    static constexpr std::size_t emptySlot = SIZE_MAX;
    struct Entry {
        std::uint64_t high = 0;
        std::uint64_t low = 0;
        std::size_t index = emptySlot;
        [[nodiscard]] bool hasIDOf(const Entry& key) const { return high == key.high && low == key.low; }
    };
    std::vector<Entry> entries;

    static Entry entryOf(const QUuid& id, std::size_t index)
    {
        Entry entry{.high = std::uint64_t(id.data1) << 32 | std::uint64_t(id.data2) << 16 | id.data3, .index = index};
        std::memcpy(&entry.low, id.data4, sizeof entry.low);
        return entry;
    }

    // The members of each group by the group's id, made with the ids: a
    // group's members are found without a walk of the list, which in a
    // crafted file need not hold them together under their group. Sorted
    // by the group's id, then bottom first, rather than hashed: the members
    // of one group share its key, and in an open table each of thousands
    // of them probed past all those before it, as did a search of any key
    // that landed among them.
    std::vector<Entry> members;

    [[nodiscard]] static bool isKeyBelow(const Entry& a, const Entry& b)
    {
        return a.high != b.high ? a.high < b.high : a.low < b.low;
    }

    // The ids `idAt(i)` of `count` entries.
    template <typename IDAt>
    IDTable(std::size_t count, IDAt&& idAt)
    {
        entries = tableOf(count, [&](std::size_t i) { return entryOf(idAt(i), i); });
    }
    // The same, with the members of each group, of the layers `layerAt(i)`.
    template <typename LayerAt>
    IDTable(std::size_t count, LayerAt&& layerAt, std::true_type /*withMembers*/)
    {
        std::vector<Entry> grouped;
        entries = tableOf(count, [&](std::size_t i) {
            const ImageEditorLayer& layer = layerAt(i);
            if (layer.groupID)
                grouped.push_back(entryOf(*layer.groupID, i));
            return entryOf(layer.id, i);
        });
        // Met bottom first, so a stable sort keeps each group's members so.
        std::ranges::stable_sort(grouped, isKeyBelow);
        members = std::move(grouped);
    }

    // `onIndex(index)` for each entry with the id of `key`, lowest index
    // first, until it answers false: of the ids, or of the groups'
    // members when `ofMembers`.
    template <typename OnIndex>
    void forEachIndexOf(const Entry& key, OnIndex&& onIndex, bool ofMembers = false) const
    {
        std::int64_t read = 0;
        if (ofMembers) {
            for (auto it = std::ranges::lower_bound(members, key, isKeyBelow); it != members.end() && it->hasIDOf(key);
                 ++it) {
                ++read;
                if (!onIndex(it->index))
                    break;
            }
            noteEntriesRead(read);
            return;
        }
        if (entries.empty())
            return;
        for (std::size_t slot = firstSlot(key, entries.size()); entries[slot].index != emptySlot;
             slot = (slot + 1) & (entries.size() - 1)) {
            ++read;
            if (entries[slot].hasIDOf(key) && !onIndex(entries[slot].index))
                break;
        }
        noteEntriesRead(read);
    }

    // Entries the tables of the process looked at, making them and
    // searching them.
    static std::atomic<std::int64_t>& entriesRead()
    {
        static std::atomic<std::int64_t> read{0};
        return read;
    }
    static void noteEntriesRead(std::int64_t read) { entriesRead().fetch_add(read, std::memory_order_relaxed); }

    [[nodiscard]] bool contains(const QUuid& id) const
    {
        bool found = false;
        forEachIndexOf(entryOf(id, 0), [&](std::size_t) { return !(found = true); });
        return found;
    }

private:
    // `count` entries `entryAt(i)`, in index order.
    template <typename EntryAt>
    static std::vector<Entry> tableOf(std::size_t count, EntryAt&& entryAt)
    {
        std::size_t size = 16;
        while (size < count * 2)
            size *= 2;
        std::vector<Entry> table(size);
        std::int64_t read = 0;
        for (std::size_t i = 0; i < count; ++i) {
            const Entry entry = entryAt(i);
            std::size_t slot = firstSlot(entry, size);
            for (++read; table[slot].index != emptySlot; ++read)
                slot = (slot + 1) & (size - 1);
            table[slot] = entry;
        }
        noteEntriesRead(read);
        return table;
    }

    // Ids are mostly random, but a file may bring any: both words are mixed.
    [[nodiscard]] static std::size_t firstSlot(const Entry& entry, std::size_t size)
    {
        std::uint64_t mixed = entry.high ^ (entry.low * 0x9E3779B97F4A7C15ULL);
        mixed ^= mixed >> 31;
        mixed *= 0xBF58476D1CE4E5B9ULL;
        mixed ^= mixed >> 29;
        return std::size_t(mixed) & (size - 1);
    }
};

namespace {

// Searches of one list that run along it before the table is made. Making
// it costs about as much as this many walks, so a list written between every
// few searches never costs more than twice what walking did, and a copy asked
// once or twice (an edit's working copy) never pays for one.
constexpr unsigned layerSearchesBeforeTable = 2;

std::atomic<std::int64_t> layerListCopyCount{0};
std::atomic<std::int64_t> idTableCount{0};
std::atomic<std::int64_t> recordsSharedCount{0};

} // namespace

std::int64_t ImageEditorDocumentLayers::layerListCopies() { return layerListCopyCount.load(); }

std::int64_t ImageEditorDocumentLayers::idTablesMade() { return idTableCount.load(); }

namespace {
// Of this thread alone: a count shared by the workers' searches would be a
// locked write at every look-up.
thread_local std::int64_t searchedEntryCount = 0;
thread_local std::int64_t searchCount = 0;
} // namespace

std::int64_t ImageEditorDocumentLayers::entriesSearched() { return searchedEntryCount; }

std::int64_t ImageEditorDocumentLayers::searchesMade() { return searchCount; }

std::int64_t ImageEditorDocumentLayers::idTableEntriesRead() { return IDTable::entriesRead().load(); }

std::int64_t ImageEditorDocumentLayers::recordsSharedByLists() { return recordsSharedCount.load(); }

ImageEditorDocumentLayers::ImageEditorDocumentLayers(const ImageEditorDocumentLayers& other)
    : records_(other.records_),
      identity_(other.identity()),
      lineage_(other.lineage_),
      ancestry_(other.ancestry_)
{
    if (!records_.empty()) {
        layerListCopyCount.fetch_add(1, std::memory_order_relaxed);
        recordsSharedCount.fetch_add(std::int64_t(records_.size()), std::memory_order_relaxed);
    }
    shareIDTableOf(other);
}

void ImageEditorDocumentLayers::shareIDTableOf(const ImageEditorDocumentLayers& other)
{
    // Another reader of `other` may be making its table meanwhile: only a
    // table already made is shared, with a count that keeps it.
    if (std::shared_ptr<const IDTable> table = other.ids_.load(std::memory_order_acquire)) {
        ids_.store(std::move(table), std::memory_order_relaxed);
        idSearches_.store(layerSearchesBeforeTable + 1, std::memory_order_relaxed);
        written_ = other.written_;
        spliced_ = other.spliced_;
    }
}

ImageEditorDocumentLayers::ImageEditorDocumentLayers(ImageEditorDocumentLayers&& other) noexcept
    : records_(std::move(other.records_)),
      identity_(other.identity_.exchange(0, std::memory_order_relaxed)),
      ids_(other.ids_.exchange(nullptr, std::memory_order_relaxed)),
      idSearches_(other.idSearches_.exchange(0, std::memory_order_relaxed)),
      written_(std::exchange(other.written_, {})),
      spliced_(std::exchange(other.spliced_, {})),
      lineage_(std::exchange(other.lineage_, {})),
      ancestry_(std::exchange(other.ancestry_, {}))
{}

ImageEditorDocumentLayers& ImageEditorDocumentLayers::operator=(const ImageEditorDocumentLayers& other)
{
    if (this != &other)
        *this = ImageEditorDocumentLayers(other);
    return *this;
}

ImageEditorDocumentLayers& ImageEditorDocumentLayers::operator=(ImageEditorDocumentLayers&& other) noexcept
{
    if (this != &other) {
        records_ = std::move(other.records_);
        identity_.store(other.identity_.exchange(0, std::memory_order_relaxed), std::memory_order_relaxed);
        ids_.store(other.ids_.exchange(nullptr, std::memory_order_relaxed), std::memory_order_relaxed);
        idSearches_.store(other.idSearches_.exchange(0, std::memory_order_relaxed), std::memory_order_relaxed);
        written_ = std::exchange(other.written_, {});
        spliced_ = std::exchange(other.spliced_, {});
        lineage_ = std::exchange(other.lineage_, {});
        ancestry_ = std::exchange(other.ancestry_, {});
    }
    return *this;
}

void ImageEditorDocumentLayers::noteLineage(std::size_t first, std::size_t removed, std::size_t inserted)
{
    const std::size_t count = records_.size();
    // The first write since the list was named starts from all of it; the
    // list named came from the one its lineage names, and so on.
    if (const std::uint64_t named = identity_.load(std::memory_order_relaxed); named != 0) {
        std::move_backward(ancestry_.begin(), ancestry_.end() - 1, ancestry_.end());
        ancestry_.front() = lineage_;
        lineage_ = {named, count, count};
    }
    if (lineage_.since == 0 || (removed == 0 && inserted == 0))
        return;
    const auto narrow = [&](Lineage& narrowed) {
        narrowed.keptBelow = std::min(narrowed.keptBelow, first);
        narrowed.keptAbove = std::min(narrowed.keptAbove, count - first - removed);
    };
    narrow(lineage_);
    for (Lineage& earlier : ancestry_)
        narrow(earlier);
}

std::optional<ImageEditorDocumentLayers::Lineage> ImageEditorDocumentLayers::lineage() const
{
    if (lineage_.since == 0)
        return std::nullopt;
    return lineage_;
}

std::optional<ImageEditorDocumentLayers::Lineage> ImageEditorDocumentLayers::lineageSince(std::uint64_t identity) const
{
    if (identity == 0 || lineage_.since == 0)
        return std::nullopt;
    if (lineage_.since == identity)
        return lineage_;
    for (const Lineage& earlier : ancestry_) {
        if (earlier.since == 0)
            return std::nullopt;
        if (earlier.since == identity)
            return earlier;
    }
    return std::nullopt;
}

ImageEditorDocumentLayers ImageEditorDocumentLayers::spliced(const ImageEditorDocumentLayers& from,
                                                             std::size_t keptBelow, std::vector<Record> between,
                                                             std::size_t keptAbove, std::uint64_t since)
{
    ImageEditorDocumentLayers made;
    const std::size_t count = from.records_.size();
    keptBelow = std::min(keptBelow, count);
    keptAbove = std::min(keptAbove, count - keptBelow);
    made.records_.reserve(keptBelow + between.size() + keptAbove);
    recordsSharedCount.fetch_add(std::int64_t(keptBelow + keptAbove), std::memory_order_relaxed);
    made.records_.insert(made.records_.end(), from.records_.begin(), from.records_.begin() + std::ptrdiff_t(keptBelow));
    made.records_.insert(made.records_.end(), std::make_move_iterator(between.begin()),
                         std::make_move_iterator(between.end()));
    made.records_.insert(made.records_.end(), from.records_.end() - std::ptrdiff_t(keptAbove), from.records_.end());
    made.comeFrom(from, keptBelow, keptAbove, between.size(), since);
    return made;
}

ImageEditorDocumentLayers ImageEditorDocumentLayers::plannedFrom(const ImageEditorDocumentLayers& from,
                                                                 ImageEditorDocumentLayers planned)
{
    const auto [below, above] = sharedEnds(from.records_, planned.records_);
    ImageEditorDocumentLayers made;
    made.records_ = std::move(planned.records_);
    made.comeFrom(from, below, above, made.records_.size() - below - above, 0);
    return made;
}

void ImageEditorDocumentLayers::comeFrom(const ImageEditorDocumentLayers& from, std::size_t keptBelow,
                                         std::size_t keptAbove, std::size_t inserted, std::uint64_t since)
{
    // A restore's list is searched at once (for the selection) and differs
    // from the live one in a few records: the live table answers for it as
    // for a splice of those, instead of a table of every layer made again.
    shareIDTableOf(from);
    noteSpliced(keptBelow, from.records_.size() - keptBelow - keptAbove, inserted);
    lineage_ = {since != 0 ? since : from.identity(), keptBelow, keptAbove};
    // What `from` kept of the lists it came from, less what the splice cut.
    ancestry_.front() = from.lineage_;
    std::copy(from.ancestry_.begin(), from.ancestry_.end() - 1, ancestry_.begin() + 1);
    for (Lineage& earlier : ancestry_) {
        earlier.keptBelow = std::min(earlier.keptBelow, keptBelow);
        earlier.keptAbove = std::min(earlier.keptAbove, keptAbove);
    }
}

std::pair<std::size_t, std::size_t> ImageEditorDocumentLayers::sharedEnds(const std::vector<Record>& was,
                                                                          const std::vector<Record>& next)
{
    // The records compared by their pointers alone, which lie side by side.
    const std::size_t common = std::min(was.size(), next.size());
    std::size_t below = 0;
    while (below < common && was[below] == next[below])
        ++below;
    std::size_t above = 0;
    while (above < common - below && was[was.size() - 1 - above] == next[next.size() - 1 - above])
        ++above;
    return {below, above};
}

void ImageEditorDocumentLayers::noteWritten(std::size_t index)
{
    noteLineage(index, 1, 1);
    identity_.store(0, std::memory_order_relaxed);
    const auto noted = written_.indices.begin() + std::ptrdiff_t(written_.count);
    if (std::find(written_.indices.begin(), noted, index) != noted)
        return;
    if (written_.count == WrittenIndices::kept)
        forgetIDs();
    written_.indices[written_.count++] = index;
}

void ImageEditorDocumentLayers::noteSpliced(std::size_t first, std::size_t removed, std::size_t inserted)
{
    identity_.store(0, std::memory_order_relaxed);
    // A table is kept only while the count of searches is above zero: the
    // count answers without the table's lock, which a list built layer by
    // layer (a plan's) would take at every layer.
    if (idSearches_.load(std::memory_order_relaxed) == 0 || !ids_.load(std::memory_order_relaxed)) {
        forgetIDs();
        return;
    }
    // The span the table does not answer for grows to cover this write's,
    // with what lies between them: in the list before the write, and in the
    // table's list.
    std::size_t spanFrom = first;
    std::size_t spanTo = first + removed;
    std::size_t tableRemoved = removed;
    if (spliced_.isActive) {
        const std::size_t was = spliced_.ids.size();
        spanFrom = std::min(spliced_.first, first);
        spanTo = std::max(spliced_.first + was, first + removed);
        tableRemoved = spanTo - was + spliced_.removed - spanFrom;
    }
    const std::size_t spanInserted = spanTo - removed + inserted - spanFrom;
    // Many records put in cost more to look through at every search than
    // the table costs to make again.
    if (spanInserted > SplicedRecords::kept) {
        forgetIDs();
        return;
    }
    std::size_t keptWritten = 0;
    for (std::size_t n = 0; n < written_.count; ++n) {
        const std::size_t index = written_.indices[n];
        if (index < first)
            written_.indices[keptWritten++] = index;
        else if (index >= first + removed)
            written_.indices[keptWritten++] = index - removed + inserted;
    }
    written_.count = keptWritten;
    spliced_.isActive = true;
    spliced_.first = spanFrom;
    spliced_.removed = tableRemoved;
    spliced_.ids.resize(spanInserted);
    for (std::size_t k = 0; k < spanInserted; ++k)
        spliced_.ids[k] = records_[spanFrom + k]->layer.id;
}

template <typename OnIndex>
void ImageEditorDocumentLayers::forEachTabledIndex(const IDTable& table, const QUuid& id, OnIndex&& onIndex,
                                                   bool ofMembers) const
{
    const auto holds = [&](std::size_t index) {
        return ofMembers ? records_[index]->layer.groupID == id : holdsID(index, id);
    };
    // An entry of an index written since may name its old id or group, and
    // a written index its new one.
    table.forEachIndexOf(
        IDTable::entryOf(id, 0),
        [&](std::size_t index) {
            if (spliced_.isActive && index >= spliced_.first) {
                if (index < spliced_.first + spliced_.removed)
                    return true;
                index = index - spliced_.removed + spliced_.ids.size();
            }
            if (holds(index))
                onIndex(index);
            return true;
        },
        ofMembers);
    if (spliced_.isActive) {
        for (std::size_t k = 0; k < spliced_.ids.size(); ++k) {
            if ((ofMembers || spliced_.ids[k] == id) && holds(spliced_.first + k))
                onIndex(spliced_.first + k);
        }
    }
    for (std::size_t n = 0; n < written_.count; ++n) {
        if (holds(written_.indices[n]))
            onIndex(written_.indices[n]);
    }
}

ImageEditorDocumentLayers::~ImageEditorDocumentLayers() = default;

std::uint64_t ImageEditorDocumentLayers::Node::nextSerial()
{
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

std::uint64_t ImageEditorDocumentLayers::identity() const
{
    static std::atomic<std::uint64_t> next{1};
    std::uint64_t identity = identity_.load(std::memory_order_relaxed);
    if (identity != 0)
        return identity;
    // Readers on several threads may name the list at once: the first wins.
    const std::uint64_t made = next.fetch_add(1, std::memory_order_relaxed);
    return identity_.compare_exchange_strong(identity, made, std::memory_order_relaxed) ? made : identity;
}

std::shared_ptr<const ImageEditorDocumentLayers::IDTable> ImageEditorDocumentLayers::searchedTable() const
{
    std::shared_ptr<const IDTable> table = ids_.load(std::memory_order_acquire);
    if (table || idSearches_.fetch_add(1, std::memory_order_relaxed) < layerSearchesBeforeTable)
        return table;
    idTableCount.fetch_add(1, std::memory_order_relaxed);
    table = std::make_shared<const IDTable>(
        records_.size(), [&](std::size_t i) -> const ImageEditorLayer& { return records_[i]->layer; },
        std::true_type{});
    ids_.store(table, std::memory_order_release);
    return table;
}

std::optional<std::size_t> ImageEditorDocumentLayers::indexOf(const QUuid& id) const
{
    ++searchCount;
    if (const std::shared_ptr<const IDTable> table = searchedTable()) {
        ++searchedEntryCount;
        std::optional<std::size_t> first;
        forEachTabledIndex(*table, id, [&](std::size_t index) {
            if (!first || index < *first)
                first = index;
        });
        return first;
    }
    for (std::size_t i = 0; i < records_.size(); ++i) {
        if (holdsID(i, id)) {
            searchedEntryCount += std::int64_t(i + 1);
            return i;
        }
    }
    searchedEntryCount += std::int64_t(records_.size());
    return std::nullopt;
}

std::vector<std::size_t> ImageEditorDocumentLayers::indicesOf(const std::set<QUuid>& ids) const
{
    ++searchCount;
    std::vector<std::size_t> indices;
    if (ids.empty())
        return indices;
    // Many ids cost more looked up one by one than met in a walk.
    const std::shared_ptr<const IDTable> table = ids.size() * 16 < records_.size() ? searchedTable() : nullptr;
    if (table) {
        searchedEntryCount += std::int64_t(ids.size());
        for (const QUuid& id : ids)
            forEachTabledIndex(*table, id, [&](std::size_t index) { indices.push_back(index); });
        std::sort(indices.begin(), indices.end());
        indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
        return indices;
    }
    // A few ids are compared for equality; more are looked up in a table of
    // their own: QUuid's own order asks for the variant of both sides at
    // every step, which made a walk searching the set cost several times the
    // stack.
    constexpr std::size_t fewIDs = 8;
    const std::vector<QUuid> few(ids.begin(), ids.end());
    const std::optional<IDTable> many =
        few.size() > fewIDs
            ? std::optional<IDTable>(std::in_place, few.size(), [&](std::size_t i) -> const QUuid& { return few[i]; })
            : std::nullopt;
    searchedEntryCount += std::int64_t(records_.size());
    for (std::size_t i = 0; i < records_.size(); ++i) {
        const QUuid& id = records_[i]->layer.id;
        if (many ? many->contains(id) : std::ranges::find(few, id) != few.end())
            indices.push_back(i);
    }
    return indices;
}

bool ImageEditorDocumentLayers::namesEvery(const std::set<QUuid>& ids) const
{
    ++searchCount;
    if (ids.empty())
        return true;
    // A list searched often has its table, taken once for every id; one
    // not yet searched is walked beside a table of the ids, as indicesOf
    // walks it.
    if (const std::shared_ptr<const IDTable> table = searchedTable()) {
        searchedEntryCount += std::int64_t(ids.size());
        return std::ranges::all_of(ids, [&](const QUuid& id) {
            bool found = false;
            forEachTabledIndex(*table, id, [&](std::size_t) { found = true; });
            return found;
        });
    }
    if (ids.size() > records_.size())
        return false;
    const std::vector<QUuid> wanted(ids.begin(), ids.end());
    const IDTable table(wanted.size(), [&](std::size_t i) -> const QUuid& { return wanted[i]; });
    std::vector<bool> met(wanted.size(), false);
    std::size_t metCount = 0;
    searchedEntryCount += std::int64_t(records_.size());
    for (const Record& record : records_) {
        table.forEachIndexOf(IDTable::entryOf(record->layer.id, 0), [&](std::size_t k) {
            if (!met[k]) {
                met[k] = true;
                ++metCount;
            }
            return false;
        });
        if (metCount == wanted.size())
            return true;
    }
    return false;
}

std::vector<std::size_t> ImageEditorDocumentLayers::indicesInGroup(const QUuid& groupID) const
{
    ++searchCount;
    std::vector<std::size_t> indices;
    if (const std::shared_ptr<const IDTable> table = searchedTable()) {
        forEachTabledIndex(
            *table, groupID, [&](std::size_t index) { indices.push_back(index); }, true);
        std::sort(indices.begin(), indices.end());
        indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
        searchedEntryCount += std::int64_t(indices.size()) + 1;
        return indices;
    }
    searchedEntryCount += std::int64_t(records_.size());
    for (std::size_t i = 0; i < records_.size(); ++i) {
        if (records_[i]->layer.groupID == groupID)
            indices.push_back(i);
    }
    return indices;
}

ImageEditorDocumentLayers::ImageEditorDocumentLayers(std::initializer_list<ImageEditorLayer> layers)
    : ImageEditorDocumentLayers(layers.begin(), layers.end())
{}

ImageEditorDocumentLayers::ImageEditorDocumentLayers(std::vector<ImageEditorLayer> layers)
    : ImageEditorDocumentLayers(std::make_move_iterator(layers.begin()), std::make_move_iterator(layers.end()))
{}

ImageEditorLayer& ImageEditorDocumentLayers::writable(std::size_t index)
{
    noteWritten(index);
    return ownedLayer(records_[index]);
}

ImageEditorLayer& ImageEditorDocumentLayers::ownedLayer(Record& record)
{
    if (record.use_count() != 1 || record->isFrozen.load(std::memory_order_relaxed)) {
        record = std::make_shared<Node>(record->layer);
    } else {
        // The count fell to one when another owner let go: what that owner
        // read of the record happens before this write.
        std::atomic_thread_fence(std::memory_order_acquire);
    }
    // Every record is made as a mutable node; only sharing makes it read-only.
    return const_cast<Node&>(*record).layer;
}

void ImageEditorDocumentLayers::resize(std::size_t count)
{
    const std::size_t was = records_.size();
    noteLineage(std::min(count, was), was - std::min(count, was), count - std::min(count, was));
    forgetIDs();
    if (count < records_.size())
        records_.erase(records_.begin() + std::ptrdiff_t(count), records_.end());
    while (records_.size() < count)
        push_back(ImageEditorLayer());
}

ImageEditorDocumentLayers::EditRange ImageEditorDocumentLayers::editAll()
{
    noteLineage(0, records_.size(), records_.size());
    forgetIDs();
    for (Record& record : records_)
        ownedLayer(record);
    return EditRange(records_.data(), records_.data() + records_.size());
}

ImageEditorDocumentLayers::const_iterator ImageEditorDocumentLayers::insert(const_iterator at, Record record)
{
    const std::ptrdiff_t offset = at - begin();
    noteLineage(std::size_t(offset), 0, 1);
    records_.insert(records_.begin() + offset, std::move(record));
    noteSpliced(std::size_t(offset), 0, 1);
    return begin() + offset;
}

ImageEditorDocumentLayers::const_iterator ImageEditorDocumentLayers::erase(const_iterator at)
{
    return erase(at, at + 1);
}

ImageEditorDocumentLayers::const_iterator ImageEditorDocumentLayers::erase(const_iterator first, const_iterator last)
{
    const std::ptrdiff_t offset = first - begin();
    const std::ptrdiff_t count = last - first;
    noteLineage(std::size_t(offset), std::size_t(count), 0);
    records_.erase(records_.begin() + offset, records_.begin() + offset + count);
    noteSpliced(std::size_t(offset), std::size_t(count), 0);
    return begin() + offset;
}

void ImageEditorDocumentLayers::reorder(const std::vector<std::size_t>& order)
{
    if (order.size() != records_.size()) {
        noteLineage(0, records_.size(), order.size());
        forgetIDs();
        std::vector<Record> arranged;
        arranged.reserve(order.size());
        for (const std::size_t from : order)
            arranged.push_back(records_[from]);
        records_ = std::move(arranged);
        return;
    }
    // A move of a few layers in a long stack leaves the records at either
    // end where they are: only the span between is arranged.
    std::size_t first = 0;
    while (first < order.size() && order[first] == first)
        ++first;
    std::size_t last = order.size();
    while (last > first && order[last - 1] == last - 1)
        --last;
    noteLineage(first, last - first, last - first);
    std::vector<Record> arranged;
    arranged.reserve(last - first);
    for (std::size_t i = first; i < last; ++i)
        arranged.push_back(records_[order[i]]);
    std::move(arranged.begin(), arranged.end(), records_.begin() + std::ptrdiff_t(first));
    noteSpliced(first, last - first, last - first);
}

void ImageEditorDocumentLayers::adopt(ImageEditorDocumentLayers planned)
{
    const std::vector<Record>& next = planned.records_;
    const auto [below, above] = sharedEnds(records_, next);
    if (below == records_.size() && below == next.size())
        return;
    const std::size_t removed = records_.size() - below - above;
    const std::size_t inserted = next.size() - below - above;
    noteLineage(below, removed, inserted);
    // This list's table, kept as for a splice of the records between: a
    // plan's list, made by copies and writes of this one, forgot its own.
    records_ = std::move(planned.records_);
    noteSpliced(below, removed, inserted);
}

bool operator==(const ImageEditorDocumentLayers& a, const ImageEditorDocumentLayers& b)
{
    if (a.records_.size() != b.records_.size())
        return false;
    for (std::size_t i = 0; i < a.records_.size(); ++i) {
        if (a.records_[i] != b.records_[i] && a.records_[i]->layer != b.records_[i]->layer)
            return false;
    }
    return true;
}

} // namespace nilt
