// The whole-document answers the menus read: one walk per document state,
// and after any kind of edit the same answers as asking every layer.
#include "support/ViewModelTestSupport.h"

#include "commands/NiltCommandContext.h"
#include "commands/NiltMenuBuilder.h"
#include "document/ImageEditorDocument.h"
#include "document/ImageEditorLayerAttributeFilter.h"
#include "document/styles/ImageEditorLayerStyle.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/layers/ImageEditorDisplayedLayerListing.h"
#include "editor/layers/ImageEditorDocumentLayerSummary.h"
#include "editor/layers/ImageEditorLayerPanelRows.h"
#include "layers/ImageEditorLayerAvailability.h"
#include "layers/ImageEditorLayerLockCommands.h"
#include "layers/ImageEditorLayerMergeCommands.h"
#include "layers/ImageEditorLayerVisibilityCommands.h"
#include "styles/ImageEditorLayerStyleTargets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>

namespace nilt {
namespace {

// G (a group holding A and B) under C and D, bottom first: A, B, G, C, D.
struct SummaryStack {
    // Held by shared pointer and read by the tests through *vm, so each SummaryStack has its own
    // document and undo history.
    std::shared_ptr<ImageEditorViewModel> vm = test::makeViewModel(QSizeF(64, 64));
    QUuid a, b, g, c, d;

    SummaryStack()
    {
        ImageEditorDocument document = vm->document.get();
        // Whatever layers the new view model came with are dropped, so the five added below are
        // the whole stack and the expected answers can be reasoned out by hand.
        document.layers.clear();
        ImageEditorLayer group = ImageEditorLayer::group(QStringLiteral("G"), QSizeF(64, 64));
        // The id is taken before the members are made, since they refer to the group by it, and
        // before the group itself is moved into the document.
        g = group.id;
        for (const char* name : {"A", "B"}) {
            ImageEditorLayer layer = ImageEditorLayer::make(QString::fromLatin1(name), QSizeF(8, 8));
            layer.groupID = g;
            (name[0] == 'A' ? a : b) = layer.id;
            document.layers.push_back(std::move(layer));
        }
        document.layers.push_back(std::move(group));
        for (const char* name : {"C", "D"}) {
            ImageEditorLayer layer = ImageEditorLayer::make(QString::fromLatin1(name), QSizeF(8, 8));
            (name[0] == 'C' ? c : d) = layer.id;
            document.layers.push_back(std::move(layer));
        }
        // The set and the single selected id are separate fields and have to agree, so both are
        // written. C lies outside the group, which leaves the group and its members unselected at
        // the start.
        document.selectedLayerIDs = {c};
        document.selectedLayerID = c;
        vm->document = std::move(document);
    }

