/*
 * Asks which layers a clipping, mask, lock, link, label or delete command would act on, and
 * compares the answers with small stacks built for each test. Two forms of query occur: lists of
 * indices into the stack, counted from the bottom, and yes or no answers that have to agree with
 * those lists. A query about a row uses the whole selection when the row is part of it and the row
 * alone when it is not. Mask queries use the active layer when nothing is selected.
 */
#include "layers/ImageEditorLayerTargetQueries.h"
#include "layers/SelectFixture.h"

#include "editor/layers/ImageEditorLayerSelection.h"
#include "editor/layers/ImageEditorLayerSelectionCommands.h"
#include "layers/ImageEditorLayerHierarchyCommands.h"
#include "layers/ImageEditorLayerHierarchyDeletion.h"
#include "layers/ImageEditorLayerLinks.h"
#include "layers/ImageEditorLayerLockCommands.h"

#include <gtest/gtest.h>

namespace nilt {
namespace {

using test::SelectEditor;

// Makes a 4 by 4 adjustment layer with default settings. The clipping tests need one since an
// adjustment can clip onto a layer below but can't serve as the base for another.
ImageEditorLayer adjustment(const QString& name)
{
    return ImageEditorLayer::adjustmentLayer(name, ImageEditorAdjustment{}, ImageEditorAdjustmentSettings{},
                                             QSizeF(4, 4), 1);
}

TEST(LayerTargetQueries, ClippingBases)
{
    // Bases are looked for among siblings only. OverGroup has just Group below it in Outer and
    // finds none, as Bottom belongs to another parent; Adjust, with Outer and Bottom below it at
    // the top level, does find one. From the bottom up the stack is Bottom, Member, Group,
    // OverGroup, Outer, Adjust, Clipped.
    SelectEditor e;
    e.add("Bottom");
    e.add("Member", "Group");
    e.group("Group", "Outer");
    e.add("OverGroup", "Outer");
    e.group("Outer");
    e.push(adjustment("Adjust"));
    e.add("Clipped");
    e.change("Clipped", [](ImageEditorLayer& l) { l.isClippingMask = true; });

    struct Case {
        const char* name;
        bool creatable;
    };
    const Case cases[] = {
        {"Bottom", false}, // nothing below
        {"Member", false}, // alone in its group
        {"OverGroup", false}, // only a group below it in its parent
        {"Adjust", true}, // adjustments may clip onto a base
        {"Clipped", false}, // already clipping
    };
    for (const Case& c : cases) {
        EXPECT_EQ(clippingMaskCreationIndices(e.vm, e.ids({c.name})).size(), c.creatable ? 1u : 0u) << c.name;
        e.select({c.name}, c.name);
        // Toggling also covers release, so Clipped can be toggled though no clipping mask can be
        // created on it.
        EXPECT_EQ(canToggleClippingMask(e.vm), c.creatable || QString(c.name) == "Clipped") << c.name;
    }

    // One clipping layer among others gives mixed. Clipped is part of the selection, so its row
    // answers for all three, and create wins because Adjust can still be clipped; Member lies
    // outside the selection, stands for itself and has neither action.
    e.select({"Adjust", "Clipped", "Bottom"}, "Adjust");
    EXPECT_EQ(clippingMaskSelectionState(e.vm), ImageEditorClippingMaskSelectionState::mixed);
    EXPECT_TRUE(canChangeClippingMasks(e.vm));
    EXPECT_EQ(clippingMaskContextAction(e.vm, e.id("Clipped")), ImageEditorLayerClippingMaskContextAction::create);
    EXPECT_EQ(clippingMaskContextAction(e.vm, e.id("Member")), std::nullopt);
    e.select({"Clipped"}, "Clipped");
    EXPECT_EQ(clippingMaskSelectionState(e.vm), ImageEditorClippingMaskSelectionState::on);
    EXPECT_EQ(clippingMaskContextAction(e.vm, e.id("Clipped")), ImageEditorLayerClippingMaskContextAction::release);
}

// On a stack large enough to be searched through its id table, asked again
// and again as the window's refreshes ask: the answers of a walk over every
// layer, a selected id no layer holds counting for nothing.
TEST(LayerTargetQueries, SelectionQueriesOfALargeStackAnswerForTheSelectedLayersOnly)
{
    SelectEditor e;
    for (int i = 0; i < 400; ++i)
        e.add(QStringLiteral("L%1").arg(i));
    e.change("L10", [](ImageEditorLayer& l) { l.isClippingMask = true; });
    e.change("L20", [](ImageEditorLayer& l) { l.setMask(PlatformImage(QSizeF(4, 4), QImage())); });
    e.change("L5", [](ImageEditorLayer& l) { l.isLocked = true; });
    // Both ids are read first because the link is written on both ends, each layer naming the
    // other.
    const QUuid l10 = e.id("L10");
    const QUuid l300 = e.id("L300");
    e.change("L10", [&](ImageEditorLayer& l) { l.linkedLayerIDs = {l300}; });
    e.change("L300", [&](ImageEditorLayer& l) { l.linkedLayerIDs = {l10}; });
    struct Case {
        QStringList selected;
        bool withStaleID;
        ImageEditorClippingMaskSelectionState clipping;
        bool hasMask;
        const char* topmost;
        bool unlockable;
        bool linkable;
        bool linked;
    };
    // The first row holds one layer and the second a pair that is already linked, so neither can
    // be linked. In the third, L5 is the locked layer that makes unlocking possible. The last has
    // an id selected but no layer, so its answers are those of an empty selection.
    const Case cases[] = {
        {{"L10"}, false, ImageEditorClippingMaskSelectionState::on, false, "L10", false, false, true},
        {{"L10", "L300"}, true, ImageEditorClippingMaskSelectionState::mixed, false, "L300", false, false, true},
        {{"L5", "L20", "L399"}, true, ImageEditorClippingMaskSelectionState::off, true, "L399", true, true, false},
        {{}, true, ImageEditorClippingMaskSelectionState::off, false, nullptr, false, false, false},
    };
    for (const Case& c : cases) {
        e.select(c.selected);
        if (c.withStaleID)
            e.edit([](ImageEditorDocument& d) { d.selectedLayerIDs.insert(QUuid::createUuid()); });
        const QString where = c.selected.join(',');
        SCOPED_TRACE(where.toStdString());
        // A context row inside the selection stands for the layers selected.
        const QStringList context = c.selected.contains("L20") ? c.selected : QStringList{"L20"};
        for (int asked = 0; asked < 12; ++asked) {
            EXPECT_EQ(clippingMaskSelectionState(e.vm), c.clipping);
            EXPECT_EQ(selectedLayersHaveMask(e.vm), c.hasMask);
            EXPECT_EQ(topmostSelectedLayerID(e.vm.document.get()),
                      c.topmost ? std::optional<QUuid>(e.id(c.topmost)) : std::nullopt);
            EXPECT_EQ(canSetLockOfSelectedLayers(e.vm, ImageEditorLayerLockKind::full, false), c.unlockable);
            // Locking stays possible for L5, L20 and L399 although L5 is locked, as the other two
            // are not. The stale id alone gives nothing to lock.
            EXPECT_EQ(canSetLockOfSelectedLayers(e.vm, ImageEditorLayerLockKind::full, true), !c.selected.isEmpty());
            EXPECT_EQ(canLinkSelectedLayers(e.vm), c.linkable);
            EXPECT_EQ(selectedLayersHaveLinks(e.vm), c.linked);
            EXPECT_TRUE(documentHasLinks(e.vm));
            EXPECT_EQ(e.names(contextActionLayerIDs(e.vm, e.id("L20"))), context);
        }
        // Inverting takes every other layer, the stale id left behind.
        invertLayerSelection(e.vm);
        // For L5, L20 and L399 plus the stale id this is 397. Keeping the stale id would give 398,
        // and subtracting the size of the selected set would give 396.
        EXPECT_EQ(e.vm.document.get().selectedLayerIDs.size(), 400u - std::size_t(c.selected.size()));
        EXPECT_TRUE(std::ranges::none_of(c.selected, [&](const QString& name) { return e.selected().contains(name); }));
    }
}

TEST(LayerTargetQueries, AdjustmentBelowIsNoBaseAndLockedGroupsBlock)
{
    SelectEditor e;
    e.push(adjustment("Adjust"));
    e.add("Pixels");
    EXPECT_TRUE(clippingMaskCreationIndices(e.vm, e.ids({"Pixels"})).empty());

    SelectEditor locked;
    locked.add("Base", "Group");
    locked.add("Clip", "Group");
    locked.group("Group");
    locked.change("Clip", [](ImageEditorLayer& l) { l.isClippingMask = true; });
    // The lock sits on Group and not on Clip, so the release is blocked through the parent.
    locked.change("Group", [](ImageEditorLayer& l) { l.isLocked = true; });
    EXPECT_TRUE(clippingMaskCreationIndices(locked.vm, locked.ids({"Clip"})).empty());
    EXPECT_TRUE(clippingMaskReleaseIndices(locked.vm, locked.ids({"Clip"})).empty());
    // A pixel lock does not block.
    locked.change("Group", [](ImageEditorLayer& l) {
        l.isLocked = false;
        l.locksPixels = true;
    });
    EXPECT_EQ(clippingMaskReleaseIndices(locked.vm, locked.ids({"Clip"})), std::vector<qsizetype>({1}));
}

TEST(LayerTargetQueries, LayerMaskTargetsFallBackToTheActiveLayer)
{
    SelectEditor e;
    e.add("A");
    e.add("B");
    // Nothing is selected and A is active, so A is the one target: it can take a mask and has none
    // to delete.
    e.select({}, "A");
    EXPECT_TRUE(canAddLayerMasks(e.vm));
    EXPECT_FALSE(canDeleteLayerMasks(e.vm));
    EXPECT_FALSE(selectedLayersHaveMask(e.vm));
    e.change("B", [](ImageEditorLayer& l) { l.setMask(ImageEditorViewModel::makeClearImage(QSizeF(4, 4))); });
    e.select({"A", "B"}, "A");
    // A mixed selection is split: A at index 0 has no mask and can gain one, B at index 1 has one
    // to lose.
    EXPECT_EQ(layerMaskAdditionIndices(e.vm), std::vector<qsizetype>({0}));
    EXPECT_EQ(layerMaskDeletionIndices(e.vm), std::vector<qsizetype>({1}));
    EXPECT_TRUE(selectedLayersHaveMask(e.vm));
    e.select({}, {});
    EXPECT_FALSE(canAddLayerMasks(e.vm));
}

// Add Mask, Delete Mask and Delete answer from the first selected layer
// that decides them: over every selection of a small stack of masked,
// locked and grouped layers, the answers are whether their target lists
// hold any.
TEST(LayerTargetQueries, MaskAndDeleteAnswersAreWhetherTheirTargetsHoldAny)
{
    SelectEditor e;
    e.add("Plain");
    e.add("Masked");
    e.add("Locked");
    e.add("InLocked", "LockedGroup");
    e.group("LockedGroup");
    e.add("InOpen", "Open");
    e.add("MaskedInOpen", "Open");
    e.group("Open");
    const auto mask = [](ImageEditorLayer& l) { l.setMask(ImageEditorViewModel::makeClearImage(QSizeF(4, 4))); };
    e.change("Masked", mask);
    e.change("MaskedInOpen", mask);
    e.change("Locked", [](ImageEditorLayer& l) { l.isLocked = true; });
    e.change("LockedGroup", [](ImageEditorLayer& l) { l.isLocked = true; });
    const QStringList names = {"Plain",       "Masked", "Locked",       "InLocked",
                               "LockedGroup", "InOpen", "MaskedInOpen", "Open"};
    // Each bit of picked stands for one name, so eight names give 256 selections. The empty one
    // runs eight times, once for each active layer, and the other 255 run once, which makes 263
    // rounds.
    for (unsigned picked = 0; picked < (1u << names.size()); ++picked) {
        QStringList selection;
        for (qsizetype i = 0; i < names.size(); ++i) {
            if (picked & (1u << i))
                selection.push_back(names[i]);
        }
        // With nothing selected the active layer is the target.
        for (const QString& active : selection.isEmpty() ? names : QStringList{selection.front()}) {
            e.select(selection, active);
            const ImageEditorDocument& document = e.vm.document.get();
            const std::string what =
                (selection.join(QStringLiteral(", ")) + QStringLiteral(" / ") + active).toStdString();
            EXPECT_EQ(canAddLayerMasks(e.vm), !layerMaskAdditionIndices(e.vm).empty()) << what;
            EXPECT_EQ(canDeleteLayerMasks(e.vm), !layerMaskDeletionIndices(e.vm).empty()) << what;
            EXPECT_EQ(canDeleteSelectedLayers(e.vm),
                      !ImageEditorLayerHierarchyDeletion::deletedLayerIDs(
                           document.layers, document.selectedLayerIDs,
                           [&](const ImageEditorLayer& layer) { return document.isLayerLockedInHierarchy(layer); })
                           .empty())
                << what;
        }
    }
}

TEST(LayerTargetQueries, LabelColourOfARowsContextLayers)
{
    SelectEditor e;
    e.add("A");
    e.add("B");
    e.add("Red");
    e.change("Red", [](ImageEditorLayer& l) { l.labelColor = ImageEditorLayerLabelColor::red; });
    e.select({"A", "B"}, "A");
    const auto red = std::optional(ImageEditorLayerLabelColor::red);
    const auto blue = std::optional(ImageEditorLayerLabelColor::blue);
    // Red is outside the selection of A and B, so its row answers for Red alone. Applying the
    // colour it has changes nothing, while blue would.
    EXPECT_TRUE(contextLabelColorIsApplied(e.vm, e.id("Red"), red));
    EXPECT_FALSE(contextLabelColorWouldChange(e.vm, e.id("Red"), red));
    EXPECT_TRUE(contextLabelColorWouldChange(e.vm, e.id("Red"), blue));
    EXPECT_TRUE(contextLabelColorIsApplied(e.vm, e.id("A"), std::nullopt));
    // An id no layer holds differs from a layer without a label: having no colour counts as
    // applied for A, but not here.
    EXPECT_FALSE(contextLabelColorIsApplied(e.vm, QUuid::createUuid(), std::nullopt));
    EXPECT_FALSE(contextLabelColorWouldChange(e.vm, QUuid::createUuid(), red));
    EXPECT_EQ(layerLabelColor(e.vm, e.id("Red")), red);
    EXPECT_EQ(activeLayerLabelColor(e.vm), std::nullopt);
}

} // namespace
} // namespace nilt
