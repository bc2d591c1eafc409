/*
 * Maps entries of the layer stack to the rows that show them, and groups to their members. Row
 * lookup has two forms: a table filled by one walk over the entries, or a function from row to
 * entry that is searched on demand; whether that function is set decides which one a lookup uses.
 * Two process-wide counters add up the entries read for this work.
 */
#include "layers/ImageEditorVisibleLayerMove.h"

#include <atomic>

namespace nilt {
namespace {

std::atomic<std::int64_t> stackIndexEntriesNumbered{0};
std::atomic<std::int64_t> stackIndexMemberEntriesRead{0};

} // namespace

ImageEditorLayerStackIndex ImageEditorLayerStackIndex::of(const std::vector<ImageEditorLayerStackEntry>& entries,
                                                          const std::vector<QUuid>& rows)
{
    // An empty function makes rowOf read the table filled below.
    ImageEditorLayerStackIndex index = ofListedRows({});
    index.rowOfEntry.assign(entries.size(), noRow);
    // The rows come in the entries' order from the top: one walk down both.
    std::size_t row = 0;
    std::size_t i = entries.size();
    while (i-- > 0 && row < rows.size()) {
        if (entries[i].id == rows[row])
            index.rowOfEntry[i] = std::uint32_t(row++);
    }
    // The loop condition lowers i once more before it stops. If the rows run out after entries 4
    // and 3 of 5, i is 2 and the count is 2; after a full walk i wraps around and the unsigned sum
    // gives 5.
    stackIndexEntriesNumbered += std::int64_t(entries.size() - i - 1);
    return index;
}

ImageEditorLayerStackIndex
ImageEditorLayerStackIndex::ofListedRows(std::function<std::size_t(std::size_t row)> entryOfRow)
{
    ImageEditorLayerStackIndex index;
    index.entryOfRow = std::move(entryOfRow);
    return index;
}

const QHash<QUuid, std::vector<std::size_t>>&
ImageEditorLayerStackIndex::childrenOf(const std::vector<ImageEditorLayerStackEntry>& entries) const
{
    // Built on the first call and then reused without looking at `entries` again, so later calls
    // must pass the same stack. Members are listed in ascending entry order.
    if (!children_) {
        children_.emplace();
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (entries[i].groupID)
                (*children_)[*entries[i].groupID].push_back(i);
        }
        stackIndexMemberEntriesRead += std::int64_t(entries.size());
    }
    return *children_;
}

std::optional<std::size_t> ImageEditorLayerStackIndex::rowOf(std::size_t entry, std::size_t rowCount) const
{
    if (!entryOfRow) {
        if (entry >= rowOfEntry.size() || rowOfEntry[entry] == noRow)
            return std::nullopt;
        return rowOfEntry[entry];
    }
    // The first row whose entry is at or below `entry`.
    std::size_t low = 0;
    // Needs entries that fall as rows rise. For rows at entries 9, 6, 4 and 1, entry 4 ends at row
    // 2; entry 5 ends there too, but fails the final comparison and has no row.
    std::size_t high = rowCount;
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        if (entryOfRow(middle) > entry)
            low = middle + 1;
        else
            high = middle;
    }
    return low < rowCount && entryOfRow(low) == entry ? std::optional<std::size_t>(low) : std::nullopt;
}

std::int64_t ImageEditorLayerStackIndex::entriesNumbered() { return stackIndexEntriesNumbered.load(); }

std::int64_t ImageEditorLayerStackIndex::entriesReadForMembers() { return stackIndexMemberEntriesRead.load(); }

} // namespace nilt
