// The Layer menu's questions about the selected layers, answered from the
// kept selection and the group chains, against the plans and id sets they
// were answered from before; and what one opening of the menu searches.
#include "commands/NiltCommandContext.h"
#include "commands/NiltMenuBuilder.h"
#include "document/ImageEditorDocument.h"
#include "document/ImageEditorDocumentLayers.h"
#include "document/ImageEditorSmartObjectContent.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/layers/ImageEditorDocumentLayerSummary.h"
#include "editor/layers/ImageEditorSelectedLayerIndices.h"
#include "import/ImageEditorSmartObjectConversion.h"
#include "layers/ImageEditorLayerAvailability.h"
#include "layers/ImageEditorLayerCompositeHierarchy.h"
#include "layers/ImageEditorLayerGroupCommands.h"
#include "layers/ImageEditorLayerGroupExpansion.h"
#include "layers/ImageEditorLayerHierarchyCommands.h"
#include "layers/ImageEditorLayerHierarchyDeletion.h"
#include "layers/ImageEditorLayerHierarchyGrouping.h"
#include "layers/ImageEditorLayerHierarchyMerge.h"
#include "layers/ImageEditorLayerHierarchyMovement.h"
#include "layers/ImageEditorLayerLinks.h"
#include "layers/ImageEditorLayerLockCommands.h"
#include "layers/ImageEditorLayerMergeCommands.h"
#include "layers/ImageEditorLayerMergeDown.h"
#include "layers/ImageEditorLayerRasterize.h"
#include "layers/ImageEditorLayerTargetQueries.h"
#include "layers/ImageEditorLayerVisibilityCommands.h"
#include "layers/ImageEditorMoveToolSelection.h"
#include "layers/masks/ImageEditorMaskAvailability.h"
#include "layers/masks/ImageEditorMaskEditPlans.h"
#include "layers/masks/ImageEditorMaskTargets.h"
#include "platform/EnumNames.h"
#include "selection/ImageEditorCopyAvailability.h"
#include "styles/ImageEditorLayerStyleTargets.h"
#include "support/ViewModelTestSupport.h"

#include <QImage>

#include <algorithm>
#include <functional>
#include <map>
#include <string>

#include <gtest/gtest.h>

namespace nilt {
namespace {

// Bottom first: Bg, A, B clipped onto A, group G1 holding G1a, group G2
// (holding G2a and G2b) and G1b, then C, the empty group H and D on top.
struct ChecksStack {
    std::shared_ptr<ImageEditorViewModel> viewModel = test::makeViewModel(QSizeF(4, 4));
    // Declared after viewModel because members are set up in declaration order and this one
    // dereferences it.
    ImageEditorViewModel& vm = *viewModel;
    // Maps each layer name to its id, so that selections can be written as names. The ids live
    // here because the constructor's layer pointers do not outlast it.
    std::map<std::string, QUuid> ids;

