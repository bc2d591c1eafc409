#include "editor/Published.h"
#include "support/ReplacedAllocation.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <stdexcept>
#include <string>

namespace nilt::test {

// While above zero, counts down this thread's allocations; the one that
// brings it to zero fails. The tests of this executable that fail an
// allocation set it, and leave it at zero.
thread_local int allocationsBeforeFailing = 0;

} // namespace nilt::test

void nilt::test::beforeAllocation(std::size_t, const void*)
{
    if (nilt::test::allocationsBeforeFailing > 0 && --nilt::test::allocationsBeforeFailing == 0)
        throw std::bad_alloc();
}

namespace nilt {
namespace {

// Records every step of a write, with the value stored at that moment.
struct Recorder {
    ObservableObject owner;
    Published<int> value{&owner, 3, 1};
    std::vector<std::string> log;
    PublishedSubscription subscription;

    Recorder()
    {
        QObject::connect(&owner, &ObservableObject::objectWillChange, [this](int group) {
            log.push_back("announce g" + std::to_string(group) + " stored=" + std::to_string(value.get()));
        });
        subscription = value.subscribe([this](int v) {
            log.push_back("publish " + std::to_string(v) + " stored=" + std::to_string(value.get()));
        });
        value.setChangeHandler([this] { log.push_back("handler stored=" + std::to_string(value.get())); });
        log.clear();
    }
};

TEST(Published, WriteAnnouncesPublishesStoresThenRunsTheHandlerEvenForAnEqualValue)
{
    Recorder r;
    r.value = 1;
    const std::vector<std::string> expected = {"announce g3 stored=1", "publish 1 stored=1", "handler stored=1"};
    EXPECT_EQ(r.log, expected);
    r.log.clear();
    r.value = 5;
    const std::vector<std::string> second = {"announce g3 stored=1", "publish 5 stored=1", "handler stored=5"};
    EXPECT_EQ(r.log, second);
}

TEST(Published, InPlaceChangeIsOneWriteAndAChangeThatThrowsWritesNothing)
{
    Recorder r;
    r.value.modify([](int& v) { v += 10; });
    const std::vector<std::string> expected = {"announce g3 stored=1", "publish 11 stored=1", "handler stored=11"};
    EXPECT_EQ(r.log, expected);

    r.log.clear();
    EXPECT_THROW(r.value.modify([](int& v) {
        v = 40;
        throw std::runtime_error("stop");
    }),
                 std::runtime_error);
    EXPECT_EQ(r.value.get(), 11);
    EXPECT_TRUE(r.log.empty());
}

// Each allocation of an in-place change fails in turn (the copy, the change's
// own, the list of subscribers to tell): the change fails, and the value, its
// owner and its subscribers are as they were, with or without a handler.
TEST(Published, AnInPlaceChangeThatRunsOutOfMemoryLeavesTheValueAndItsObserversAsTheyWere)
{
    for (const bool withHandler : {false, true}) {
        SCOPED_TRACE(withHandler ? "with a handler" : "without a handler");
        ObservableObject owner;
        Published<std::vector<int>> list{&owner, 2, {1, 2, 3}};
        int announced = 0, told = 0, handled = 0;
        QObject::connect(&owner, &ObservableObject::objectWillChange, [&announced](int) { ++announced; });
        const PublishedSubscription first = list.subscribe([&told](const std::vector<int>&) { ++told; });
        const PublishedSubscription second = list.subscribe([&told](const std::vector<int>&) { ++told; });
        if (withHandler)
            list.setChangeHandler([&handled] { ++handled; });
        // The turn's flush is queued now, so the owner allocates nothing below.
        list = {1, 2, 3};
        announced = told = handled = 0;

        int failures = 0;
        for (int failing = 1;; ++failing) {
            bool failed = false;
            nilt::test::allocationsBeforeFailing = failing;
            try {
                list.modify([](std::vector<int>& v) { v.push_back(4); });
            } catch (const std::bad_alloc&) {
                failed = true;
            }
            nilt::test::allocationsBeforeFailing = 0;
            if (!failed)
                break;
            ++failures;
            EXPECT_EQ(list.get(), (std::vector<int>{1, 2, 3})) << failing;
            EXPECT_EQ(announced + told + handled, 0) << failing;
        }
        EXPECT_GE(failures, 3);
        EXPECT_EQ(list.get(), (std::vector<int>{1, 2, 3, 4}));
        EXPECT_EQ(announced, 1);
        EXPECT_EQ(told, 2);
        EXPECT_EQ(handled, withHandler ? 1 : 0);
    }
}

TEST(Published, WithoutAHandlerAnInPlaceChangeAnnouncesFirstAndPublishesAtTheEnd)
{
    ObservableObject owner;
    Published<std::vector<int>> list{&owner, 0};
    std::vector<std::string> log;
    QObject::connect(&owner, &ObservableObject::objectWillChange,
                     [&](int) { log.push_back("announce size=" + std::to_string(list.get().size())); });
    auto sub =
        list.subscribe([&](const std::vector<int>& v) { log.push_back("publish size=" + std::to_string(v.size())); });
    log.clear();
    list.modify([](std::vector<int>& v) { v.push_back(7); });
    const std::vector<std::string> expected = {"announce size=0", "publish size=1"};
    EXPECT_EQ(log, expected);
}

TEST(Published, HandlerWithOldValueSeesThePreviousValue)
{
    ObservableObject owner;
    Published<QString> name{&owner, 1, QStringLiteral("a")};
    QString seenOld, seenNew;
    name.setChangeHandlerWithOld([&](const QString& old) {
        seenOld = old;
        seenNew = name.get();
    });
    name = QStringLiteral("b");
    EXPECT_EQ(seenOld, "a");
    EXPECT_EQ(seenNew, "b");
}

TEST(Published, SubscribersStartWithTheCurrentValueAndStopWhenTheTokenGoes)
{
    ObservableObject owner;
    Published<int> value{&owner, 0, 9};
    std::vector<int> seen;
    {
        auto sub = value.subscribe([&](int v) { seen.push_back(v); });
        value = 2;
    }
    value = 3;
    EXPECT_EQ(seen, (std::vector<int>{9, 2}));
}

// A subscribe refused memory at any of its allocations leaves nobody listed:
// refused after its listing, the subscriber stayed with no token to cancel
// it and was told of every later write, its owner gone.
TEST(Published, ASubscribeRefusedMemoryLeavesNoSubscriberListed)
{
    ObservableObject owner;
    int told = 0;
    for (int failing = 1;; ++failing) {
        SCOPED_TRACE(testing::Message() << "allocation " << failing << " fails");
        // Its first subscriber, so that the sweep reaches every allocation.
        Published<int> value{&owner, 0};
        bool failed = false;
        nilt::test::allocationsBeforeFailing = failing;
        try {
            const PublishedSubscription subscription = value.subscribe([&told](int) { ++told; });
        } catch (const std::bad_alloc&) {
            failed = true;
        }
        nilt::test::allocationsBeforeFailing = 0;
        const int before = told;
        value = failing;
        EXPECT_EQ(told, before);
        if (!failed)
            break;
        ASSERT_LT(failing, 20) << "the sweep ends";
    }
}

TEST(Published, GroupsChangedIsCoalescedOncePerTurn)
{
    ObservableObject owner;
    Published<int> a{&owner, 1};
    Published<int> b{&owner, 4};
    QSignalSpy spy(&owner, &ObservableObject::groupsChanged);
    a = 1;
    b = 2;
    a = 3;
    EXPECT_EQ(spy.count(), 0);
    QCoreApplication::processEvents();
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).value<PublishedGroups>(), (PublishedGroups(1) << 1) | (PublishedGroups(1) << 4));
}

// A write whose turn's flush could not be queued is refused, and the next
// write queues it: marked as queued before it was, no change was announced
// again, and the window never refreshed from then on.
TEST(Published, AFlushRefusedMemoryAsItIsQueuedIsQueuedByTheNextWrite)
{
    ObservableObject owner;
    Published<int> a{&owner, 1};
    QSignalSpy spy(&owner, &ObservableObject::groupsChanged);
    nilt::test::allocationsBeforeFailing = 1;
    EXPECT_THROW(a = 2, std::bad_alloc);
    nilt::test::allocationsBeforeFailing = 0;
    a = 3;
    QCoreApplication::processEvents();
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(a.get(), 3);
}

} // namespace
} // namespace nilt
