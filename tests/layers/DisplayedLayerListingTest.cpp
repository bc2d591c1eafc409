/*
 * Checks the displayed layer listing in two ways: its rows must equal those of a fresh walk over
 * the document, and bringing it up to date after an edit must cost a stated amount of work.
 * ListingEditor builds one fixed stack, the tests edit it, and expectListedAsWalked both asks for
 * the listing and compares it. Cost is read from running counters as a difference, so where the
 * first reading stands relative to the edit and the listing calls decides what is measured. A
 * listing has to be asked for before the edit, or there is none to carry forward.
 */
#include "editor/layers/ImageEditorDisplayedLayerListing.h"
#include "document/ImageEditorLayerRecordShapes.h"
#include "editor/layers/ImageEditorLayerPanelRows.h"
#include "layers/ImageEditorLayerHierarchyCommands.h"
#include "layers/ImageEditorLayerRename.h"
#include "layers/SelectFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <numeric>

namespace nilt {
namespace {

using test::SelectEditor;

// Bottom first: twenty layers, the group "G" holding "a", "b" and the
// collapsed group "H" with "d", then twenty more.
struct ListingEditor : SelectEditor {
    // The stack is filled from the bottom, so L0 to L19 take indexes 0 to 19, then d is 20, H 21,
    // a 22, b 23, G 24, and T0 to T19 are 25 to 44: 45 layers in all. Tests below use bare indexes
    // such as 10 for L10, so a layer put in front here would shift them.
    ListingEditor()
    {
        for (int i = 0; i < 20; ++i)
            add(QStringLiteral("L%1").arg(i));
        add("d", "H");
        group("H", "G");
        add("a", "G");
        add("b", "G");
        group("G");
        for (int i = 0; i < 20; ++i)
            add(QStringLiteral("T%1").arg(i));
        change("H", [](ImageEditorLayer& l) { l.isGroupExpanded = false; });
    }
    // The optional is dereferenced unchecked, so the name must belong to a layer that is in the
    // document at the time of the call.
    std::size_t indexOf(const QString& name) { return *vm.document.get().layers.indexOf(id(name)); }
};

// The listing against the rows walked from the document itself.
void expectListedAsWalked(const ImageEditorViewModel& vm, const char* edit)
{
    const std::vector<ImageEditorLayerPanelRow> walked = listedLayerRows(vm, {});
    // This call brings the listing up to date after the edit, so the work that callers measure
    // with the counters happens here.
    const std::shared_ptr<const ImageEditorLayerPanelListing> listing = displayedLayerListing(vm);
    // The loop below indexes both lists by the walked size, so a mismatch has to stop first.
    // ASSERT leaves only this helper; the calling test goes on to its own checks.
    ASSERT_EQ(listing->rows.size(), walked.size()) << edit;
    ASSERT_EQ(listing->ids.size(), walked.size()) << edit;
    for (std::size_t i = 0; i < walked.size(); ++i) {
        const ImageEditorLayerPanelListedRow& row = listing->rows[i];
        const std::string name = walked[i].layer.name.toStdString();
        EXPECT_EQ(row.id, walked[i].layer.id) << edit << ", row " << i;
        EXPECT_EQ(listing->ids[i], walked[i].layer.id) << edit << ", row " << i;
        EXPECT_EQ(row.documentIndex, walked[i].documentIndex) << edit << ", " << name;
        EXPECT_EQ(row.depth, int(walked[i].depth)) << edit << ", " << name;
        EXPECT_EQ(row.isLockedInHierarchy, walked[i].isLockedInHierarchy) << edit << ", " << name;
        EXPECT_EQ(row.hasLinks, walked[i].hasLinks) << edit << ", " << name;
        EXPECT_EQ(row.smartFilterCount, walked[i].layer.smartFilters.size()) << edit << ", " << name;
    }
    const ImageEditorDocumentLayers& layers = vm.document.get().layers;
    // Worked out independently of the listing: a layer without a groupID passes, while one with a
    // groupID passes only if that id is found and the layer found is a group. An id that leads
    // nowhere, or to a plain layer, makes the whole answer false.
    const bool findsEveryGroup = std::ranges::all_of(layers, [&](const ImageEditorLayer& layer) {
        const std::optional<std::size_t> group = layer.groupID ? layers.indexOf(*layer.groupID) : std::nullopt;
        return !layer.groupID || (group && layers[*group].isGroup());
    });
    EXPECT_EQ(listing->findsEveryGroup, findsEveryGroup) << edit;
}

// An edit of a few layers of a stack works out those layers again; one that
// a layer outside what it rewrote hangs from works out the whole stack, and
// both list what a walk of the document lists.
TEST(DisplayedLayerListing, AStructuralEditWorksOutTheLayersItRewroteUnlessOthersHangFromThem)
{
    // A marker for "as many as the document has after the edit", since 0 is a real expectation
    // here and the full count varies: 44 after a deletion, 46 after an insertion.
    constexpr int whole = -1;
    struct Case {
        const char* edit;
        std::function<void(ListingEditor&)> apply;
        int workedOut;
    };
    const Case cases[] = {
        {"a layer moved over its neighbour",
         [](ListingEditor& e) {
             e.edit([&](ImageEditorDocument& d) {
                 // Starts as the identity order and swaps one pair. A swap is its own inverse, so
                 // it does not matter whether reorder reads the entries as old or as new indexes.
                 std::vector<std::size_t> order(d.layers.size());
                 std::iota(order.begin(), order.end(), std::size_t(0));
                 std::swap(order[10], order[11]);
                 d.layers.reorder(order);
             });
         },
         2},
        {"a layer deleted", [](ListingEditor& e) { e.edit([&](auto& d) { d.layers.erase(d.layers.begin() + 10); }); },
         0},
        {"a layer added in a group",
         [](ListingEditor& e) {
             ImageEditorLayer layer = ImageEditorLayer::make(QStringLiteral("new"), QSizeF(4, 4));
             layer.groupID = e.id("G");
             // Looked up before the edit. Inserting at b's index, 23, puts the new layer between a
             // and b, so G's members stay together below G.
             const std::size_t at = e.indexOf("b");
             e.edit([&](auto& d) { d.layers.insert(d.layers.begin() + std::ptrdiff_t(at), std::move(layer)); });
         },
         1},
        {"a layer added to the collapsed group",
         [](ListingEditor& e) {
             ImageEditorLayer layer = ImageEditorLayer::make(QStringLiteral("hidden"), QSizeF(4, 4));
             layer.groupID = e.id("H");
             // Goes in just under d, below H. The collapsed group hides it from the rows, yet it
             // still counts as one layer worked out.
             const std::size_t at = e.indexOf("d");
             e.edit([&](auto& d) { d.layers.insert(d.layers.begin() + std::ptrdiff_t(at), std::move(layer)); });
         },
         1},
        {"two layers grouped",
         [](ListingEditor& e) {
             ImageEditorLayer group = ImageEditorLayer::group(QStringLiteral("New group"), QSizeF(4, 4));
             e.edit([&](auto& d) {
                 // The group's id is read here, before the insert moves the group away. Index 12
                 // then places it directly above its two members, which makes three layers
                 // written: 10, 11 and the group.
                 d.layers.edit(10).groupID = group.id;
                 d.layers.edit(11).groupID = group.id;
                 d.layers.insert(d.layers.begin() + 12, std::move(group));
             });
         },
         3},
        {"a member of a locked group deleted",
         [](ListingEditor& e) {
             // The lock is a change of its own, so the listing is asked for right after it. What
             // remains to be measured is the deletion alone, which should leave b's inherited lock
             // as it was.
             e.change("G", [](ImageEditorLayer& l) { l.isLocked = true; });
             (void)displayedLayerListing(e.vm);
             const std::size_t at = e.indexOf("a");
             e.edit([&](auto& d) { d.layers.erase(d.layers.begin() + std::ptrdiff_t(at)); });
         },
         0},
        {"a member given a group that is not there, then its neighbour deleted",
         [](ListingEditor& e) {
             // A fresh id matches no layer, so a now hangs from nothing and findsEveryGroup turns
             // false. The deletion that follows takes b, one above a, and that answer must survive
             // without a being worked out again.
             e.change("a", [](ImageEditorLayer& l) { l.groupID = QUuid::createUuid(); });
             (void)displayedLayerListing(e.vm);
             const std::size_t at = e.indexOf("a");
             e.edit([&](auto& d) { d.layers.erase(d.layers.begin() + std::ptrdiff_t(at) + 1); });
         },
         0},
        {"the group closed", [](ListingEditor& e) { e.change("G", [](auto& l) { l.isGroupExpanded = false; }); },
         whole},
        {"a layer deleted that another links to",
         [](ListingEditor& e) {
             // T5 links to L10, the layer at index 10 that is then erased. T5 itself is not
             // rewritten, but whether it has links depends on the erased layer, so updating only
             // the touched layers would leave its row stale.
             e.change("T5", [&](ImageEditorLayer& l) { l.linkedLayerIDs = {e.id("L10")}; });
             (void)displayedLayerListing(e.vm);
             e.edit([&](auto& d) { d.layers.erase(d.layers.begin() + 10); });
         },
         whole},
        {"the outer group put inside the inner one",
         [](ListingEditor& e) { e.change("G", [&](ImageEditorLayer& l) { l.groupID = e.id("H"); }); }, whole},
        {"a layer taking the group's id below it, then a member written",
         [](ListingEditor& e) {
             ImageEditorLayer twin = ImageEditorLayer::make(QStringLiteral("twin"), QSizeF(4, 4));
             // Two layers now carry G's id, and the lower one is not a group. With the parent of
             // a, b and H ambiguous, even a plain write to b is expected to cost all 46 layers.
             twin.id = e.id("G");
             e.edit([&](auto& d) { d.layers.insert(d.layers.begin() + 5, std::move(twin)); });
             (void)displayedLayerListing(e.vm);
             e.change("b", [](ImageEditorLayer& l) { l.isLocked = true; });
         },
         whole},
    };
    for (const Case& c : cases) {
        // Each case gets its own editor, so the indexes above hold and no case inherits another's
        // listing.
        ListingEditor e;
        (void)displayedLayerListing(e.vm);
        c.apply(e);
        // Read after the edit, so listings asked for inside apply are left out of the count.
        const std::int64_t workedOut = displayedLayerListingLayersWorkedOut();
        expectListedAsWalked(e.vm, c.edit);
        const std::size_t layers = e.vm.document.get().layers.size();
        EXPECT_EQ(displayedLayerListingLayersWorkedOut() - workedOut,
                  c.workedOut == whole ? std::int64_t(layers) : std::int64_t(c.workedOut))
            << c.edit;
    }
}

// Group and delete through the editor, undo and redo each: every listing
// along the way is brought up to date, never made whole again.
TEST(DisplayedLayerListing, GroupingDeletingAndTheirUndoKeepTheListingAsWalked)
{
    ListingEditor e;
    e.select({"L10", "L11"}, "L11");
    (void)displayedLayerListing(e.vm);
    // The first listing has to work out the full stack, so the count starts after it.
    const std::int64_t workedOut = displayedLayerListingLayersWorkedOut();
    // Order matters: each step acts on the state the one before it left, and the delete takes
    // whatever is selected after the redo.
    const std::pair<const char*, std::function<void()>> steps[] = {
        {"group", [&] { groupSelectedLayers(e.vm); }}, {"undo the group", [&] { e.vm.undo(); }},
        {"redo the group", [&] { e.vm.redo(); }},      {"delete the group", [&] { deleteSelectedLayers(e.vm); }},
        {"undo the delete", [&] { e.vm.undo(); }},
    };
    for (const auto& [what, run] : steps) {
        run();
        expectListedAsWalked(e.vm, what);
    }
    // A single full pass would add more than 40, so this bound over all five steps fails if any
    // one of them starts over.
    EXPECT_LT(displayedLayerListingLayersWorkedOut() - workedOut, 20);
}

// An undo or a redo gives back a list whose lineage leads from the live one,
// even where the restore took the bitmaps of the live layers it replaced:
// the tree's shape reads the serials of the layers the step rewrote, not
// every layer's.
TEST(DisplayedLayerListing, AnUndoOrRedoReadsTheSerialsOfTheLayersItsStepRewrote)
{
    const std::pair<const char*, std::function<void(ListingEditor&)>> edits[] = {
        {"a rename", [](ListingEditor& e) { renameLayer(e.vm, e.id("L10"), QStringLiteral("Renamed")); }},
        {"a group made",
         [](ListingEditor& e) {
             e.select({"L10", "L11"}, "L11");
             groupSelectedLayers(e.vm);
         }},
        {"a group undone",
         [](ListingEditor& e) {
             // H is nested in G and collapsed, so its member d has to move up a level and come
             // into view.
             e.select({"H"}, "H");
             ungroupSelectedLayers(e.vm);
         }},
        {"a delete",
         [](ListingEditor& e) {
             e.select({"T3"}, "T3");
             deleteSelectedLayers(e.vm);
         }},
    };
    for (const auto& [what, apply] : edits) {
        ListingEditor e;
        apply(e);
        // Lists the edited state before the counter is read, so that the edit's own reads stay out
        // of the undo's count.
        expectListedAsWalked(e.vm, what);
        // Undo has to come first, as the redo needs its step.
        for (const bool undoing : {true, false}) {
            const std::int64_t before = layerRecordShapeSerialsRead();
            undoing ? e.vm.undo() : e.vm.redo();
            expectListedAsWalked(e.vm, what);
            // Grouping two layers touches three, the pair and the new group, so four leaves one to
            // spare while reading all 45 or so would fail.
            EXPECT_LE(layerRecordShapeSerialsRead() - before, 4) << what << (undoing ? ", undone" : ", redone");
        }
    }
}

} // namespace
} // namespace nilt
