#include "document/ImageEditorDocumentLayers.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <tuple>

namespace nilt {

// Each id as two words, ordered as words (QUuid's own order asks for the
// variant of both sides first), with the layer's index; sorted by id, then
// index, so the first of equal ids is the lowest layer.
struct ImageEditorDocumentLayers::IDTable {
    struct Entry {
        std::uint64_t high = 0;
        std::uint64_t low = 0;
        std::size_t index = 0;
        friend bool operator<(const Entry& a, const Entry& b)
        {
            return std::tie(a.high, a.low, a.index) < std::tie(b.high, b.low, b.index);
        }
    };
    std::vector<Entry> entries;

    static Entry entryOf(const QUuid& id, std::size_t index)
    {
        Entry entry{.high = std::uint64_t(id.data1) << 32 | std::uint64_t(id.data2) << 16 | id.data3, .index = index};
        std::memcpy(&entry.low, id.data4, sizeof entry.low);
        return entry;
    }
};

namespace {

// Searches of one list that run along it before the table is made. Making
// it costs about as much as this many walks, so a list written between every
// few searches never costs more than twice what walking did, and a copy asked
// once or twice (an edit's working copy) never pays for one.
constexpr unsigned layerSearchesBeforeTable = 8;

} // namespace

ImageEditorDocumentLayers::ImageEditorDocumentLayers(const ImageEditorDocumentLayers& other) : records_(other.records_)
{
    // Another reader of `other` may be making its table meanwhile: only a
    // table already made is shared, with a count that keeps it.
    if (std::shared_ptr<const IDTable> table = other.ids_.load(std::memory_order_acquire)) {
        ids_.store(std::move(table), std::memory_order_relaxed);
        idSearches_.store(layerSearchesBeforeTable + 1, std::memory_order_relaxed);
        written_ = other.written_;
    }
}

ImageEditorDocumentLayers::ImageEditorDocumentLayers(ImageEditorDocumentLayers&& other) noexcept
    : records_(std::move(other.records_)),
      ids_(other.ids_.exchange(nullptr, std::memory_order_relaxed)),
      idSearches_(other.idSearches_.exchange(0, std::memory_order_relaxed)),
      written_(std::exchange(other.written_, {}))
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
        ids_.store(other.ids_.exchange(nullptr, std::memory_order_relaxed), std::memory_order_relaxed);
        idSearches_.store(other.idSearches_.exchange(0, std::memory_order_relaxed), std::memory_order_relaxed);
        written_ = std::exchange(other.written_, {});
    }
    return *this;
}

void ImageEditorDocumentLayers::noteWritten(std::size_t index)
{
    const auto noted = written_.indices.begin() + std::ptrdiff_t(written_.count);
    if (std::find(written_.indices.begin(), noted, index) != noted)
        return;
    if (written_.count == WrittenIndices::kept)
        forgetIDs();
    written_.indices[written_.count++] = index;
}

ImageEditorDocumentLayers::~ImageEditorDocumentLayers() = default;

