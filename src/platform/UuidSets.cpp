#include "platform/UuidSets.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <tuple>

namespace nilt {
namespace {

// QUuid's order: its variant, then its fields in turn, the last eight
// bytes one by one; equal ids by their places. Were it another, the set
// below would still be right, each id out of order searched for as an
// insert does.
struct UuidOrderKey {
    int variant = 0;
    std::uint64_t high = 0;
    std::uint64_t low = 0;
    std::size_t index = 0;

    friend bool operator<(const UuidOrderKey& a, const UuidOrderKey& b)
    {
        return std::tie(a.variant, a.high, a.low, a.index) < std::tie(b.variant, b.high, b.low, b.index);
    }
};

UuidOrderKey orderKeyOf(const QUuid& id, std::size_t index)
{
    std::uint64_t low = 0;
    for (const uchar byte : id.data4)
        low = (low << 8) | byte;
    return {int(id.variant()),
            (std::uint64_t(id.data1) << 32) | (std::uint64_t(id.data2) << 16) | std::uint64_t(id.data3), low, index};
}

} // namespace

std::vector<std::size_t> uuidOrderOf(const std::vector<QUuid>& ids)
{
    std::vector<UuidOrderKey> keys;
    keys.reserve(ids.size());
    for (std::size_t i = 0; i < ids.size(); ++i)
        keys.push_back(orderKeyOf(ids[i], i));
    std::sort(keys.begin(), keys.end());
    std::vector<std::size_t> order;
    order.reserve(keys.size());
    for (const UuidOrderKey& key : keys)
        order.push_back(key.index);
    return order;
}

std::set<QUuid> uuidSetOf(std::vector<QUuid> ids)
{
    std::set<QUuid> set;
    for (const std::size_t i : uuidOrderOf(ids))
        set.emplace_hint(set.end(), ids[i]);
    return set;
}

} // namespace nilt
