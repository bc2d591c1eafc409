#pragma once

#include <QUuid>

#include <cstddef>
#include <set>
#include <vector>

namespace nilt {

// `ids` as an ordered set, made in one pass: sorted first by a key in
// QUuid's own order, worked out once an id, then handed to the set in that
// order, each one compared with the last alone. Inserted one at a time, each
// id cost a search of the tree, and a comparison of two QUuids calls into
// the library several times (their variants first): a set of the ten
// thousand layers of a document cost milliseconds.
[[nodiscard]] std::set<QUuid> uuidSetOf(std::vector<QUuid> ids);

// The positions of `ids` in QUuid's order, found the same way: for filling
// a map by id in that order, each entry placed after the last.
[[nodiscard]] std::vector<std::size_t> uuidOrderOf(const std::vector<QUuid>& ids);

} // namespace nilt
