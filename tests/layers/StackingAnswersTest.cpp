// The stacking-order answers the Layer menu and the layers panel reuse
// between openings, and the plan that moves layers without their contents.
#include "document/ImageEditorDocument.h"
#include "document/ImageEditorLayer.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/layers/ImageEditorLayerPanelRows.h"
#include "layers/ImageEditorLayerAvailability.h"
#include "layers/ImageEditorLayerHierarchyCommands.h"
#include "layers/ImageEditorLayerStackingOrder.h"
#include "support/ViewModelTestSupport.h"

#include <QColor>
#include <QImage>

#include <functional>
#include <random>
#include <set>
#include <string>
#include <tuple>

#include <gtest/gtest.h>

namespace nilt {
namespace {

using Direction = ImageEditorVisibleLayerMove::Direction;
using Extent = ImageEditorLayerStackExtent;

// Bottom to top: B, then group G holding G1, then A on top.
struct Stack {
    std::shared_ptr<ImageEditorViewModel> viewModel = test::makeViewModel();
    ImageEditorViewModel& vm = *viewModel;
    QUuid a, b, g, g1;

    Stack()
    {
        ImageEditorDocument document = vm.document.get();
        ImageEditorLayer bottom = ImageEditorLayer::make(QStringLiteral("B"), QSizeF(4, 4));
        ImageEditorLayer group = ImageEditorLayer::group(QStringLiteral("G"), QSizeF(4, 4));
        ImageEditorLayer member = ImageEditorLayer::make(QStringLiteral("G1"), QSizeF(4, 4));
        member.groupID = group.id;
        ImageEditorLayer top = ImageEditorLayer::make(QStringLiteral("A"), QSizeF(4, 4));
        QImage pixels(4, 4, QImage::Format_RGBA8888_Premultiplied);
        pixels.fill(QColor(10, 20, 30, 255));
        top.image = PlatformImage(QSizeF(4, 4), pixels);
        top.opacity = 0.25;
        a = top.id, b = bottom.id, g = group.id, g1 = member.id;
        document.layers = {bottom, member, group, top};
        vm.document = std::move(document);
    }
    void select(const QUuid& id)
    {
        vm.document.modify([&](ImageEditorDocument& document) {
            document.selectedLayerIDs = {id};
            document.selectedLayerID = id;
        });
    }
    bool can(Direction direction) const
    {
        return canApplyStackingOrder(vm, layersPanelRowLayerIDs(vm), direction, Extent::oneStep);
    }
    std::vector<QUuid> order() const
    {
        std::vector<QUuid> ids;
        for (const ImageEditorLayer& layer : vm.document.get().layers)
            ids.push_back(layer.id);
        return ids;
    }
};

TEST(StackingAnswers, FollowEveryWriteOfTheDocumentAndTheRows)
{
    Stack s;
    s.select(s.a);
    EXPECT_FALSE(s.can(Direction::up)); // asked twice: the second answer is the kept one
    EXPECT_FALSE(s.can(Direction::up));
    EXPECT_TRUE(s.can(Direction::down));

    // A write of the selection alone (in place, same layer buffer).
    s.select(s.b);
    EXPECT_TRUE(s.can(Direction::up));
    EXPECT_FALSE(s.can(Direction::down));

    // A move: the answers of the new order.
    moveSelectedLayersToTop(s.vm, layersPanelRowLayerIDs(s.vm));
    EXPECT_EQ(s.order().back(), s.b);
    EXPECT_FALSE(s.can(Direction::up));
    EXPECT_TRUE(s.can(Direction::down));

    // Same document, other rows: only B listed, nothing to pass.
    EXPECT_FALSE(canApplyStackingOrder(s.vm, {s.b}, Direction::down, Extent::oneStep));
    EXPECT_TRUE(canApplyStackingOrder(s.vm, layersPanelRowLayerIDs(s.vm), Direction::down, Extent::oneStep));
}

TEST(StackingAnswers, TheFourQuestionsShareOneWalkOfTheStackPerDocumentState)
{
    Stack s;
    s.select(s.g1);
    const auto askAll = [&](const std::vector<QUuid>& rows) {
        std::vector<bool> answers;
        for (const Direction direction : {Direction::up, Direction::down}) {
            for (const Extent extent : {Extent::oneStep, Extent::allTheWay})
                answers.push_back(canApplyStackingOrder(s.vm, rows, direction, extent));
        }
        return answers;
    };
    const std::vector<QUuid> rows = layersPanelRowLayerIDs(s.vm);
    std::int64_t before = stackingPlanBases();
    // G1 leaves its group upward (above G) and downward (below it).
    EXPECT_EQ(askAll(rows), (std::vector<bool>{true, true, true, true}));
    EXPECT_EQ(stackingPlanBases() - before, 1);

    // Rows a filter narrowed to G1 and B: the same questions, one more
    // walk, which takes the displayed rows rather than listing the stack.
    before = stackingPlanBases();
    const std::int64_t listings = stackingBasisListings();
    EXPECT_EQ(askAll({s.g1, s.b}), (std::vector<bool>{false, false, true, true}));
    EXPECT_EQ(stackingPlanBases() - before, 1);
    EXPECT_EQ(stackingBasisListings() - listings, 0);

    // All the rows again, and another selection.
    s.select(s.b);
    before = stackingPlanBases();
    EXPECT_EQ(askAll(rows), (std::vector<bool>{true, true, false, false}));
    EXPECT_EQ(stackingPlanBases() - before, 1);
}

// Edits that leave every layer's place, group, disclosure and lock as they
// were keep the walk and the answers; one that changes any of them, on any
// layer, gets answers of its own.
TEST(StackingAnswers, EditsThatLeaveTheStacksShapeKeepTheWalkAndTheAnswers)
{
    Stack s;
    s.select(s.g1);
    ASSERT_TRUE(s.can(Direction::up));
    ASSERT_TRUE(s.can(Direction::down));
    const auto writeLayer = [&](const QUuid& id, const std::function<void(ImageEditorLayer&)>& write) {
        ImageEditorDocument document = s.vm.document.get();
        write(document.layers.edit(*document.layers.indexOf(id)));
        s.vm.document = std::move(document);
    };
    struct Case {
        const char* what;
        QUuid layer;
        std::function<void(ImageEditorLayer&)> write;
        bool reshapes;
        bool canUp, canDown;
    };
    const Case cases[] = {
        {"moved by a pixel", s.a, [](ImageEditorLayer& l) { l.frame.translate(1, 0); }, false, true, true},
        {"renamed", s.g1, [](ImageEditorLayer& l) { l.name = QStringLiteral("Renamed"); }, false, true, true},
        {"made half opaque", s.b, [](ImageEditorLayer& l) { l.opacity = 0.5; }, false, true, true},
        // Locked, the selected layer stays put.
        {"locked", s.g1, [](ImageEditorLayer& l) { l.isLocked = true; }, true, false, false},
        {"unlocked", s.g1, [](ImageEditorLayer& l) { l.isLocked = false; }, true, true, true},
        // Out of its group, G1 sits between B and G: it can go down below B.
        {"taken out of its group", s.g1, [](ImageEditorLayer& l) { l.groupID.reset(); }, true, true, true},
    };
    for (const Case& c : cases) {
        writeLayer(c.layer, c.write);
        const std::int64_t bases = stackingPlanBases();
        const std::int64_t plans = stackingPlans();
        EXPECT_EQ(s.can(Direction::up), c.canUp) << c.what;
        EXPECT_EQ(s.can(Direction::down), c.canDown) << c.what;
        EXPECT_EQ(stackingPlanBases() - bases, c.reshapes ? 1 : 0) << c.what;
        EXPECT_EQ(stackingPlans() - plans, c.reshapes ? 2 : 0) << c.what;
    }
    // Another selection over the same stack: its own plans from the kept walk.
    s.select(s.a);
    const std::int64_t bases = stackingPlanBases();
    const std::int64_t plans = stackingPlans();
    EXPECT_FALSE(s.can(Direction::up));
    EXPECT_TRUE(s.can(Direction::down));
    EXPECT_EQ(stackingPlanBases() - bases, 0);
    EXPECT_EQ(stackingPlans() - plans, 2);
}

// The one-step answers say whether the move would change the stack without
// making the moved stack: over every selection of a tree with a locked
// layer, a closed group and a group inside a group, under every row list,
// each answer is whether the move then changes the layers' order, groups
// or disclosure.
TEST(StackingAnswers, OneStepAnswersAreWhatTheMoveDoesAndMakeNoStack)
{
    // Bottom to top: B, L (locked), locked K holding K1, closed C holding
    // C1, open G holding G1 and open H holding H1, then A.
    const auto viewModel = test::makeViewModel();
    ImageEditorViewModel& vm = *viewModel;
    ImageEditorDocument document = vm.document.get();
    const auto layer = [](const char* name) { return ImageEditorLayer::make(QString::fromLatin1(name), QSizeF(2, 2)); };
    const auto group = [](const char* name) {
        return ImageEditorLayer::group(QString::fromLatin1(name), QSizeF(2, 2));
    };
    ImageEditorLayer b = layer("B"), l = layer("L"), k = group("K"), k1 = layer("K1"), c = group("C"), c1 = layer("C1"),
                     g = group("G"), g1 = layer("G1"), h = group("H"), h1 = layer("H1"), a = layer("A");
    l.isLocked = true;
    k.isLocked = true;
    k1.groupID = k.id;
    c.isGroupExpanded = false;
    c1.groupID = c.id;
    g1.groupID = g.id;
    h.groupID = g.id;
    h1.groupID = h.id;
    document.layers = {b, l, k1, k, c1, c, g1, h1, h, g, a};
    vm.document = std::move(document);
    const ImageEditorDocument start = vm.document.get();
    const auto shapeOf = [](const ImageEditorDocument& d) {
        std::vector<std::tuple<QUuid, std::optional<QUuid>, bool>> shape;
        for (const ImageEditorLayer& each : d.layers)
            shape.emplace_back(each.id, each.groupID, each.isGroupExpanded);
        return shape;
    };
    const std::vector<std::set<QUuid>> selections = {
        {b.id},         {l.id},       {k.id},       {k1.id},       {c.id},       {c1.id},
        {g1.id},        {h.id},       {h1.id},      {g.id},        {a.id},       {b.id, a.id},
        {g1.id, h1.id}, {c.id, g.id}, {l.id, b.id}, {g.id, g1.id}, {h.id, a.id}, {b.id, g1.id, a.id},
        {c1.id, b.id},  {k1.id, c.id}};
    // Filtered rows: some of the listed layers, groups left out.
    const std::vector<std::vector<QUuid>> narrowings = {{a.id, g1.id, b.id}, {a.id, h1.id, g1.id, l.id, b.id}};
    for (const std::set<QUuid>& selection : selections) {
        for (const int narrowed : {-1, 0, 1}) {
            for (const Direction direction : {Direction::up, Direction::down}) {
                vm.document = start;
                vm.document.modify([&](ImageEditorDocument& d) {
                    d.selectedLayerIDs = selection;
                    d.selectedLayerID = *selection.begin();
                });
                const std::vector<QUuid> rows =
                    narrowed < 0 ? layersPanelRowLayerIDs(vm) : narrowings[std::size_t(narrowed)];
                const std::int64_t made = ImageEditorVisibleLayerMove::arrangementsMade();
                const bool can = canApplyStackingOrder(vm, rows, direction, Extent::oneStep);
                // A selection of two rows apart is two drops, the second
                // made over the first.
                if (selection.size() == 1) {
                    EXPECT_EQ(ImageEditorVisibleLayerMove::arrangementsMade(), made);
                }
                moveSelectedLayers(vm, rows, direction);
                EXPECT_EQ(can, shapeOf(vm.document.get()) != shapeOf(start))
                    << selection.size() << " selected, first " << vm.document.get().selectedLayer()->name.toStdString()
                    << (narrowed >= 0 ? ", filtered rows " + std::to_string(narrowed) : "")
                    << (direction == Direction::up ? ", up" : ", down");
            }
        }
    }
}

// Between edits of a long stack the buttons ask again after each change of
// the selection: the answer reads the selected layers, what they hold and
// their neighbours, as many at 200 layers as at 2,000.
TEST(StackingAnswers, OneStepAnswersReadAsManyRowsInALongStackAsInAShortOne)
{
    struct Long {
        std::shared_ptr<ImageEditorViewModel> viewModel = test::makeViewModel();
        QUuid middle, above, group, member;
        explicit Long(int count)
        {
            ImageEditorDocument document = viewModel->document.get();
            for (int i = 0; i < count; ++i) {
                document.layers.push_back(ImageEditorLayer::make(QStringLiteral("L%1").arg(i), QSizeF(2, 2)));
                if (i == count / 2) {
                    ImageEditorLayer g = ImageEditorLayer::group(QStringLiteral("G"), QSizeF(2, 2));
                    for (const char* name : {"G1", "G2"}) {
                        ImageEditorLayer m = ImageEditorLayer::make(QString::fromLatin1(name), QSizeF(2, 2));
                        m.groupID = g.id;
                        document.layers.push_back(m);
                    }
                    member = document.layers.back().id;
                    group = g.id;
                    document.layers.push_back(std::move(g));
                }
            }
            middle = document.layers[std::size_t(count / 4)].id;
            above = document.layers[std::size_t(count / 4 + 1)].id;
            viewModel->document = std::move(document);
        }
        // Rows and entries read by the up and down answers of `selection`.
        std::int64_t readsOf(const std::set<QUuid>& selection)
        {
            ImageEditorViewModel& vm = *viewModel;
            vm.document.modify([&](ImageEditorDocument& d) {
                d.selectedLayerIDs = selection;
                d.selectedLayerID = *selection.begin();
            });
            const std::vector<QUuid> rows = layersPanelRowLayerIDs(vm);
            const std::int64_t before = ImageEditorVisibleLayerMove::stepEntriesRead();
            for (const Direction direction : {Direction::up, Direction::down})
                EXPECT_TRUE(canApplyStackingOrder(vm, rows, direction, Extent::oneStep));
            return ImageEditorVisibleLayerMove::stepEntriesRead() - before;
        }
    };
    Long shorter(200), longer(2000);
    // The first answers make the basis the later ones share.
    (void)shorter.readsOf({shorter.middle});
    (void)longer.readsOf({longer.middle});
    const std::int64_t bases = stackingPlanBases();
    EXPECT_EQ(longer.readsOf({longer.above}), shorter.readsOf({shorter.above}));
    EXPECT_EQ(longer.readsOf({longer.group}), shorter.readsOf({shorter.group}));
    EXPECT_EQ(longer.readsOf({longer.member}), shorter.readsOf({shorter.member}));
    EXPECT_EQ(longer.readsOf({longer.middle, longer.above}), shorter.readsOf({shorter.middle, shorter.above}));
    EXPECT_EQ(stackingPlanBases(), bases);

    // Steps of layers outside any group read no group's members; the first
    // step of a group makes the basis's table of them, once.
    Long fresh(2000);
    const std::int64_t members = ImageEditorLayerStackIndex::entriesReadForMembers();
    (void)fresh.readsOf({fresh.middle});
    (void)fresh.readsOf({fresh.above, fresh.middle});
    EXPECT_EQ(ImageEditorLayerStackIndex::entriesReadForMembers() - members, 0);
    (void)fresh.readsOf({fresh.group});
    (void)fresh.readsOf({fresh.member});
    EXPECT_EQ(ImageEditorLayerStackIndex::entriesReadForMembers() - members,
              std::int64_t(fresh.viewModel->document.get().layers.size()));

    // Half the stack selected by a shift-click, and a few more by
    // command-clicks: the answers read the stack a few times over, not once
    // per layer selected, so ten times the layers cost about ten times the
    // reads.
    const auto half = [](Long& stack) {
        const ImageEditorDocumentLayers& layers = stack.viewModel->document.get().layers;
        std::set<QUuid> selection;
        for (std::size_t i = 10; i < layers.size() / 2; ++i)
            selection.insert(layers[i].id);
        for (const std::size_t i : {layers.size() / 2 + 10, layers.size() / 2 + 20, layers.size() - 5})
            selection.insert(layers[i].id);
        return stack.readsOf(selection);
    };
    EXPECT_LT(half(fresh), 12 * half(shorter));
}

// A shift-click selecting half the stack, command-clicks adding layers
// apart from it, every other layer of a stretch: the up and down answers
// after each change of the selection read the layers at the edge they step
// past and their neighbours, as many at 3,000 layers as at 300.
TEST(StackingAnswers, OneStepAnswersReadAsManyEntriesWhateverTheSelectionsSize)
{
    const auto readsOf = [](int count) {
        const auto viewModel = test::makeViewModel();
        ImageEditorViewModel& vm = *viewModel;
        ImageEditorDocument document = vm.document.get();
        for (int i = 0; i < count; ++i)
            document.layers.push_back(ImageEditorLayer::make(QStringLiteral("L%1").arg(i), QSizeF(2, 2)));
        vm.document = std::move(document);
        const std::size_t n = std::size_t(count);
        const auto indices = [&](std::size_t first, std::size_t end, std::size_t step) {
            std::vector<std::size_t> result;
            for (std::size_t i = first; i < end; i += step)
                result.push_back(i);
            return result;
        };
        std::vector<std::size_t> apart = indices(n / 4, n / 2, 1);
        for (const std::size_t i : {n / 2 + 10, n / 2 + 20, n / 2 + 30})
            apart.push_back(i);
        std::vector<std::int64_t> reads;
        for (const std::vector<std::size_t>& picked : {indices(2, n / 2, 1), apart, indices(n / 4, n / 2, 2)}) {
            vm.document.modify([&](ImageEditorDocument& d) {
                d.selectedLayerIDs.clear();
                for (const std::size_t i : picked)
                    d.selectedLayerIDs.insert(d.layers[i].id);
                d.selectedLayerID = d.layers[picked.front()].id;
            });
            const std::shared_ptr<const std::vector<QUuid>> rows = sharedDisplayedLayerIDs(vm);
            const std::int64_t before = ImageEditorVisibleLayerMove::stepEntriesRead();
            for (const Direction direction : {Direction::up, Direction::down})
                EXPECT_TRUE(canApplyStackingOrder(vm, rows, direction, Extent::oneStep)) << picked.size();
            reads.push_back(ImageEditorVisibleLayerMove::stepEntriesRead() - before);
        }
        return reads;
    };
    const std::vector<std::int64_t> shorter = readsOf(300);
    EXPECT_EQ(readsOf(3000), shorter);
    for (const std::int64_t read : shorter)
        EXPECT_LT(read, 40);
}

// The indexed answer against the steps it stands for, each dropped over
// the stack the ones before it left, over trees of groups inside groups,
// locks and closed groups drawn at random, under every direction, with all
// or some of the listed rows.
TEST(StackingAnswers, IndexedStepAnswersAreWhatTheStepsDoOverRandomTrees)
{
    using Entries = ImageEditorVisibleLayerMove::Entries;
    std::mt19937 random(59);
    const auto chance = [&](int percent) { return int(random() % 100) < percent; };
    int asked = 0, severalDrops = 0, unchanged = 0;
    for (int tree = 0; tree < 300; ++tree) {
        Entries entries;
        // Members go below their group, as the document keeps them.
        const std::function<void(const std::optional<QUuid>&, int)> fill = [&](const std::optional<QUuid>& parent,
                                                                               int depth) {
            const int children = 1 + int(random() % 4);
            for (int i = 0; i < children; ++i) {
                ImageEditorLayerStackEntry entry{QUuid::createUuid(), parent, chance(75), chance(12), false};
                if (depth < 3 && chance(35)) {
                    entry.isGroupLayer = true;
                    fill(entry.id, depth + 1);
                }
                entries.push_back(entry);
            }
        };
        fill(std::nullopt, 0);
        std::vector<QUuid> rows = ImageEditorVisibleLayerMove::listedLayerIDs(entries);
        if (chance(30))
            std::erase_if(rows, [&](const QUuid&) { return chance(30); });
        const ImageEditorLayerStackIndex index = ImageEditorLayerStackIndex::of(entries, rows);
        const ImageEditorLayerStackEntryLookup entryOf = [&](const QUuid& id) -> std::optional<std::size_t> {
            const auto found = std::ranges::find(entries, id, &ImageEditorLayerStackEntry::id);
            return found == entries.end() ? std::nullopt : std::optional<std::size_t>(found - entries.begin());
        };
        // The same rows numbered by whoever listed them, as the displayed
        // listing does.
        std::vector<std::size_t> rowEntries;
        for (const QUuid& id : rows)
            rowEntries.push_back(*entryOf(id));
        const ImageEditorLayerStackIndex listed =
            ImageEditorLayerStackIndex::ofListedRows([&](std::size_t row) { return rowEntries[row]; });
        for (int pick = 0; pick < 6; ++pick) {
            std::set<QUuid> moving;
            while (moving.empty()) {
                for (const ImageEditorLayerStackEntry& entry : entries) {
                    if (chance(pick < 3 ? 15 : 40))
                        moving.insert(entry.id);
                }
            }
            std::vector<std::size_t> movingEntries;
            for (std::size_t i = 0; i < entries.size(); ++i) {
                if (moving.contains(entries[i].id))
                    movingEntries.push_back(i);
            }
            for (const Direction direction : {Direction::up, Direction::down}) {
                // What moving the layers does: each step dropped over the
                // stack the ones before it left.
                const std::vector<ImageEditorVisibleLayerMove> moves =
                    ImageEditorVisibleLayerMove::stepMoves(direction, rows, moving, entries);
                Entries moved = entries;
                for (const ImageEditorVisibleLayerMove& move : moves) {
                    if (auto applied = ImageEditorVisibleLayerMove::apply(move.sourceIDs, move.target, moved))
                        moved = std::move(applied->layers);
                }
                const bool changes = ImageEditorVisibleLayerMove::hasStructuralChange(entries, moved);
                const bool indexed =
                    ImageEditorVisibleLayerMove::stepChanges(direction, movingEntries, entries, rows, index, entryOf);
                EXPECT_EQ(
                    ImageEditorVisibleLayerMove::stepChanges(direction, movingEntries, entries, rows, listed, entryOf),
                    indexed)
                    << "tree " << tree << ", rows numbered by their listing";
                ++asked;
                severalDrops += moves.size() > 1 ? 1 : 0;
                unchanged += changes ? 0 : 1;
                EXPECT_EQ(indexed, changes) << "tree " << tree << ", pick " << pick << ", " << moves.size() << " drops"
                                            << (direction == Direction::up ? ", up" : ", down");
            }
        }
    }
    // Steps of one drop and of several came up, and ones that change nothing.
    EXPECT_GT(severalDrops, 0);
    EXPECT_GT(asked - severalDrops, severalDrops);
    EXPECT_GT(unchanged, 0);
}

// The Layer menu's and the availability questions over the displayed rows
// pass the kept list itself: after a change of selection they read none of
// its ids to know it again.
TEST(StackingAnswers, QuestionsOverTheDisplayedRowsReadNoneOfTheirIDs)
{
    const auto viewModel = test::makeViewModel();
    ImageEditorViewModel& vm = *viewModel;
    ImageEditorDocument document = vm.document.get();
    for (int i = 0; i < 2000; ++i)
        document.layers.push_back(ImageEditorLayer::make(QStringLiteral("L%1").arg(i), QSizeF(2, 2)));
    vm.document = std::move(document);
    const auto select = [&](std::size_t index) {
        vm.document.modify([&](ImageEditorDocument& d) {
            d.selectedLayerID = d.layers[index].id;
            d.selectedLayerIDs = {d.layers[index].id};
        });
    };
    select(500);
    EXPECT_TRUE(canMoveSelectedLayersUp(vm));
    const std::shared_ptr<const std::vector<QUuid>> rows = sharedDisplayedLayerIDs(vm);
    EXPECT_EQ(rows->size(), vm.document.get().layers.size());
    select(1500);
    const std::int64_t read = stackingRowIDsRead();
    EXPECT_TRUE(canMoveSelectedLayersUp(vm));
    EXPECT_TRUE(canMoveSelectedLayersDown(vm));
    EXPECT_EQ(stackingRowIDsRead() - read, 0);
    EXPECT_EQ(sharedDisplayedLayerIDs(vm), rows);
    // A move lists the rows anew, and the answers follow it.
    select(1);
    moveSelectedLayersToTop(vm, displayedLayerIDs(vm));
    ASSERT_EQ(vm.document.get().layers.back().id, *vm.document.get().selectedLayerID);
    EXPECT_NE(sharedDisplayedLayerIDs(vm), rows);
    EXPECT_FALSE(canMoveSelectedLayersUp(vm));
    EXPECT_TRUE(canMoveSelectedLayersDown(vm));
}

// After a move, a group or a delete in a long stack, and their undo, the
// answers start from the entries they had, with those the edit rewrote, and
// from the displayed rows as they are: they read the layers the edit
// touched, not every entry, and answer as a view model seeing the document
// first does.
TEST(StackingAnswers, StructuralEditsReadTheEntriesTheyRewroteAndAnswerAsANewBasis)
{
    const auto viewModel = test::makeViewModel();
    ImageEditorViewModel& vm = *viewModel;
    ImageEditorDocument document = vm.document.get();
    ImageEditorLayer group = ImageEditorLayer::group(QStringLiteral("Group"), QSizeF(2, 2));
    for (int i = 0; i < 300; ++i) {
        ImageEditorLayer layer = ImageEditorLayer::make(QStringLiteral("L%1").arg(i), QSizeF(2, 2));
        if (i >= 100 && i < 150)
            layer.groupID = group.id;
        document.layers.push_back(std::move(layer));
        if (i == 149)
            document.layers.push_back(group);
    }
    vm.document = std::move(document);
    const auto select = [&](std::size_t index) {
        vm.document.modify([&](ImageEditorDocument& d) {
            d.selectedLayerID = d.layers[index].id;
            d.selectedLayerIDs = {d.layers[index].id};
        });
    };
    const auto answers = [](const ImageEditorViewModel& model) {
        std::vector<bool> all;
        for (const Direction direction : {Direction::up, Direction::down}) {
            for (const Extent extent : {Extent::oneStep, Extent::allTheWay})
                all.push_back(canApplyStackingOrder(model, sharedDisplayedLayerIDs(model), direction, extent));
        }
        return all;
    };
    select(120);
    (void)answers(vm);
    const std::pair<const char*, std::function<void()>> edits[] = {
        {"a member moved above its neighbour",
         [&] {
             const auto& layers = vm.document.get().layers;
             reorderLayers(vm, {layers[120].id},
                           ImageEditorLayerDropTarget{.layerID = layers[121].id,
                                                      .placement = ImageEditorLayerDropPlacement::above});
         }},
        {"undone", [&] { vm.undo(); }},
        {"a layer below the group grouped",
         [&] {
             select(50);
             (void)answers(vm);
             groupSelectedLayers(vm);
         }},
        {"undone", [&] { vm.undo(); }},
        {"a member deleted",
         [&] {
             select(130);
             (void)answers(vm);
             deleteSelectedLayers(vm);
         }},
        {"undone", [&] { vm.undo(); }},
    };
    for (const auto& [what, edit] : edits) {
        edit();
        const std::int64_t read = stackingBasisEntriesRead();
        const std::vector<bool> kept = answers(vm);
        EXPECT_LE(stackingBasisEntriesRead() - read, 4) << what;
        const auto fresh = test::makeViewModel();
        fresh->document = vm.document.get();
        EXPECT_EQ(kept, answers(*fresh)) << what;
    }
}

TEST(StackingAnswers, AMoveKeepsEveryLayersContentsAndEntersGroupsAsBefore)
{
    Stack s;
    s.select(s.a);
    moveSelectedLayers(s.vm, layersPanelRowLayerIDs(s.vm), Direction::down);
    // Into the open group, above its member.
    EXPECT_EQ(s.order(), (std::vector<QUuid>{s.b, s.g1, s.a, s.g}));
    const auto& layers = s.vm.document.get().layers;
    const ImageEditorLayer& moved = layers[2];
    EXPECT_EQ(moved.groupID, s.g);
    EXPECT_EQ(moved.name, QStringLiteral("A"));
    EXPECT_EQ(moved.opacity, 0.25);
    EXPECT_EQ(moved.image.bitmap.pixelColor(1, 1), QColor(10, 20, 30, 255));
    EXPECT_TRUE(layers[3].isGroup());
    EXPECT_EQ(layers[3].name, QStringLiteral("G"));
}

} // namespace
} // namespace nilt