    // Builds the twelve layers, lets `vary` change them by name, then writes them to the document
    // in one go. The pointers handed to `vary` are good during that call alone. The selection is
    // not set here, so select() has to run before the answers are read.
    explicit ChecksStack(const std::function<void(std::map<std::string, ImageEditorLayer*>&)>& vary)
    {
        QImage pixels(4, 4, QImage::Format_RGBA8888_Premultiplied);
        pixels.fill(Qt::red);
        std::vector<ImageEditorLayer> layers;
        const auto add = [&](const char* name, bool group, const char* parent) {
            ImageEditorLayer layer =
                group ? ImageEditorLayer::group(name, QSizeF(4, 4)) : ImageEditorLayer::make(name, QSizeF(4, 4));
            if (!group)
                layer.image = PlatformImage(QSizeF(4, 4), pixels);
            // A group takes the id its members were given.
            if (group)
                layer.id = ids.at(name);
            // For a group this writes back the id it already had. For a layer it records the one
            // make() gave it, which select() and the link set-up rely on.
            ids[name] = layer.id;
            if (parent)
                layer.groupID = ids.at(parent);
            layers.push_back(std::move(layer));
        };
        // Ids of groups are needed by their members, which lie below them.
        ids["G1"] = QUuid::createUuid();
        // A group missing from these three lines would make ids.at() throw in `add`, either for
        // its first member or for the group itself.
        ids["G2"] = QUuid::createUuid();
        ids["H"] = QUuid::createUuid();
        // The order of these calls is the stacking order, bottom first. G2 comes after G2a and
        // G2b, and G1 after G2 and G1b, so each group lies directly above its last member.
        add("Bg", false, nullptr);
        add("A", false, nullptr);
        add("B", false, nullptr);
        add("G1a", false, "G1");
        add("G2a", false, "G2");
        add("G2b", false, "G2");
        add("G2", true, "G1");
        add("G1b", false, "G1");
        add("G1", true, nullptr);
        add("C", false, nullptr);
        add("H", true, nullptr);
        add("D", false, nullptr);
        // Filled after the last push_back, since a growing vector moves its elements and would
        // leave earlier pointers dangling.
        std::map<std::string, ImageEditorLayer*> named;
        for (ImageEditorLayer& layer : layers)
            named[layer.name.toStdString()] = &layer;
        // A locked bottom layer and a clipped B are part of all the documents. They are set before
        // `vary`, which could therefore still override them.
        named.at("Bg")->isLocked = true;
        named.at("B")->isClippingMask = true;
        vary(named);
        ImageEditorDocument document = vm.document.get();
        document.layers = std::move(layers);
        vm.document = std::move(document);
    }

