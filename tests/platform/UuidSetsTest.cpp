// Sets of ids made at once are the sets inserting them one by one makes,
// and the order given is QUuid's own, whatever the ids' variants.

#include "platform/UuidSets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <random>
#include <set>
#include <vector>

namespace nilt {
namespace {

// Random ids of every variant (the top bits of their ninth byte), some
// sharing their first fields, with repeats and the null id among them.
std::vector<QUuid> mixedIDs()
{
    std::mt19937 random(7);
    std::vector<QUuid> ids{QUuid(), QUuid()};
    for (int i = 0; i < 2000; ++i) {
        QUuid id = QUuid::createUuid();
        id.data4[0] = uchar(random());
        if (i % 5 == 0)
            id.data1 = 42;
        if (i % 7 == 0)
            id.data4[7] = uchar(i);
        ids.push_back(id);
        if (i % 11 == 0)
            ids.push_back(ids[random() % ids.size()]);
    }
    std::ranges::shuffle(ids, random);
    return ids;
}

TEST(UuidSets, ASetMadeAtOnceIsTheOneInsertsMakeAndTheOrderIsQUuids)
{
    const std::vector<QUuid> ids = mixedIDs();
    const std::set<QUuid> inserted(ids.begin(), ids.end());
    EXPECT_EQ(uuidSetOf(ids), inserted);
    EXPECT_TRUE(uuidSetOf({}).empty());

    const std::vector<std::size_t> order = uuidOrderOf(ids);
    ASSERT_EQ(order.size(), ids.size());
    EXPECT_TRUE(std::ranges::is_sorted(order, [&](std::size_t a, std::size_t b) { return ids[a] < ids[b]; }));
    std::vector<std::size_t> every = order;
    std::ranges::sort(every);
    for (std::size_t i = 0; i < every.size(); ++i)
        ASSERT_EQ(every[i], i);
}

} // namespace
} // namespace nilt