    // Changes the selection in place and leaves the layers alone. The set must not be empty,
    // because its first id becomes the single selected one; with several ids that is the smallest
    // QUuid, not the first one listed by the caller.
    void select(std::set<QUuid> ids)
    {
        vm->document.modify([&](ImageEditorDocument& document) {
            // This has to come before the move below, which leaves ids in an unspecified state.
            document.selectedLayerID = *ids.begin();
            document.selectedLayerIDs = std::move(ids);
        });
    }
    // Edits one layer in a copy of the document and assigns the copy back, so the view model sees
    // a whole new document value. The modify calls in this test file cover the other route, a
    // change made in place. The id must be in the document, as the index is used unchecked.
    void write(const QUuid& id, const std::function<void(ImageEditorLayer&)>& change)
    {
        ImageEditorDocument document = vm->document.get();
        change(document.layers.edit(*document.layers.indexOf(id)));
        vm->document = std::move(document);
    }
};

// Each question the summary answers, asked of the view model and asked of
// every layer of the document as it stands.
using SummaryAnswers = std::map<std::string, bool>;

// Collects the answers through the functions the menus use. The keys must match those of
// walkedAnswers exactly, since the two maps are compared whole and a key found in just one of them
// fails the comparison.
SummaryAnswers summaryAnswers(const ImageEditorViewModel& vm)
{
    using F = ImageEditorLayerAttributeFilter;
    return {
        {"visible", hasVisibleLayers(vm)},
        {"hiddenInHierarchy", hasLayersHiddenInHierarchy(vm)},
        {"locked", hasLockedLayers(vm)},
        {"unlocked", hasUnlockedLayers(vm)},
        {"hidden", hasHiddenLayers(vm)},
        {"masked", hasMaskedLayers(vm)},
        {"styled", hasStyledLayers(vm)},
        {"clipping", hasClippingLayers(vm)},
        {"linked", hasLayersWithAttribute(vm, F::linked)},
        {"smartFiltered", hasSmartFilteredLayers(vm)},
        {"visibleContent", hasVisibleContentLayers(vm)},
        {"mergeVisible", canMergeVisibleLayers(vm)},
        {"hideAllEffects", canHideAllLayerEffects(vm)},
        {"showAllEffects", canShowAllLayerEffects(vm)},
        {"isolateSelected", canIsolateSelectedLayers(vm)},
    };
}

// The reference to compare with: it works the same answers out of the document afresh on each
// call, testing the layers one by one. A new question for the summary needs an entry here and in
// summaryAnswers.
SummaryAnswers walkedAnswers(const ImageEditorViewModel& vm)
{
    const ImageEditorDocument& document = vm.document.get();
    const auto any = [&](const std::function<bool(const ImageEditorLayer&)>& test) {
        return std::ranges::any_of(document.layers, test);
    };
    // Counted instead of merely found, because two answers rest on it: one visible content layer
    // is enough for visibleContent, but merging needs at least two.
    const auto visibleContent = std::ranges::count_if(
        document.layers, [&](const ImageEditorLayer& layer) { return document.isVisibleContentLayer(layer); });
    const std::set<QUuid> kept = isolationKeptLayerIDs(vm, document.selectedLayerIDs);
    // Isolating would change something if a required layer is hidden or if a layer that is not
    // kept is visible. A layer that is kept but not required has no say, and an empty kept set
    // makes the answer false.
    const std::set<QUuid> required = isolationRequiredLayerIDs(vm, document.selectedLayerIDs);
    return {
        {"visible", any([&](const auto& layer) { return document.isLayerVisibleInHierarchy(layer); })},
        {"hiddenInHierarchy", any([&](const auto& layer) { return !document.isLayerVisibleInHierarchy(layer); })},
        {"locked", any([&](const auto& layer) { return document.isLayerLockedInHierarchy(layer); })},
        {"unlocked", any([&](const auto& layer) { return !document.isLayerLockedInHierarchy(layer); })},
        {"hidden", any([](const auto& layer) { return !layer.isVisible; })},
        {"masked", any([](const auto& layer) { return layer.mask || layer.vectorMask; })},
        {"styled", any([](const auto& layer) { return hasEnabledEffect(layer.style); })},
        {"clipping", any([](const auto& layer) { return layer.isClippingMask; })},
        {"linked", any([](const auto& layer) { return !layer.linkedLayerIDs.empty(); })},
        {"smartFiltered", any([](const auto& layer) { return !layer.smartFilters.empty(); })},
        {"visibleContent", visibleContent > 0},
        {"mergeVisible", visibleContent > 1},
        {"hideAllEffects",
         any([](const auto& layer) { return hasEnabledEffect(layer.style) && layer.style->effectsEnabled; })},
        {"showAllEffects",
         any([](const auto& layer) { return hasEnabledEffect(layer.style) && !layer.style->effectsEnabled; })},
        {"isolateSelected", !kept.empty() && any([&](const auto& layer) {
             return required.contains(layer.id) ? !layer.isVisible : !kept.contains(layer.id) && layer.isVisible;
         })},
    };
}

TEST(DocumentLayerSummary, AnswersAsEveryLayerWouldAfterEachKindOfEdit)
{
    // One stack serves every row, so the edits pile up: each case starts from what the rows before
    // it left, and moving or dropping a row changes what the later ones test. Undo and redo in
    // particular act on the hiding of D just before them.
    SummaryStack s;
    struct Case {
        const char* edit;
        std::function<void(SummaryStack&)> apply;
    };
    const Case cases[] = {
        {"as made", [](SummaryStack&) {}},
        {"a layer hidden by an operation",
         [](SummaryStack& s) {
             s.select({s.d});
             hideSelectedLayers(*s.vm);
         }},
        {"undone", [](SummaryStack& s) { s.vm->undo(); }},
        {"redone", [](SummaryStack& s) { s.vm->redo(); }},
        {"every layer shown again", [](SummaryStack& s) { showAllLayers(*s.vm); }},
        {"the group hidden", [](SummaryStack& s) { s.write(s.g, [](auto& layer) { layer.isVisible = false; }); }},
        {"the group locked by an operation",
         [](SummaryStack& s) {
             s.select({s.g});
             setLockOfSelectedLayers(*s.vm, ImageEditorLayerLockKind::full, true);
         }},
        {"every other layer locked",
         [](SummaryStack& s) {
             // Writing C and D is enough to cover the stack: A and B sit in G, which the row
             // before locked, and the locked and unlocked answers look at the hierarchy instead of
             // the layer's own flag.
             for (const QUuid& id : {s.c, s.d})
                 s.write(id, [](auto& layer) { layer.isLocked = true; });
         }},
        {"a mask", [](SummaryStack& s) { s.write(s.c, [](auto& layer) { layer.mask = layer.image; }); }},
        {"an effect",
         [](SummaryStack& s) { s.write(s.a, [](auto& layer) { layer.style.edit().strokeEnabled = true; }); }},
        {"the effects switched off",
         [](SummaryStack& s) { s.write(s.a, [](auto& layer) { layer.style.edit().effectsEnabled = false; }); }},
        {"a clipping layer", [](SummaryStack& s) { s.write(s.d, [](auto& layer) { layer.isClippingMask = true; }); }},
        {"a link", [&](SummaryStack& s) { s.write(s.c, [&](auto& layer) { layer.linkedLayerIDs = {s.d}; }); }},
        {"a smart filter",
         [](SummaryStack& s) { s.write(s.b, [](auto& layer) { layer.smartFilters.emplace_back(); }); }},
        {"written in place",
         [](SummaryStack& s) {
             s.vm->document.modify([](ImageEditorDocument& document) {
                 // Several layers change within one modify call, with no new document assigned, so
                 // a summary that watched for assignments alone would keep its old answers here.
                 for (ImageEditorLayer& layer : document.layers.editAll()) {
                     layer.isVisible = true;
                     layer.style.reset();
                 }
             });
         }},
        {"the group removed",
         [](SummaryStack& s) {
             ImageEditorDocument document = s.vm->document.get();
             // The predicate spares C alone, so A, B and D go together with the group and no layer
             // is left whose group is missing.
             document.layers.eraseIf([&](const ImageEditorLayer& layer) { return layer.id != s.c; });
             s.vm->document = std::move(document);
         }},
        {"no layers left",
         [](SummaryStack& s) {
             ImageEditorDocument document = s.vm->document.get();
             // With no layers every answer has to be false, unlocked as well as locked: a search
             // through an empty list finds nothing, and the content count is 0.
             document.layers.clear();
             s.vm->document = std::move(document);
         }},
    };
    for (const Case& row : cases) {
        // Asked before the edit too, so a kept answer that outlived it shows.
        (void)summaryAnswers(*s.vm);
        // The same questions are asked before and after the edit, and the second round must match
        // a fresh walk. The row's name is printed on failure, since the loop gives no other hint
        // of which edit went wrong.
        row.apply(s);
        EXPECT_EQ(summaryAnswers(*s.vm), walkedAnswers(*s.vm)) << row.edit;
    }
}

// Edits that leave every layer's flags, attributes and place in the tree as
// they were keep the summary and the panel's rows without a walk; one that
// changes any of them, written in place or not, walks again.
TEST(DocumentLayerSummary, EditsThatLeaveEveryLayersFlagsKeepTheSummaryAndTheRows)
{
    SummaryStack s;
    struct Case {
        const char* edit;
        std::function<void(SummaryStack&)> apply;
        // Walks and listings expected from the first reading after the edit. They are counted
        // apart because they depend on different things: hiding D changes the summary but no row,
        // while closing the group changes the rows but no summary answer.
        int summaryWalks;
        int rowListings;
    };
    const Case cases[] = {
        {"moved by a pixel", [](SummaryStack& s) { s.write(s.c, [](auto& layer) { layer.frame.translate(1, 0); }); }, 0,
         0},
        {"renamed", [](SummaryStack& s) { s.write(s.a, [](auto& layer) { layer.name = QStringLiteral("Z"); }); }, 0, 0},
        {"selected",
         [](SummaryStack& s) {
             s.select({s.a, s.b});
         },
         0, 0},
        {"hidden in place",
         [](SummaryStack& s) {
             // A visibility flag is changed without assigning a document, so the single walk
             // expected here shows that changes made in place are noticed too.
             s.vm->document.modify([&](ImageEditorDocument& document) {
                 document.layers.edit(*document.layers.indexOf(s.d)).isVisible = false;
             });
         },
         1, 0},
        {"the group closed", [](SummaryStack& s) { s.write(s.g, [](auto& layer) { layer.isGroupExpanded = false; }); },
         0, 1},
        {"a member taken out of it", [](SummaryStack& s) { s.write(s.a, [](auto& layer) { layer.groupID.reset(); }); },
         1, 1},
    };
    (void)summaryAnswers(*s.vm);
    (void)displayedLayerIDs(*s.vm);
    // Both results were read once just above, so they are already kept when the first row runs.
    // Without that, the row that moves C by a pixel would be charged with the first walk and
    // listing, although it expects none.
    for (const Case& row : cases) {
        row.apply(s);
        // Read after the edit and before the questions, so the difference counts what the reading
        // costs and not work done inside the edit itself.
        const std::int64_t walks = documentLayerSummaryWalks();
        const std::int64_t listings = displayedLayerListingsMade();
        EXPECT_EQ(summaryAnswers(*s.vm), walkedAnswers(*s.vm)) << row.edit;
        std::vector<QUuid> rows;
        const ImageEditorDocument& document = s.vm->document.get();
        // The rows are worked out top first, the reverse of how the layers are stored, and a layer
        // counts if every group around it is open. At first that gives D, C, G, B, A; with G
        // closed D, C, G; and once A has left the closed group D, C, G, A.
        for (auto it = document.layers.rbegin(); it != document.layers.rend(); ++it) {
            if (std::ranges::all_of(document.enclosingGroups(*it),
                                    [](const auto& group) { return group.isGroupExpanded; }))
                rows.push_back(it->id);
        }
        EXPECT_EQ(displayedLayerIDs(*s.vm), rows) << row.edit;
        // The counters keep running across tests, so differences are compared and not totals. The
        // limit covers the whole set of summary questions asked above: together they may cost one
        // walk at most.
        EXPECT_EQ(documentLayerSummaryWalks() - walks, row.summaryWalks) << row.edit;
        EXPECT_EQ(displayedLayerListingsMade() - listings, row.rowListings) << row.edit;
    }
}

struct SummaryContext : NiltCommandContext {
    // Not owned: the test sets it from its SummaryStack, which has to outlive the context. It
    // stays null until then.
    ImageEditorViewModel* model = nullptr;
    ImageEditorViewModel* viewModel() const override { return model; }
};

// Asks every item whether it is available, going down through the children even where the parent
// is not, so that each availability check runs. An available item with one available and one
// unavailable child counts 2.
int readEveryRow(const std::vector<NiltMenuItem>& items)
{
    int available = 0;
    for (const NiltMenuItem& item : items)
        available += (item.available() ? 1 : 0) + readEveryRow(item.children);
    return available;
}

TEST(DocumentLayerSummary, MenusOpenedAgainOnAnUnchangedDocumentWalkTheLayersOnce)
{
    SummaryStack s;
    SummaryContext context;
    context.model = s.vm.get();
    // Builds both menus afresh on each call, so nothing can be reused from an earlier menu. The
    // count is thrown away, as the calls matter here for the walks they cause.
    const auto openAll = [&] {
        for (const NiltTopLevelMenu menu : {NiltTopLevelMenu::edit, NiltTopLevelMenu::layer})
            (void)readEveryRow(buildTopLevelMenu(menu, &context).items);
    };
    std::int64_t before = documentLayerSummaryWalks();
    openAll();
    openAll();
    // Two openings of two menus make four builds, and one walk has to serve them together: the
    // menus share the summary, and the second opening finds it still good.
    EXPECT_EQ(documentLayerSummaryWalks() - before, 1);

    // An edit: the next opening walks once more, the one after it not.
    s.write(s.d, [](auto& layer) { layer.isVisible = false; });
    // The baseline is taken again after the edit, so the walk of the first two openings is not
    // counted twice.
    before = documentLayerSummaryWalks();
    openAll();
    openAll();
    EXPECT_EQ(documentLayerSummaryWalks() - before, 1);
    // The menu is a temporary that lasts to the end of the full expression, so available() is
    // asked inside it and the found item is not kept. D has just been hidden, which gives the
    // command something to show.
    EXPECT_TRUE(
        findMenuItem(buildLayerMenu(&context).items, QStringLiteral("imageEditor.action.layerShowAll"))->available());
}

} // namespace
} // namespace nilt
