/*
 * Counts the getter and setter calls that an in-place change through ComputedProperty makes, with
 * a plain vector standing behind the property.
 */
#include "editor/ComputedProperty.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace nilt {
namespace {

TEST(ComputedProperty, AnInPlaceChangeIsOneReadAndOneWriteAndAChangeThatThrowsWritesNothing)
{
    std::vector<int> stored{1};
    int reads = 0;
    std::vector<std::vector<int>> writes;
    ComputedProperty<std::vector<int>> property{[&] {
                                                    ++reads;
                                                    return stored;
                                                },
                                                [&](std::vector<int> value) {
                                                    writes.push_back(value);
                                                    // The value is logged before this line because the
                                                    // move may leave it empty.
                                                    stored = std::move(value);
                                                }};
    property.modify([](std::vector<int>& v) { v.push_back(2); });
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(writes, (std::vector<std::vector<int>>{{1, 2}}));

    // The callable clears its vector before it throws, so an unchanged stored value shows that it
    // worked on a separate copy and that the setter was not reached.
    EXPECT_THROW(property.modify([](std::vector<int>& v) {
        v.clear();
        throw std::runtime_error("stop");
    }),
                 std::runtime_error);
    EXPECT_EQ(writes.size(), 1u);
    EXPECT_EQ(stored, (std::vector<int>{1, 2}));
}

} // namespace
} // namespace nilt
