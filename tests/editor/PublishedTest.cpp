#include "editor/Published.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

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

TEST(Published, InPlaceChangeIsOneWriteAndWritesBackWhenTheChangeThrows)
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
    EXPECT_EQ(r.value.get(), 40);
    ASSERT_EQ(r.log.size(), 3u);
    EXPECT_EQ(r.log.back(), "handler stored=40");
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

} // namespace
} // namespace nilt
