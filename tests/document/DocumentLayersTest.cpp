#include "document/ImageEditorDocumentLayers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <numeric>
#include <optional>
#include <set>
#include <thread>
#include <utility>

namespace nilt {
namespace {

ImageEditorDocumentLayers namedLayers(int count)
{
    ImageEditorDocumentLayers layers;
    for (int i = 0; i < count; ++i)
        layers.push_back(ImageEditorLayer::make(QStringLiteral("L%1").arg(i), QSizeF(1, 1)));
    return layers;
}

// How many layers of `after` are the very records of `before` at the same place.
int sharedInPlace(const ImageEditorDocumentLayers& before, const ImageEditorDocumentLayers& after)
{
    int shared = 0;
    for (std::size_t i = 0; i < std::min(before.size(), after.size()); ++i)
        shared += &before[i] == &after[i] ? 1 : 0;
    return shared;
}

TEST(DocumentLayers, CopiesShareRecordsUntilOneIsWritten)
{
    const ImageEditorDocumentLayers before = namedLayers(5);
    ImageEditorDocumentLayers after = before;
    EXPECT_EQ(sharedInPlace(before, after), 5);

    // Reading a non-const list copies nothing, however it is walked.
    int visible = 0;
    for (const ImageEditorLayer& layer : after)
        visible += layer.isVisible ? 1 : 0;
    visible += after[2].isVisible ? 1 : 0;
    EXPECT_EQ(visible, 6);
    EXPECT_EQ(sharedInPlace(before, after), 5);

    after.edit(2).name = QStringLiteral("Renamed");
    EXPECT_EQ(sharedInPlace(before, after), 4);
    EXPECT_NE(&before[2], &after[2]);
    EXPECT_EQ(before[2].name, QStringLiteral("L2"));
    EXPECT_NE(before, after);

    // A record the list alone holds is written where it is.
    const ImageEditorLayer* renamed = &after[2];
    after.edit(2).isVisible = false;
    after.edit(after.begin() + 2).opacity = 0.5;
    EXPECT_EQ(&after[2], renamed);

    after.edit(2) = before[2];
    EXPECT_EQ(before, after) << "equal fields are equal layers, shared or not";
}

// A writable list shared with an undo snapshot: reads by index, whatever
// the list's constness, copy no record; each writer copies just the one it
// reaches.
TEST(DocumentLayers, IndexedReadsCopyNothingAndEachWriteCopiesOne)
{
    const ImageEditorDocumentLayers snapshot = namedLayers(100);
    ImageEditorDocumentLayers layers = snapshot;
    int visible = 0;
    for (std::size_t i = 0; i < layers.size(); ++i)
        visible += layers[i].isVisible && !layers.at(i).isLocked ? 1 : 0;
    visible += layers.front().isVisible ? 1 : 0;
    visible += layers.back().isVisible ? 1 : 0;
    EXPECT_EQ(visible, 102);
    EXPECT_EQ(sharedInPlace(snapshot, layers), 100);

    struct Case {
        const char* writer;
        std::function<ImageEditorLayer&(ImageEditorDocumentLayers&)> reach;
        std::size_t index;
    };
    const Case cases[] = {
        {"edit(index)", [](auto& l) -> ImageEditorLayer& { return l.edit(std::size_t(40)); }, 40},
        {"edit(iterator)", [](auto& l) -> ImageEditorLayer& { return l.edit(l.begin() + 7); }, 7},
        {"editFront", [](auto& l) -> ImageEditorLayer& { return l.editFront(); }, 0},
        {"editBack", [](auto& l) -> ImageEditorLayer& { return l.editBack(); }, 99},
    };
    for (const Case& c : cases) {
        ImageEditorDocumentLayers written = snapshot;
        c.reach(written).name = QStringLiteral("Written");
        EXPECT_EQ(sharedInPlace(snapshot, written), 99) << c.writer;
        EXPECT_EQ(written[c.index].name, QStringLiteral("Written")) << c.writer;
        EXPECT_EQ(snapshot[c.index].name, QStringLiteral("L%1").arg(c.index)) << c.writer;
    }

    ImageEditorDocumentLayers assigned = snapshot;
    ImageEditorLayer replacement = snapshot[12];
    replacement.name = QStringLiteral("Assigned");
    assigned.assign(12, std::move(replacement));
    EXPECT_EQ(sharedInPlace(snapshot, assigned), 99);
    EXPECT_EQ(assigned[12].name, QStringLiteral("Assigned"));
    EXPECT_EQ(snapshot[12].name, QStringLiteral("L12"));
    EXPECT_EQ(assigned.indexOf(snapshot[12].id), 12u);
}

TEST(DocumentLayers, StructuralEditsMoveRecordsAndCopyNoLayer)
{
    const ImageEditorDocumentLayers before = namedLayers(6);
    const auto at = [&](std::size_t i) { return &before[i]; };
    struct Case {
        const char* edit;
        std::function<void(ImageEditorDocumentLayers&)> apply;
        std::vector<const ImageEditorLayer*> expected;
    };
    const Case cases[] = {
        {"erase", [](auto& l) { l.erase(l.begin() + 1, l.begin() + 3); }, {at(0), at(3), at(4), at(5)}},
        {"eraseIf",
         [](auto& l) { l.eraseIf([](const ImageEditorLayer& x) { return x.name.endsWith('4'); }); },
         {at(0), at(1), at(2), at(3), at(5)}},
        {"reorder",
         [](auto& l) {
             l.reorder({5, 0, 1, 2, 3, 4});
         },
         {at(5), at(0), at(1), at(2), at(3), at(4)}},
        {"insert from a list",
         [&](auto& l) { l.insert(l.begin(), before.begin() + 4, before.end()); },
         {at(4), at(5), at(0), at(1), at(2), at(3), at(4), at(5)}},
        {"record", [&](auto& l) { l.push_back(before.record(0)); }, {at(0), at(1), at(2), at(3), at(4), at(5), at(0)}},
    };
    for (const Case& c : cases) {
        ImageEditorDocumentLayers layers = before;
        c.apply(layers);
        std::vector<const ImageEditorLayer*> got;
        for (const ImageEditorLayer& layer : layers)
            got.push_back(&layer);
        EXPECT_EQ(got, c.expected) << c.edit;
    }
}

// Whatever call writes a list gives it another identity, in a copy or in
// the list copied, and leaves the other's; copies and moves keep it. Lists
// built alike are not one list.
TEST(DocumentLayers, EveryWriteChangesTheIdentityThatCopiesAndMovesKeep)
{
    const ImageEditorDocumentLayers other = namedLayers(2);
    const ImageEditorLayer extra = ImageEditorLayer::make(QStringLiteral("extra"), QSizeF(1, 1));
    struct Write {
        const char* name;
        std::function<void(ImageEditorDocumentLayers&)> apply;
    };
    const Write writes[] = {
        {"edit", [](auto& l) { l.edit(2).name = QStringLiteral("x"); }},
        {"edit by iterator", [](auto& l) { (void)l.edit(l.begin() + 1); }},
        {"editFront", [](auto& l) { (void)l.editFront(); }},
        {"editBack", [](auto& l) { (void)l.editBack(); }},
        {"editAll",
         [](auto& l) {
             for (ImageEditorLayer& layer : l.editAll())
                 layer.opacity = 0.5;
         }},
        {"assign", [&](auto& l) { l.assign(1, extra); }},
        {"replace", [](auto& l) { l.replace(0, l.record(4)); }},
        {"push_back", [&](auto& l) { l.push_back(extra); }},
        {"emplace_back", [](auto& l) { (void)l.emplace_back(); }},
        {"pop_back", [](auto& l) { l.pop_back(); }},
        {"insert", [&](auto& l) { l.insert(l.begin() + 2, extra); }},
        {"insert from a list", [&](auto& l) { l.insert(l.end(), other.begin(), other.end()); }},
        {"erase", [](auto& l) { l.erase(l.begin() + 3); }},
        {"erase a range", [](auto& l) { l.erase(l.begin(), l.begin() + 2); }},
        {"eraseIf", [](auto& l) { (void)l.eraseIf([](const ImageEditorLayer& x) { return x.name.endsWith('1'); }); }},
        {"reorder",
         [](auto& l) {
             l.reorder({4, 3, 2, 1, 0});
         }},
        {"resize", [](auto& l) { l.resize(3); }},
        {"clear", [](auto& l) { l.clear(); }},
        {"assigned another list", [&](auto& l) { l = other; }},
    };
    for (const Write& w : writes) {
        ImageEditorDocumentLayers original = namedLayers(5);
        ImageEditorDocumentLayers copy = original; // named as it is copied
        const std::uint64_t was = original.identity();
        EXPECT_NE(was, 0u);
        EXPECT_EQ(copy.identity(), was) << w.name;
        w.apply(copy);
        EXPECT_NE(copy.identity(), was) << w.name;
        EXPECT_EQ(original.identity(), was) << w.name;

        const ImageEditorDocumentLayers kept = original;
        w.apply(original);
        EXPECT_NE(original.identity(), was) << w.name << " of the list copied";
        EXPECT_EQ(kept.identity(), was) << w.name << " of the list copied";
        const std::uint64_t written = original.identity();
        const ImageEditorDocumentLayers moved = std::move(original);
        EXPECT_EQ(moved.identity(), written) << w.name;
    }
    EXPECT_NE(namedLayers(3).identity(), namedLayers(3).identity());
}

// Each write narrows what the list keeps of the one it was when last named
// to the records on either side of it, which are that list's very records;
// a write after the list is named again starts from that name.
TEST(DocumentLayers, TheLineageKeepsTheRecordsOnEitherSideOfTheWrites)
{
    const ImageEditorDocumentLayers other = namedLayers(2);
    const ImageEditorLayer extra = ImageEditorLayer::make(QStringLiteral("extra"), QSizeF(1, 1));
    struct Write {
        const char* name;
        std::function<void(ImageEditorDocumentLayers&)> apply;
        std::size_t below;
        std::size_t above;
    };
    const Write writes[] = {
        {"edit", [](auto& l) { l.edit(2).name = QStringLiteral("x"); }, 2, 5},
        {"edit by iterator", [](auto& l) { (void)l.edit(l.begin() + 1); }, 1, 6},
        {"editFront", [](auto& l) { (void)l.editFront(); }, 0, 7},
        {"editBack", [](auto& l) { (void)l.editBack(); }, 7, 0},
        {"editAll", [](auto& l) { (void)l.editAll(); }, 0, 0},
        {"assign", [&](auto& l) { l.assign(1, extra); }, 1, 6},
        {"replace", [](auto& l) { l.replace(0, l.record(4)); }, 0, 7},
        {"push_back", [&](auto& l) { l.push_back(extra); }, 8, 0},
        {"pop_back", [](auto& l) { l.pop_back(); }, 7, 0},
        {"insert", [&](auto& l) { l.insert(l.begin() + 2, extra); }, 2, 6},
        {"insert from a list", [&](auto& l) { l.insert(l.end(), other.begin(), other.end()); }, 8, 0},
        {"erase", [](auto& l) { l.erase(l.begin() + 3); }, 3, 4},
        {"erase a range", [](auto& l) { l.erase(l.begin(), l.begin() + 2); }, 0, 6},
        {"eraseIf",
         [](auto& l) { (void)l.eraseIf([](const ImageEditorLayer& x) { return x.name == u"L1" || x.name == u"L4"; }); },
         1, 3},
        {"reorder",
         [](auto& l) {
             l.reorder({0, 1, 5, 3, 4, 2, 6, 7});
         },
         2, 2},
        {"resize", [](auto& l) { l.resize(3); }, 3, 0},
        {"clear", [](auto& l) { l.clear(); }, 0, 0},
        {"two edits",
         [](auto& l) {
             (void)l.edit(2);
             (void)l.edit(5);
         },
         2, 2},
    };
    for (const Write& w : writes) {
        const ImageEditorDocumentLayers original = namedLayers(8);
        ImageEditorDocumentLayers copy = original;
        w.apply(copy);
        const std::optional<ImageEditorDocumentLayers::Lineage> lineage = copy.lineage();
        ASSERT_TRUE(lineage) << w.name;
        EXPECT_EQ(lineage->since, original.identity()) << w.name;
        EXPECT_EQ(lineage->keptBelow, w.below) << w.name;
        EXPECT_EQ(lineage->keptAbove, w.above) << w.name;
        for (std::size_t i = 0; i < lineage->keptBelow; ++i)
            EXPECT_EQ(copy.record(i), original.record(i)) << w.name << " below " << i;
        for (std::size_t k = 0; k < lineage->keptAbove; ++k)
            EXPECT_EQ(copy.record(copy.size() - 1 - k), original.record(original.size() - 1 - k))
                << w.name << " above " << k;
        // A copy or a move keeps the lineage of the records it holds.
        const ImageEditorDocumentLayers copied = copy;
        EXPECT_EQ(copied.lineage()->since, lineage->since) << w.name;
        const ImageEditorDocumentLayers moved = std::move(copy);
        EXPECT_EQ(moved.lineage()->keptAbove, lineage->keptAbove) << w.name;
    }

    // Through an undo's splice and the next edit's copy, the lineage from
    // the list before keeps what each of them kept of it.
    {
        const ImageEditorDocumentLayers live = namedLayers(8);
        const ImageEditorDocumentLayers restored =
            ImageEditorDocumentLayers::spliced(live, 3, {live.record(4), live.record(3)}, 3);
        ImageEditorDocumentLayers edited = restored;
        (void)edited.edit(6);
        const std::optional<ImageEditorDocumentLayers::Lineage> through = edited.lineageSince(live.identity());
        ASSERT_TRUE(through);
        EXPECT_EQ(through->keptBelow, 3u);
        EXPECT_EQ(through->keptAbove, 1u);
        EXPECT_EQ(edited.lineageSince(restored.identity())->keptBelow, 6u);
        EXPECT_FALSE(edited.lineageSince(namedLayers(2).identity()));
    }

    // A burst of a dozen edits and undos, each list named before the next
    // writes it, still leads back to the list the burst began from, with
    // only the span any of them wrote given up.
    {
        const ImageEditorDocumentLayers first = namedLayers(40);
        ImageEditorDocumentLayers list = first;
        for (std::size_t step = 0; step < 12; ++step) {
            if (step % 2 == 0) {
                (void)list.edit(10 + step);
            } else {
                list = ImageEditorDocumentLayers::spliced(list, 10, {list.record(11), list.record(10)}, 28);
            }
            (void)list.identity();
        }
        const std::optional<ImageEditorDocumentLayers::Lineage> back = list.lineageSince(first.identity());
        ASSERT_TRUE(back);
        EXPECT_EQ(back->keptBelow, 10u);
        EXPECT_EQ(back->keptAbove, 40u - 21u);
        for (std::size_t i = 0; i < back->keptBelow; ++i)
            EXPECT_EQ(list.record(i), first.record(i)) << i;
        for (std::size_t k = 0; k < back->keptAbove; ++k)
            EXPECT_EQ(list.record(39 - k), first.record(39 - k)) << k;
    }

    ImageEditorDocumentLayers layers = namedLayers(8);
    EXPECT_FALSE(layers.lineage()) << "never named";
    (void)layers.edit(2);
    EXPECT_FALSE(layers.lineage()) << "written before it was named";
    const std::uint64_t named = layers.identity();
    (void)layers.edit(6);
    EXPECT_EQ(layers.lineage()->since, named);
    EXPECT_EQ(layers.lineage()->keptBelow, 6u);
    EXPECT_EQ(layers.lineage()->keptAbove, 1u);

    const ImageEditorDocumentLayers spliced =
        ImageEditorDocumentLayers::spliced(layers, 2, {std::make_shared<ImageEditorDocumentLayers::Node>(extra)}, 3);
    ASSERT_EQ(spliced.size(), 6u);
    EXPECT_EQ(spliced.record(1), layers.record(1));
    EXPECT_EQ(spliced[2].name, extra.name);
    EXPECT_EQ(spliced.record(3), layers.record(5));
    EXPECT_EQ(spliced.lineage()->since, layers.identity());
    EXPECT_EQ(spliced.lineage()->keptBelow, 2u);
    EXPECT_EQ(spliced.lineage()->keptAbove, 3u);
}

// The answer of a plain walk, to hold the look-up against.
std::optional<std::size_t> firstWithID(const ImageEditorDocumentLayers& layers, const QUuid& id)
{
    for (std::size_t i = 0; i < layers.size(); ++i) {
        if (layers[i].id == id)
            return i;
    }
    return std::nullopt;
}

std::vector<std::size_t> allWithIDs(const ImageEditorDocumentLayers& layers, const std::set<QUuid>& ids)
{
    std::vector<std::size_t> indices;
    for (std::size_t i = 0; i < layers.size(); ++i) {
        if (ids.contains(layers[i].id))
            indices.push_back(i);
    }
    return indices;
}

std::vector<std::size_t> allInGroup(const ImageEditorDocumentLayers& layers, const QUuid& groupID)
{
    std::vector<std::size_t> indices;
    for (std::size_t i = 0; i < layers.size(); ++i) {
        if (layers[i].groupID == groupID)
            indices.push_back(i);
    }
    return indices;
}

// Asked often enough that the look-ups answer from the id table, before and
// after each kind of write, and on copies and moves. Enough layers that a
// few ids are looked up one by one. The members of a group are asked of the
// same table.
TEST(DocumentLayers, IDLookUpsAnswerAsAWalkAfterEveryWrite)
{
    ImageEditorDocumentLayers before = namedLayers(40);
    before.edit(30).id = before[1].id; // a crafted file's duplicate: the lower one is first
    // Members of two groups, one of them apart from the others as a crafted
    // file may hold them.
    for (const std::size_t member : {3, 8, 9, 25})
        before.edit(member).groupID = before[10].id;
    for (const std::size_t member : {11, 12})
        before.edit(member).groupID = before[13].id;
    const QUuid stranger = QUuid::createUuid();
    // More ids than are compared one by one: every other layer's, and one of none.
    std::set<QUuid> many{stranger};
    for (std::size_t i = 0; i < before.size(); i += 2)
        many.insert(before[i].id);
    std::set<QUuid> manyListed = many;
    manyListed.erase(stranger);
    const auto expectAnswersAsAWalk = [&](const ImageEditorDocumentLayers& layers, const char* edit) {
        for (int round = 0; round < 4; ++round) {
            for (const ImageEditorDocumentLayers* list :
                 std::initializer_list<const ImageEditorDocumentLayers*>{&before, &layers}) {
                for (const ImageEditorLayer& layer : *list) {
                    EXPECT_EQ(layers.indexOf(layer.id), firstWithID(layers, layer.id)) << edit;
                    EXPECT_EQ(layers.indicesInGroup(layer.id), allInGroup(layers, layer.id)) << edit;
                }
            }
            EXPECT_EQ(layers.indexOf(stranger), std::nullopt) << edit;
            for (const std::set<QUuid>& ids : {std::set<QUuid>{}, std::set<QUuid>{before[1].id, stranger},
                                               std::set<QUuid>{before[39].id, before[0].id}, many, manyListed}) {
                EXPECT_EQ(layers.indicesOf(ids), allWithIDs(layers, ids)) << edit;
                const bool everyListed =
                    std::ranges::all_of(ids, [&](const QUuid& id) { return firstWithID(layers, id).has_value(); });
                EXPECT_EQ(layers.namesEvery(ids), everyListed) << edit << " of " << ids.size() << " ids";
            }
        }
    };
    expectAnswersAsAWalk(before, "none");
    EXPECT_EQ(before.indexOf(before[30].id), 1u);
    EXPECT_EQ(before.indicesOf({before[1].id}), (std::vector<std::size_t>{1, 30}));

    std::vector<std::size_t> reversed(before.size());
    for (std::size_t i = 0; i < reversed.size(); ++i)
        reversed[i] = reversed.size() - 1 - i;
    struct Case {
        const char* edit;
        std::function<void(ImageEditorDocumentLayers&)> apply;
    };
    const Case cases[] = {
        {"erase", [](auto& l) { l.erase(l.begin() + 1); }},
        {"eraseIf", [](auto& l) { l.eraseIf([](const ImageEditorLayer& x) { return x.name == "L0"; }); }},
        {"reorder", [&](auto& l) { l.reorder(reversed); }},
        {"insert", [](auto& l) { l.insert(l.begin(), ImageEditorLayer::make(QStringLiteral("New"), QSizeF(1, 1))); }},
        {"push_back", [](auto& l) { l.push_back(ImageEditorLayer::make(QStringLiteral("Top"), QSizeF(1, 1))); }},
        {"pop_back", [](auto& l) { l.pop_back(); }},
        {"replace", [&](auto& l) { l.replace(0, before.record(3)); }},
        {"erase, then insert further up",
         [](auto& l) {
             l.erase(l.begin() + 3);
             l.insert(l.begin() + 30, ImageEditorLayer::make(QStringLiteral("New"), QSizeF(1, 1)));
         }},
        {"a span erased, then the one below it",
         [](auto& l) {
             l.erase(l.begin() + 10, l.begin() + 15);
             l.erase(l.begin() + 9);
         }},
        {"neighbours swapped at both ends",
         [](auto& l) {
             std::vector<std::size_t> order(l.size());
             std::iota(order.begin(), order.end(), std::size_t(0));
             std::swap(order[1], order[2]);
             l.reorder(order);
             std::swap(order[1], order[2]);
             std::swap(order[37], order[38]);
             l.reorder(order);
         }},
        {"an id written, then a layer put in below it",
         [](auto& l) {
             l.edit(20).id = l[0].id;
             l.insert(l.begin() + 5, ImageEditorLayer::make(QStringLiteral("New"), QSizeF(1, 1)));
         }},
        {"a layer put in, then its id written",
         [](auto& l) {
             l.insert(l.begin() + 10, ImageEditorLayer::make(QStringLiteral("New"), QSizeF(1, 1)));
             l.edit(10).id = l[1].id;
         }},
        {"the layer with the lower duplicate taken out and put back on top",
         [](auto& l) {
             const ImageEditorDocumentLayers::Record record = l.record(1);
             l.erase(l.begin() + 1);
             l.push_back(record);
         }},
        {"resize", [](auto& l) { l.resize(3); }},
        {"clear", [](auto& l) { l.clear(); }},
        {"id written", [](auto& l) { l.edit(5).id = l[0].id; }},
        {"name written", [](auto& l) { l.edit(7).name = QStringLiteral("Renamed"); }},
        {"groups written",
         [](auto& l) {
             l.edit(7).groupID = l[13].id;
             l.edit(8).groupID.reset();
         }},
        {"a member put in, then one taken out of its group",
         [](auto& l) {
             ImageEditorLayer member = ImageEditorLayer::make(QStringLiteral("Member"), QSizeF(1, 1));
             member.groupID = l[13].id;
             l.insert(l.begin() + 12, std::move(member));
             l.edit(4).groupID = l[14].id;
         }},
        {"ids written past those noted",
         [](auto& l) {
             for (std::size_t i = 0; i < 20; ++i)
                 l.edit(i * 2 % l.size()).id = i % 3 == 0 ? l[39].id : QUuid::createUuid();
         }},
        {"id written at both ends",
         [](auto& l) {
             l.editBack().id = l[1].id;
             l.editFront().id = QUuid::createUuid();
         }},
        {"id written in editAll",
         [](auto& l) {
             for (ImageEditorLayer& layer : l.editAll())
                 layer.id = QUuid::createUuid();
         }},
        {"a plan adopted",
         [](auto& l) {
             ImageEditorDocumentLayers planned = l;
             planned.erase(planned.begin() + 3);
             planned.insert(planned.begin() + 10, ImageEditorLayer::make(QStringLiteral("New"), QSizeF(1, 1)));
             planned.edit(20).id = l[1].id;
             l.adopt(std::move(planned));
         }},
        {"a plan reversing the list adopted",
         [&](auto& l) {
             ImageEditorDocumentLayers planned = l;
             planned.reorder(reversed);
             l.adopt(std::move(planned));
         }},
        {"spliced from after an id was written",
         [](auto& l) {
             l.edit(2).id = QUuid::createUuid();
             l = ImageEditorDocumentLayers::spliced(
                 l, 4,
                 {l.record(30), std::make_shared<ImageEditorDocumentLayers::Node>(
                                    ImageEditorLayer::make(QStringLiteral("New"), QSizeF(1, 1)))},
                 30);
         }},
        {"spliced with every record between",
         [](auto& l) {
             std::vector<ImageEditorDocumentLayers::Record> between;
             for (std::size_t i = l.size(); i-- > 0;)
                 between.push_back(l.record(i));
             l = ImageEditorDocumentLayers::spliced(l, 0, std::move(between), 0);
         }},
        {"assigned", [](auto& l) { l = namedLayers(2); }},
        {"assigned a searched list",
         [](auto& l) {
             ImageEditorDocumentLayers other = namedLayers(36);
             for (int i = 0; i < 12; ++i)
                 (void)other.indexOf(other[2].id);
             l = other;
             other.edit(4).id = QUuid::createUuid();
         }},
        {"moved into",
         [](auto& l) {
             ImageEditorDocumentLayers other = namedLayers(36);
             for (int i = 0; i < 12; ++i)
                 (void)other.indexOf(other[2].id);
             l = std::move(other);
         }},
    };
    for (const Case& c : cases) {
        ImageEditorDocumentLayers layers = before;
        expectAnswersAsAWalk(layers, c.edit);
        c.apply(layers);
        expectAnswersAsAWalk(layers, c.edit);
        expectAnswersAsAWalk(before, c.edit);
        ImageEditorDocumentLayers moved = std::move(layers);
        expectAnswersAsAWalk(moved, c.edit);
    }

    // A layer written through a reference held from before the table was
    // made, and one from after: their old ids no longer find them, their
    // new ones do.
    ImageEditorDocumentLayers layers = before;
    ImageEditorLayer& held = layers.edit(2);
    expectAnswersAsAWalk(layers, "held");
    ImageEditorLayer& heldAfter = layers.edit(20);
    const QUuid old = held.id;
    held.id = QUuid::createUuid();
    heldAfter.id = before[0].id;
    EXPECT_EQ(layers.indexOf(old), std::nullopt);
    EXPECT_EQ(layers.indexOf(held.id), 2u);
    EXPECT_EQ(layers.indicesOf({old, before[0].id, held.id}), (std::vector<std::size_t>{0, 2, 20}));
    expectAnswersAsAWalk(layers, "held");
}

// A group of thousands of members among a few other groups: making the id
// table and asking it for each group's members and a few ids reads entries
// in proportion to the layers and the members found, not to the square of
// one group's size.
// Whether every id names a layer, asked of a list searched too little to
// have its table (each list fresh) and of one that has it.
TEST(DocumentLayers, NamesEveryAnswersWithOrWithoutTheTable)
{
    const ImageEditorDocumentLayers made = namedLayers(40);
    const QUuid stranger = QUuid::createUuid();
    std::set<QUuid> all;
    for (const ImageEditorLayer& layer : made)
        all.insert(layer.id);
    std::set<QUuid> allButOne = all;
    allButOne.erase(made[7].id);
    std::set<QUuid> withStranger = allButOne;
    withStranger.insert(stranger);
    const struct {
        const char* name;
        std::set<QUuid> ids;
        bool named;
    } cases[] = {
        {"none", {}, true},
        {"every layer's", all, true},
        {"all but one", allButOne, true},
        {"one of none among many", withStranger, false},
        {"one of none alone", {stranger}, false},
        {"more ids than layers",
         [&] {
             std::set<QUuid> more = all;
             more.insert(stranger);
             return more;
         }(),
         false},
    };
    for (const auto& c : cases) {
        const ImageEditorDocumentLayers fresh = made.toVector();
        EXPECT_EQ(fresh.namesEvery(c.ids), c.named) << c.name << ", walked";
        for (int i = 0; i < 3; ++i)
            (void)fresh.indexOf(stranger);
        EXPECT_EQ(fresh.namesEvery(c.ids), c.named) << c.name << ", from the table";
    }
}

TEST(DocumentLayers, ALargeGroupsMembersCostTheirCountInTheIDTable)
{
    constexpr std::size_t count = 4000;
    ImageEditorDocumentLayers layers = namedLayers(int(count));
    const std::vector<QUuid> groups{layers[count - 1].id, layers[count - 2].id, layers[count - 3].id};
    for (std::size_t i = 0; i + 3 < count; ++i)
        layers.edit(i).groupID = groups[i < 10 ? 1 : i < 20 ? 2 : 0];
    const std::int64_t read = ImageEditorDocumentLayers::idTableEntriesRead();
    std::size_t members = 0;
    for (int round = 0; round < 3; ++round) {
        for (const QUuid& group : groups) {
            const std::vector<std::size_t> found = layers.indicesInGroup(group);
            EXPECT_EQ(found, allInGroup(layers, group));
            members += found.size();
        }
        for (const std::size_t i : {std::size_t(0), count / 2, count - 1})
            EXPECT_EQ(layers.indexOf(layers[i].id), i);
    }
    ASSERT_GE(ImageEditorDocumentLayers::idTablesMade(), 1);
    EXPECT_LE(ImageEditorDocumentLayers::idTableEntriesRead() - read, std::int64_t(8 * count + 2 * members));
}

// A move, an insert or a delete of a few layers of a long list searched
// often keeps its id table, the layers past them answered for where they
// moved: the list and a copy of it, written near the same place as an edit
// and its undo are, make none again, nor does a plan adopted or a list
// spliced from it that differs in a few records. Writes far apart make it
// again.
TEST(DocumentLayers, AFewLayersMovedPutInOrTakenOutKeepTheIDTable)
{
    ImageEditorDocumentLayers layers = namedLayers(1000);
    for (int i = 0; i < 3; ++i)
        (void)layers.indexOf(layers[500].id);
    const std::int64_t tables = ImageEditorDocumentLayers::idTablesMade();
    std::vector<std::size_t> order(layers.size());
    std::iota(order.begin(), order.end(), std::size_t(0));
    std::swap(order[500], order[501]);
    layers.reorder(order);
    layers.erase(layers.begin() + 505);
    layers.insert(layers.begin() + 498, ImageEditorLayer::make(QStringLiteral("New"), QSizeF(1, 1)));
    ImageEditorDocumentLayers copy = layers;
    copy.erase(copy.begin() + 502, copy.begin() + 504);
    const auto expectFoundWhereTheyAre = [](const ImageEditorDocumentLayers& list) {
        for (std::size_t i = 0; i < list.size(); ++i)
            ASSERT_EQ(list.indexOf(list[i].id), i);
    };
    // A plan's list (a group made of two layers) adopted, and an undo's
    // list spliced from the live one around the records it gives back.
    ImageEditorDocumentLayers planned = layers;
    planned.insert(planned.begin() + 520, ImageEditorLayer::make(QStringLiteral("Group"), QSizeF(1, 1)));
    planned.edit(518).name = QStringLiteral("Grouped");
    planned.edit(519).name = QStringLiteral("Grouped");
    ImageEditorDocumentLayers adopting = layers;
    adopting.adopt(std::move(planned));
    const ImageEditorDocumentLayers restored =
        ImageEditorDocumentLayers::spliced(adopting, 518, {layers.record(518), layers.record(519)}, 480);
    expectFoundWhereTheyAre(layers);
    expectFoundWhereTheyAre(copy);
    expectFoundWhereTheyAre(adopting);
    expectFoundWhereTheyAre(restored);
    EXPECT_EQ(restored, layers);
    EXPECT_EQ(ImageEditorDocumentLayers::idTablesMade() - tables, 0);
    copy.insert(copy.begin() + 10, ImageEditorLayer::make(QStringLiteral("Far"), QSizeF(1, 1)));
    expectFoundWhereTheyAre(copy);
    EXPECT_EQ(ImageEditorDocumentLayers::idTablesMade() - tables, 1);
}

TEST(DocumentLayers, AFrozenRecordIsNeverWrittenInPlace)
{
    ImageEditorDocumentLayers layers = namedLayers(2);
    const ImageEditorLayer* first = &layers[0];
    layers.record(0)->freeze();
    layers.edit(0).name = QStringLiteral("Changed");
    EXPECT_NE(&layers[0], first);
    EXPECT_EQ(&layers.edit(1), &layers[1]);

    // Every layer for writing: each shared one copied first, the others not.
    ImageEditorDocumentLayers copy = layers;
    const ImageEditorLayer* second = &layers[1];
    for (ImageEditorLayer& layer : copy.editAll())
        layer.isVisible = false;
    EXPECT_EQ(&layers[1], second);
    EXPECT_TRUE(layers[1].isVisible);
    EXPECT_FALSE(copy[1].isVisible);
}

// A worker reads its copy while the owner writes its own: the shared
// records are never written (run under the thread sanitizer to see it).
TEST(DocumentLayers, AWorkersCopyNeverSeesTheOwnersWrites)
{
    ImageEditorDocumentLayers owner = namedLayers(64);
    const ImageEditorDocumentLayers worker = owner;
    int hidden = 0;
    std::thread reader([&] {
        for (int round = 0; round < 50; ++round) {
            for (const ImageEditorLayer& layer : worker)
                hidden += layer.isVisible ? 0 : 1;
        }
    });
    for (std::size_t i = 0; i < owner.size(); ++i)
        owner.edit(i).isVisible = false;
    reader.join();
    EXPECT_EQ(hidden, 0);
    EXPECT_EQ(sharedInPlace(worker, owner), 0);
}

} // namespace
} // namespace nilt