std::uint64_t ImageEditorDocumentLayers::Node::nextSerial()
{
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

std::shared_ptr<const ImageEditorDocumentLayers::IDTable> ImageEditorDocumentLayers::searchedTable() const
{
    std::shared_ptr<const IDTable> table = ids_.load(std::memory_order_acquire);
    if (table || idSearches_.fetch_add(1, std::memory_order_relaxed) < layerSearchesBeforeTable)
        return table;
    auto made = std::make_shared<IDTable>();
    made->entries.reserve(records_.size());
    for (std::size_t i = 0; i < records_.size(); ++i)
        made->entries.push_back(IDTable::entryOf(records_[i]->layer.id, i));
    std::sort(made->entries.begin(), made->entries.end());
    table = std::move(made);
    ids_.store(table, std::memory_order_release);
    return table;
}

std::optional<std::size_t> ImageEditorDocumentLayers::indexOf(const QUuid& id) const
{
    if (const std::shared_ptr<const IDTable> table = searchedTable()) {
        // The lowest index holding `id` now: an entry of an index written
        // since may name its old id, and a written index its new one.
        std::optional<std::size_t> first;
        const IDTable::Entry key = IDTable::entryOf(id, 0);
        for (auto it = std::lower_bound(table->entries.begin(), table->entries.end(), key);
             it != table->entries.end() && it->high == key.high && it->low == key.low; ++it) {
            if (holdsID(it->index, id)) {
                first = it->index;
                break;
            }
        }
        for (std::size_t n = 0; n < written_.count; ++n) {
            const std::size_t index = written_.indices[n];
            if ((!first || index < *first) && holdsID(index, id))
                first = index;
        }
        return first;
    }
    for (std::size_t i = 0; i < records_.size(); ++i) {
        if (holdsID(i, id))
            return i;
    }
    return std::nullopt;
}

std::vector<std::size_t> ImageEditorDocumentLayers::indicesOf(const std::set<QUuid>& ids) const
{
    std::vector<std::size_t> indices;
    if (ids.empty())
        return indices;
    // Many ids cost more looked up one by one than met in a walk.
    const std::shared_ptr<const IDTable> table = ids.size() * 16 < records_.size() ? searchedTable() : nullptr;
    if (table) {
        for (const QUuid& id : ids) {
            const IDTable::Entry key = IDTable::entryOf(id, 0);
            for (auto it = std::lower_bound(table->entries.begin(), table->entries.end(), key);
                 it != table->entries.end() && it->high == key.high && it->low == key.low; ++it) {
                if (holdsID(it->index, id))
                    indices.push_back(it->index);
            }
        }
        for (std::size_t n = 0; n < written_.count; ++n) {
            if (ids.contains(records_[written_.indices[n]]->layer.id))
                indices.push_back(written_.indices[n]);
        }
        std::sort(indices.begin(), indices.end());
        indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
        return indices;
    }
    // A few ids are compared for equality; more are searched as the table's
    // words, in their order: QUuid's own order asks for the variant of both
    // sides at every step, which made this walk cost several times the stack.
    constexpr std::size_t fewIDs = 8;
    const std::vector<QUuid> few =
        ids.size() <= fewIDs ? std::vector<QUuid>(ids.begin(), ids.end()) : std::vector<QUuid>();
    std::vector<IDTable::Entry> keys;
    if (few.empty()) {
        keys.reserve(ids.size());
        for (const QUuid& id : ids)
            keys.push_back(IDTable::entryOf(id, 0));
        std::sort(keys.begin(), keys.end());
    }
    for (std::size_t i = 0; i < records_.size(); ++i) {
        const QUuid& id = records_[i]->layer.id;
        if (few.empty() ? std::binary_search(keys.begin(), keys.end(), IDTable::entryOf(id, 0))
                        : std::ranges::find(few, id) != few.end())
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
    forgetIDs();
    if (count < records_.size())
        records_.erase(records_.begin() + std::ptrdiff_t(count), records_.end());
    while (records_.size() < count)
        push_back(ImageEditorLayer());
}

ImageEditorDocumentLayers::EditRange ImageEditorDocumentLayers::editAll()
{
    forgetIDs();
    for (Record& record : records_)
        ownedLayer(record);
    return EditRange(records_.data(), records_.data() + records_.size());
}

ImageEditorDocumentLayers::const_iterator ImageEditorDocumentLayers::insert(const_iterator at, Record record)
{
    forgetIDs();
    const std::ptrdiff_t offset = at - begin();
    records_.insert(records_.begin() + offset, std::move(record));
    return begin() + offset;
}

ImageEditorDocumentLayers::const_iterator ImageEditorDocumentLayers::erase(const_iterator at)
{
    return erase(at, at + 1);
}

ImageEditorDocumentLayers::const_iterator ImageEditorDocumentLayers::erase(const_iterator first, const_iterator last)
{
    forgetIDs();
    const std::ptrdiff_t offset = first - begin();
    records_.erase(records_.begin() + offset, records_.begin() + (last - begin()));
    return begin() + offset;
}

void ImageEditorDocumentLayers::reorder(const std::vector<std::size_t>& order)
{
    forgetIDs();
    std::vector<Record> arranged;
    arranged.reserve(order.size());
    for (const std::size_t from : order)
        arranged.push_back(records_[from]);
    records_ = std::move(arranged);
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