    // Replaces the whole selection and the active layer in one document write. The name "missing"
    // stands for an id that no layer holds, and nullopt for no active layer.
    void select(const std::vector<std::string>& names, const std::optional<std::string>& active)
    {
        vm.document.modify([&](ImageEditorDocument& d) {
            d.selectedLayerIDs.clear();
            // Each "missing" makes a fresh id, so selecting {"missing"} with "missing" active
            // gives two different ids, neither of them in the document.
            for (const std::string& name : names)
                d.selectedLayerIDs.insert(name == "missing" ? QUuid::createUuid() : ids.at(name));
            d.selectedLayerID = !active                ? std::nullopt
                                : *active == "missing" ? std::optional<QUuid>(QUuid::createUuid())
                                                       : std::optional<QUuid>(ids.at(*active));
        });
    }
};

using Vary = std::function<void(std::map<std::string, ImageEditorLayer*>&)>;

// What each check answered before: the plans and the id sets of the whole
// selection, which the commands still make.
std::map<std::string, bool> oldAnswers(const ImageEditorViewModel& vm)
{
    const ImageEditorDocument& d = vm.document.get();
    const std::set<QUuid>& selected = d.selectedLayerIDs;
    // These are the selected ids or, with nothing selected, the active layer's. The checks below
    // that take `targets` can thus answer yes for an empty selection with C active, while those
    // that take `selected` are given an empty set.
    const std::set<QUuid> targets = selectedOrActiveLayerIDs(d);
    // Both predicates ask about the layer in its hierarchy, not just its own flag, so that a
    // locked or hidden group counts for the layers inside it.
    const ImageEditorLayerPredicate locked = [&](const ImageEditorLayer& l) { return d.isLayerLockedInHierarchy(l); };
    const ImageEditorLayerPredicate visible = [&](const ImageEditorLayer& l) { return d.isLayerVisibleInHierarchy(l); };
    std::map<std::string, bool> answers;
    answers["merge"] =
        ImageEditorLayerHierarchyMerge::mergeSelectedSourcePlan(d.layers, selected, d.selectedLayerID, locked, visible)
            .has_value();
    // Having a plan is not enough here: at least one of its source layers must also be visible
    // content. The document with all content layers hidden tests this second half.
    const auto stamp = ImageEditorLayerCompositeHierarchy::makeSelectedStampPlan(d.layers, selected);
    answers["stamp"] = stamp && std::ranges::any_of(d.layers.indicesOf(stamp->sourceLayerIDs), [&](std::size_t i) {
                           return d.isVisibleContentLayer(d.layers[i]);
                       });
    answers["mergeDown"] = mergeDownSourcePlan(vm).has_value();
    answers["group"] = ImageEditorLayerHierarchyGrouping::groupableLayerIDs(d.layers, selected, locked).has_value();
    answers["intoGroup"] =
        ImageEditorLayerHierarchyMovement::moveIntoGroupPlan(d.layers, selected, d.selectedLayerID, locked).has_value();
    answers["outOfGroup"] =
        ImageEditorLayerHierarchyMovement::moveOutOfGroupPlan(d.layers, selected, d.selectedLayerID, locked)
            .has_value();
    answers["delete"] = ImageEditorLayerHierarchyDeletion::deletesAnyLayer(d.layers, selected, locked);
    answers["ungroup"] = !ImageEditorLayerHierarchyGrouping::ungroupableGroupIDs(d.layers, selected, locked).empty();
    answers["clip"] = !clippingMaskCreationIndices(vm, selected).empty();
    answers["release"] = !clippingMaskReleaseIndices(vm, selected).empty();
    answers["smartUnique"] = !vm.makeUniqueCandidateIndices(targets).empty();
    answers["smartReset"] = !vm.smartObjectTransformResets(targets).empty();
    answers["smartReplace"] = !vm.smartObjectSourceIDs(targets).empty();
    const std::set<QUuid> roots = ImageEditorLayerCompositeHierarchy::rootLayerIDs(d.layers, selected);
    // Cut needs three things: something to copy, a deletion that takes all of the copied roots,
    // and a layer left over afterwards. One root that the deletion passes over makes the answer
    // no, and so does a deletion that would empty the document.
    const std::set<QUuid> deleted = ImageEditorLayerHierarchyDeletion::deletedLayerIDs(d.layers, selected, locked);
    answers["copy"] = !roots.empty();
    // std::ranges::includes needs both ranges sorted in the same order, which two std::set<QUuid>
    // give by themselves.
    answers["cut"] =
        !roots.empty() && std::ranges::includes(deleted, roots)
        && std::ranges::any_of(d.layers, [&](const ImageEditorLayer& l) { return !deleted.contains(l.id); });
    // A selected row's context menu, over the ids it acts on.
    if (const auto held = keptSelectedLayerIndices(vm); !held->empty()) {
        // The row clicked is the one at the last kept position, and newAnswers picks it the same
        // way. With no kept position, neither function writes the row answers, so the two maps
        // still have the same keys.
        const QUuid clicked = d.layers[held->back()].id;
        const std::set<QUuid> context = contextActionLayerIDs(vm, clicked);
        answers["row delete"] = !ImageEditorLayerHierarchyDeletion::deletedLayerIDs(d.layers, context, locked).empty();
        answers["row group"] =
            ImageEditorLayerHierarchyGrouping::groupableLayerIDs(d.layers, context, locked).has_value();
        answers["row ungroup"] =
            !ImageEditorLayerHierarchyGrouping::ungroupableGroupIDs(d.layers, context, locked).empty();
        answers["row cut"] = canCutLayers(vm, context);
        answers["row duplicate"] = canDuplicateLayers(vm, context);
        answers["row clip"] = !clippingMaskCreationIndices(vm, context).empty();
        // The row menu has one clipping entry, which either creates or releases. "row clip" pins
        // down when it creates, and this answer when it appears at all. Together they require
        // create to win when both would be possible.
        answers["row clip or release"] = answers["row clip"] || !clippingMaskReleaseIndices(vm, context).empty();
        // The merge of selected layers is compared for two or more context layers. newAnswers has
        // the same condition, which keeps the key present in both maps or absent from both. The
        // clicked row stands in for the active layer.
        if (context.size() >= 2)
            answers["row merge"] =
                ImageEditorLayerHierarchyMerge::mergeSelectedSourcePlan(d.layers, context, clicked, locked, visible)
                    .has_value();
    }
    answers["isolate"] = canIsolateLayers(vm, selected);
    answers["link"] = canLinkLayers(vm, selected);
    answers["haveLinks"] = std::ranges::any_of(selected, [&](const QUuid& id) { return layerHasLinks(vm, id); });
    // Select All is refused when the selection is exactly the document's layers. With all twelve
    // names selected both all_of tests hold and the answer is no. With "missing" added, the second
    // one fails on the stray id and the answer is yes again.
    answers["selectAll"] =
        !d.layers.empty()
        && !(std::ranges::all_of(d.layers, [&](const ImageEditorLayer& l) { return selected.contains(l.id); })
             && std::ranges::all_of(selected, [&](const QUuid& id) { return d.layers.indexOf(id).has_value(); }));
    // Expand is possible when some group in reach is collapsed, and collapse when some group is
    // expanded, hence the comparison with the wanted state. The two can both be true, for instance
    // with an expanded group that holds a collapsed one.
    for (const bool expanded : {true, false}) {
        const std::set<QUuid> groups = vm.groupIDsWithNestedGroups(selected);
        answers[expanded ? "expand" : "collapse"] = std::ranges::any_of(d.layers.indicesOf(groups), [&](std::size_t i) {
            return d.layers[i].isGroup() && d.layers[i].isGroupExpanded != expanded;
        });
    }
    const std::optional<ImageEditorLayer> active = d.selectedLayer();
    // This takes exactly one selected layer, which must be matched by an active group that has
    // members. Selecting G2 with G2a fails on the count, and the empty group H fails on the
    // members.
    answers["groupMembers"] = vm.selectedLayerIndices().size() == 1 && active && active->isGroup()
                              && !groupMemberIndices(vm, active->id).empty();
    // Both the lock kinds and the rasterize targets come from allCases, so a value added to either
    // enum is compared without a change here. The key is built the same way in newAnswers.
    for (const ImageEditorLayerLockKind kind : allCases<ImageEditorLayerLockKind>()) {
        for (const bool lock : {true, false})
            answers["lock " + toString(kind).toStdString() + (lock ? " on" : " off")] =
                canSetLockOfLayers(vm, selected, kind, lock);
    }
    // Rasterizing works on `targets`, so it falls back to the active layer, unlike the locks
    // above, which are given the plain selection.
    for (const ImageEditorRasterizeTarget target : allCases<ImageEditorRasterizeTarget>())
        answers["rasterize " + actionTitleKey(target).toStdString()] =
            !rasterizeCandidateIndices(vm, target, targets).empty();
    const std::vector<qsizetype> styleTargets = layerStyleTargetIndices(vm, selected);
    // "style" asks whether any layer can take a style, "styled" whether one of those has an effect
    // switched on. An empty target list makes both false.
    answers["style"] = !styleTargets.empty();
    answers["styled"] = std::ranges::any_of(
        styleTargets, [&](qsizetype i) { return hasEnabledEffect(d.layers[std::size_t(i)].style); });
    // Each unlocked target counts for one of the two answers: with a mask for deleting, without
    // one for adding. A locked target counts for neither, so Bg alone can do nothing here.
    for (const bool withMask : {true, false}) {
        answers[withMask ? "deleteMask" : "addMask"] = std::ranges::any_of(d.layers.indicesOf(targets), [&](auto i) {
            return !d.isLayerLockedInHierarchy(d.layers[i]) && d.layers[i].mask.has_value() == withMask;
        });
    }
    return answers;
}

// Asks the checks the menus use, which find the selection through the view model instead of being
// given ids. Each key that oldAnswers writes must be written here under the same condition,
// because the test looks it up with at(), which throws when it is absent. A key written here alone
// would go uncompared.
std::map<std::string, bool> newAnswers(const ImageEditorViewModel& vm)
{
    std::map<std::string, bool> answers;
    answers["merge"] = canMergeSelectedLayers(vm);
    answers["stamp"] = canStampSelectedLayers(vm);
    answers["mergeDown"] = canMergeDown(vm);
    answers["group"] = canGroupSelectedLayers(vm);
    answers["intoGroup"] = canMoveSelectedLayersIntoGroup(vm);
    answers["outOfGroup"] = canMoveSelectedLayersOutOfGroup(vm);
    answers["delete"] = canDeleteSelectedLayers(vm);
    answers["ungroup"] = canUngroupSelectedLayers(vm);
    answers["clip"] = canCreateClippingMasksForSelectedLayers(vm);
    answers["release"] = canReleaseClippingMasksOfSelectedLayers(vm);
    answers["smartUnique"] = canMakeSmartObjectUnique(vm);
    answers["smartReset"] = canResetSmartObjectTransform(vm);
    answers["smartReplace"] = canReplaceSmartObjectContents(vm);
    answers["copy"] = canCopySelectedLayers(vm);
    answers["cut"] = canCutSelectedLayers(vm);
    if (const auto held = keptSelectedLayerIndices(vm); !held->empty()) {
        const QUuid clicked = vm.document.get().layers[held->back()].id;
        answers["row delete"] = canDeleteContextLayers(vm, clicked);
        answers["row group"] = canGroupContextLayers(vm, clicked);
        answers["row ungroup"] = canUngroupContextLayers(vm, clicked);
        answers["row cut"] = canCutContextLayers(vm, clicked);
        answers["row duplicate"] = canDuplicateContextLayers(vm, clicked);
        const std::optional<ImageEditorLayerClippingMaskContextAction> clipping =
            clippingMaskContextAction(vm, clicked);
        answers["row clip"] = clipping == ImageEditorLayerClippingMaskContextAction::create;
        answers["row clip or release"] = clipping.has_value();
        if (contextActionLayerIDs(vm, clicked).size() >= 2) {
            // For one context layer the action may be of another kind, so it is asked about here
            // just for two or more. The title is checked even when the merge is not possible: the
            // entry must keep the wording for selected layers while it is disabled.
            answers["row merge"] = contextMergeAction(vm, clicked) == ImageEditorLayerContextMergeAction::selected;
            EXPECT_EQ(contextMergeActionTitleKey(vm, clicked), titleKey(ImageEditorLayerContextMergeAction::selected));
        }
    }
    answers["isolate"] = canIsolateSelectedLayers(vm);
    answers["link"] = canLinkSelectedLayers(vm);
    answers["haveLinks"] = selectedLayersHaveLinks(vm);
    answers["selectAll"] = canSelectAllObjects(vm);
    answers["expand"] = canExpandSelectedLayerGroups(vm);
    answers["collapse"] = canCollapseSelectedLayerGroups(vm);
    answers["groupMembers"] = canSelectGroupMembers(vm);
    for (const ImageEditorLayerLockKind kind : allCases<ImageEditorLayerLockKind>()) {
        for (const bool lock : {true, false})
            answers["lock " + toString(kind).toStdString() + (lock ? " on" : " off")] =
                canSetLockOfSelectedLayers(vm, kind, lock);
    }
    for (const ImageEditorRasterizeTarget target : allCases<ImageEditorRasterizeTarget>())
        answers["rasterize " + actionTitleKey(target).toStdString()] = canRasterizeSelectedLayers(vm, target);
    answers["style"] = hasLayerStyleTargets(vm);
    answers["styled"] = hasStyledTargetLayers(vm);
    answers["deleteMask"] = canDeleteLayerMasks(vm);
    answers["addMask"] = canAddLayerMasks(vm);
    return answers;
}

TEST(SelectionChecks, AnswerAsThePlansAndIDSetsDid)
{
    // The eight documents are crossed with the twenty-one selections below, giving 168 comparisons
    // of the full set of answers. Each entry changes the stack in a way that should turn some
    // answers around.
    const struct {
        const char* name;
        Vary vary;
    } documents[] = {
        {"as built", [](auto&) {}},
        {"inner group locked", [](auto& l) { l.at("G2")->isLocked = true; }},
        {"outer group hidden", [](auto& l) { l.at("G1")->isVisible = false; }},
        {"a clipping base hidden, a top layer locked",
         [](auto& l) {
             // A is the base that B is clipped onto. B's own visibility flag stays on, so a check
             // that looks at B by itself can differ from one that takes the base into account.
             l.at("A")->isVisible = false;
             l.at("D")->isLocked = true;
         }},
        {"groups collapsed, members pixel-locked",
         [](auto& l) {
             l.at("G1")->isGroupExpanded = false;
             l.at("G2")->isGroupExpanded = false;
             // These lock one aspect of a member instead of the whole layer, so that the lock
             // kinds give different answers from one another and from isLocked.
             l.at("G2a")->locksPixels = true;
             l.at("G1b")->locksPosition = true;
         }},
        {"linked, masked and styled",
         [](auto& l) {
             // The link is written on both layers, since each holds the ids of its own partners.
             // Selecting C or D alone therefore already finds a link.
             l.at("C")->linkedLayerIDs = {l.at("D")->id};
             l.at("D")->linkedLayerIDs = {l.at("C")->id};
             l.at("A")->mask = PlatformImage(QSizeF(4, 4), QImage(4, 4, QImage::Format_Grayscale8));
             ImageEditorLayerStyle style;
             // With an effect enabled on G2b, "styled" can be true for a selection that reaches
             // it, while other layers can take a style but have none.
             style.colorOverlayEnabled = true;
             l.at("G2b")->style = style;
         }},
        {"smart objects of one source, one placed smaller",
         [](auto& l) {
             const QUuid source = QUuid::createUuid();
             // C and G1a carry the same source id, so there is a shared source to make unique. C's
             // content is as large as its frame, while G1a's is 2 by 2 in a layer made 4 by 4,
             // which sets the two apart for the transform reset.
             l.at("C")->kind = ImageEditorLayerKind::SmartObject{
                 ImageEditorSmartObjectContent{QStringLiteral("S"), l.at("C")->frame.size(), source}};
             l.at("G1a")->kind = ImageEditorLayerKind::SmartObject{
                 ImageEditorSmartObjectContent{QStringLiteral("S"), QSizeF(2, 2), source}};
             l.at("G1")->locksPixels = true;
         }},
        {"every content layer hidden",
         [](auto& l) {
             // Groups keep their visibility, so a selected group is itself shown while nothing
             // inside it is. That separates checks that look at the group from those that look for
             // visible content.
             for (auto& [name, layer] : l) {
                 if (!layer->isGroup())
                     layer->isVisible = false;
             }
         }},
    };
    // Among these are the cases where shortcuts tend to go wrong: nothing selected with and
    // without an active layer, a group together with its own member, members of different depth,
    // an empty group, and ids that no layer holds, alone and beside real ones.
    const struct {
        std::vector<std::string> selected;
        std::optional<std::string> active;
    } selections[] = {
        {{}, std::nullopt},
        {{}, "C"},
        {{"A"}, "A"},
        {{"B"}, "B"},
        {{"A", "C"}, "C"},
        {{"C", "D"}, "D"},
        {{"G2a"}, "G2a"},
        {{"G1b"}, "G1b"},
        {{"G2a", "G2b"}, "G2b"},
        {{"G2", "G2a"}, "G2"},
        {{"G2"}, "G2"},
        {{"G1"}, "G1"},
        {{"G1", "C"}, "G1"},
        {{"G1a", "C"}, "C"},
        {{"G1a", "G1b"}, "missing"},
        {{"H"}, "H"},
        {{"Bg", "A"}, "A"},
        {{"missing"}, "missing"},
        {{"missing", "C"}, "C"},
        {{"Bg", "A", "B", "G1a", "G2a", "G2b", "G2", "G1b", "G1", "C", "H", "D"}, "D"},
        {{"Bg", "A", "B", "G1a", "G2a", "G2b", "G2", "G1b", "G1", "C", "H", "D", "missing"}, "D"},
    };
    for (const auto& document : documents) {
        // One stack serves all selections of a document. A reading kept from the previous
        // selection and not renewed after select() would therefore show up as a wrong answer in
        // the next round.
        ChecksStack stack(document.vary);
        for (const auto& selection : selections) {
            stack.select(selection.selected, selection.active);
            const std::map<std::string, bool> before = oldAnswers(stack.vm);
            const std::map<std::string, bool> now = newAnswers(stack.vm);
            std::string names;
            for (const std::string& name : selection.selected)
                names += name + " ";
            // The loop runs over the old answers and goes on after a mismatch, so one run reports
            // all the checks that differ, each with its document and selection.
            for (const auto& [check, answer] : before)
                EXPECT_EQ(now.at(check), answer) << check << " in " << document.name << " with " << names;
        }
    }
}

// The mask targets without ids given are the selected layers, else the
// active one, as the ids of the selection named them.
TEST(SelectionChecks, MaskTargetsAreTheSelectionsOrTheActiveLayers)
{
    // A has a mask and is free to edit. G1a sits in the locked G1, so a target list that looked at
    // G1a's own flag alone would come out differently.
    ChecksStack stack([](auto& l) {
        l.at("A")->mask = PlatformImage(QSizeF(4, 4), QImage(4, 4, QImage::Format_Grayscale8));
        l.at("G1")->isLocked = true;
    });
    for (const auto& [selected, active] : std::vector<std::pair<std::vector<std::string>, std::optional<std::string>>>{
             {{"A", "G1a", "C"}, "C"}, {{}, "A"}, {{}, std::nullopt}, {{"missing", "A"}, "missing"}}) {
        stack.select(selected, active);
        // Works out the ids by hand and passes them to the overloads that take a set. The
        // overloads without ids must come to the same positions on their own.
        const std::set<QUuid> targets = selectedOrActiveLayerIDs(stack.vm.document.get());
        EXPECT_EQ(ImageEditorMaskTargets::layerMaskTargetIndices(stack.vm),
                  ImageEditorMaskTargets::layerMaskTargetIndices(stack.vm, targets));
        EXPECT_EQ(ImageEditorMaskTargets::maskLinkTargetIndices(stack.vm),
                  ImageEditorMaskTargets::maskLinkTargetIndices(stack.vm, targets));
        EXPECT_EQ(ImageEditorMaskEditPlans::maskApplyTargetIndices(stack.vm, false),
                  ImageEditorMaskEditPlans::maskApplyTargetIndices(stack.vm, false, targets));
        EXPECT_EQ(ImageEditorMaskEditPlans::vectorMaskTargetIndices(stack.vm),
                  ImageEditorMaskEditPlans::vectorMaskTargetIndices(stack.vm, targets));
        // This list is checked by its length, against a count of the targets that have a mask and
        // are not locked. For {A, G1a, C} that is 1, namely A. With nothing selected and nothing
        // active it is 0.
        EXPECT_EQ(layerMaskDeletionIndices(stack.vm).size(),
                  std::size_t(std::ranges::count_if(stack.vm.document.get().layers.indicesOf(targets), [&](auto i) {
                      const ImageEditorDocument& d = stack.vm.document.get();
                      return d.layers[i].mask && !d.isLayerLockedInHierarchy(d.layers[i]);
                  })));
    }
}

struct ChecksContext : NiltCommandContext {
    // Not owned: the test's shared_ptr has to outlive the context and the menus built from it.
    ImageEditorViewModel* model = nullptr;
    ImageEditorViewModel* viewModel() const override { return model; }
};

// Calls available() on each item of the tree, including the children of items that are themselves
// unavailable. The test needs these calls for the searching they cause and ignores the number
// returned.
int evaluateChecks(const std::vector<NiltMenuItem>& items)
{
    int enabled = 0;
    for (const NiltMenuItem& item : items)
        enabled += (item.available() ? 1 : 0) + evaluateChecks(item.children);
    return enabled;
}

// `count` one-pixel layers at the top level, every one selected, with a
// group of two below them.
std::shared_ptr<ImageEditorViewModel> selectedStack(int count)
{
    std::shared_ptr<ImageEditorViewModel> vm = test::makeViewModel(QSizeF(64, 64));
    ImageEditorDocument document = vm->document.get();
    // The new document's layer goes, and with it its id from the selection:
    // a selected id no layer holds costs a check one more search whenever
    // it orders first among the random ids, about one run in a hundred.
    document.layers.clear();
    // The active layer's id is not reset here. The loop below overwrites it, so `count` must be at
    // least 1 for the active id to name a layer.
    document.selectedLayerIDs.clear();
    QImage pixel(1, 1, QImage::Format_RGBA8888_Premultiplied);
    pixel.fill(Qt::red);
    // Made first, because the members need its id, but pushed after them so that it lies above
    // them. The group and its members stay unselected, which keeps the unselected part at three
    // layers for any `count`.
    ImageEditorLayer group = ImageEditorLayer::group(QStringLiteral("G"), QSizeF(64, 64));
    for (int i = 0; i < 2; ++i) {
        ImageEditorLayer member = ImageEditorLayer::make(QStringLiteral("M%1").arg(i), QSizeF(1, 1));
        member.image = PlatformImage(pixel);
        member.groupID = group.id;
        document.layers.push_back(std::move(member));
    }
    document.layers.push_back(std::move(group));
    for (int i = 0; i < count; ++i) {
        ImageEditorLayer layer = ImageEditorLayer::make(QStringLiteral("L%1").arg(i), QSizeF(1, 1));
        layer.image = PlatformImage(pixel);
        // Lays the layers out in rows of 64, one pixel each. Layer 130 lands at (2, 2), and the
        // last of 1000 at (39, 15), still inside the 64 by 64 canvas.
        layer.frame = QRectF(i % 64, i / 64, 1, 1);
        document.selectedLayerIDs.insert(layer.id);
        // Overwritten in each round, so the topmost layer ends up active.
        document.selectedLayerID = layer.id;
        document.layers.push_back(std::move(layer));
    }
    vm->document = std::move(document);
    return vm;
}

TEST(SelectionChecks, AMenuOpeningSearchesAsManyEntriesWhateverTheSelectionsSize)
{
    // Beyond the readings kept for the document as it is (the selected
    // positions, the summary), which the first opening makes and the next
    // ones share: each check searched the layers for every selected id.
    std::vector<std::int64_t> searched;
    for (const int count : {100, 1000}) {
        std::shared_ptr<ImageEditorViewModel> vm = selectedStack(count);
        ChecksContext context;
        context.model = vm.get();
        // This first opening pays for the kept readings. Without it their cost, which grows with
        // the number of layers, would be counted below.
        evaluateChecks(buildTopLevelMenu(NiltTopLevelMenu::layer, &context).items);
        // The counter is a running total shared by all documents, so just the difference across
        // the second opening means anything.
        const std::int64_t before = ImageEditorDocumentLayers::entriesSearched();
        evaluateChecks(buildTopLevelMenu(NiltTopLevelMenu::layer, &context).items);
        searched.push_back(ImageEditorDocumentLayers::entriesSearched() - before);
    }
    // One search per selected id in any check would make the second figure larger by at least 900,
    // so equality rules that out for the whole menu.
    EXPECT_EQ(searched[0], searched[1]);
    // Equal figures could still both be high. This bound keeps one opening below a single entry
    // per selected layer even for the smaller stack.
    EXPECT_LT(searched[1], 100);
}

} // namespace
} // namespace nilt
