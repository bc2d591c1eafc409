// The row menu's own context commands on a view model: each acts on the
// clicked row's context layers and selects the clicked layer first when it
// is not part of the selection.
#include "layers/StackFixture.h"

#include "layers/ImageEditorLayerContextCommands.h"
#include "layers/masks/ImageEditorMaskContextActions.h"

#include <gtest/gtest.h>

namespace nilt {
namespace {

using K = ImageEditorLayerLockKind;
using Mask = ImageEditorLayerMaskContextAction;
using Visibility = ImageEditorLayerVisibilityContextAction;

// Runs the row commands straight on a view model, without a menu or a window. A test adjusts the
// stack first, because install is what puts its layers and the named selection into the model; a
// later install starts a new scenario in the same test. Commands receive the clicked layer by id,
// so the click can fall inside or outside the selection, and that decides which layers are
// touched. Results are read back from the model as layer fields, selected names and the active
// name. The can... functions are checked beside the commands they guard, since a refused command
// must leave the model as it was.
struct ContextFixture : test::StackFixture {
    ContextFixture()
    {
        stack.add("Bottom");
        stack.add("Middle");
        stack.add("Top");
    }
    QUuid id(const char* name) { return stack.id(QString::fromLatin1(name)); }
    static PlatformImage maskImage() { return test::ViewModelFixture::image(4, 4, Qt::white); }
};

// The clicked id decides the scope: if it is in the selection, the whole selection is the context;
// otherwise the click replaces the selection with that one layer.
TEST(LayerRowContextCommands, ALockActsOnTheClickedLayerOrTheWholeSelection)
{
    ContextFixture f;
    f.install({"Bottom", "Middle"});
    // Outside the selection: the clicked layer alone, which becomes the selection.
    ASSERT_TRUE(applyContextLock(f.vm, f.id("Top"), K::position, true));
    // A position lock sets locksPosition, while the full lock further down sets isLocked, so the
    // two halves of the test read different fields.
    EXPECT_TRUE(f.layer("Top").locksPosition);
    EXPECT_FALSE(f.layer("Bottom").locksPosition);
    EXPECT_EQ(f.selectedNames(), QStringList{"Top"});

    // Inside the selection: every selected layer, the selection kept.
    f.install({"Bottom", "Middle"});
    // Middle is clicked, yet Bottom is locked too because both are selected. The install above is
    // needed since the first command left Top as the selection.
    ASSERT_TRUE(applyContextLock(f.vm, f.id("Middle"), K::full, true));
    EXPECT_TRUE(f.layer("Bottom").isLocked);
    EXPECT_TRUE(f.layer("Middle").isLocked);
    EXPECT_EQ(f.selectedNames(), (QStringList{"Bottom", "Middle"}));
}

// An item is on when at least one context layer would end up different. Only Top is selected here,
// so clicking Middle or Bottom gives a context of that one layer.
TEST(LayerRowContextCommands, LockItemsAreEnabledOnlyWhenTheyWouldChangeAContextLayer)
{
    ContextFixture f;
    f.stack["Top"].isLocked = true;
    f.stack["Middle"].locksPosition = true;
    f.install({"Top"});
    struct Case {
        const char* clicked;
        K kind;
        bool locked;
        bool enabled;
    };
    // Top is fully locked, so locking it again is off and unlocking is on. Middle has only the
    // position lock, yet full unlock is on, because releasing everything would still change it.
    // Bottom has no lock at all, so full unlock is off, while adding a pixel lock is on.
    const Case cases[] = {
        {"Top", K::full, true, false},        {"Top", K::full, false, true},        {"Middle", K::full, false, true},
        {"Middle", K::position, false, true}, {"Middle", K::position, true, false}, {"Bottom", K::full, false, false},
        {"Bottom", K::pixels, true, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(canApplyContextLock(f.vm, f.id(c.clicked), c.kind, c.locked), c.enabled)
            << c.clicked << " " << int(c.kind) << " " << c.locked;
    }
    // A command whose test fails changes nothing, the selection included.
    EXPECT_FALSE(applyContextLock(f.vm, f.id("Bottom"), K::full, false));
    // Bottom lies outside the selection and would have become the selection had the command gone
    // ahead. Top still being selected shows that the test runs before the selection is touched.
    EXPECT_EQ(f.selectedNames(), QStringList{"Top"});
    // An id that belongs to no layer gives nothing to change, so the item is off.
    EXPECT_FALSE(canApplyContextLock(f.vm, QUuid::createUuid(), K::full, true));
}

TEST(LayerRowContextCommands, ShowAllNeedsAHiddenLayerAndKeepsTheSelection)
{
    ContextFixture f;
    f.install({"Top"});
    // Every layer is visible at this point, so neither showing all nor showing Bottom would change
    // anything.
    EXPECT_FALSE(canPerformVisibilityContextAction(f.vm, f.id("Bottom"), Visibility::showAll));
    EXPECT_FALSE(canPerformVisibilityContextAction(f.vm, f.id("Bottom"), Visibility::show));

    ASSERT_TRUE(performVisibilityContextAction(f.vm, f.id("Bottom"), Visibility::hide));
    EXPECT_FALSE(f.layer("Bottom").isVisible);
    // Hide follows the usual rule and selects the row clicked outside the selection.
    EXPECT_EQ(f.selectedNames(), QStringList{"Bottom"});

    f.stack["Bottom"].isVisible = false;
    f.install({"Top"});
    // The clicked Middle is visible and unselected. Show all still reveals Bottom, because it
    // looks at the whole document, and for the same reason it leaves the selection on Top instead
    // of moving it to Middle.
    ASSERT_TRUE(performVisibilityContextAction(f.vm, f.id("Middle"), Visibility::showAll));
    EXPECT_TRUE(f.layer("Bottom").isVisible);
    EXPECT_EQ(f.selectedNames(), QStringList{"Top"});
}

TEST(LayerRowContextCommands, MaskEditWorksOnTheClickedLayersOwnMask)
{
    ContextFixture f;
    f.stack["Middle"].setMask(ContextFixture::maskImage());
    f.install({"Middle", "Top"}); // Top is active
    // Top has no mask of its own: Edit is off even though Middle has one.
    EXPECT_FALSE(canPerformLayerMaskContextAction(f.vm, f.id("Top"), Mask::edit));
    ASSERT_TRUE(performLayerMaskContextAction(f.vm, f.id("Middle"), Mask::edit));
    // Middle is already in the selection, so both layers stay selected and only the active layer
    // moves from Top to Middle. Mask editing applies to the active layer, hence the move.
    EXPECT_EQ(f.activeName(), QStringLiteral("Middle"));
    EXPECT_EQ(f.selectedNames(), (QStringList{"Middle", "Top"}));
    EXPECT_TRUE(f.vm.readouts.isEditingLayerMask.get());
}

TEST(LayerRowContextCommands, MaskAvailabilityFollowsLocks)
{
    ContextFixture f;
    f.stack["Middle"].setMask(ContextFixture::maskImage());
    f.stack["Bottom"].setMask(ContextFixture::maskImage());
    f.stack["Bottom"].isLocked = true;
    f.install({"Top"});
    // Reveal all creates a mask, so it needs a layer without one: Top qualifies, Middle does not.
    // Delete, toggle and invert need an existing mask and an unlocked layer.
    EXPECT_TRUE(canPerformLayerMaskContextAction(f.vm, f.id("Top"), Mask::revealAll));
    EXPECT_FALSE(canPerformLayerMaskContextAction(f.vm, f.id("Middle"), Mask::revealAll));
    EXPECT_TRUE(canPerformLayerMaskContextAction(f.vm, f.id("Middle"), Mask::deleteMask));
    // A locked layer's mask stays.
    EXPECT_FALSE(canPerformLayerMaskContextAction(f.vm, f.id("Bottom"), Mask::deleteMask));
    EXPECT_FALSE(canPerformLayerMaskContextAction(f.vm, f.id("Bottom"), Mask::toggleEnabled));
    EXPECT_TRUE(canPerformLayerMaskContextAction(f.vm, f.id("Middle"), Mask::invert));
    EXPECT_FALSE(canPerformLayerMaskContextAction(f.vm, f.id("Bottom"), Mask::invert));

    const ImageEditorDocument before = f.vm.document.get();
    ASSERT_TRUE(performLayerMaskContextAction(f.vm, f.id("Top"), Mask::revealAll));
    EXPECT_TRUE(f.layer("Top").mask.has_value());
    // A single undo takes the new mask away again.
    f.vm.undo();
    EXPECT_FALSE(f.layer("Top").mask.has_value());
}

TEST(LayerRowContextCommands, ExportSelectsTheClickedLayerAndOpensTheSheetOnItsScope)
{
    ContextFixture f;
    // Pushed straight into the layer list, so it ends up last; its id is read from the back of the
    // installed layers below.
    f.stack.layers.push_back(ImageEditorLayer::adjustmentLayer(QStringLiteral("Curves"),
                                                               ImageEditorAdjustment::brightness, {}, QSizeF(4, 4), 1));
    f.install({"Bottom", "Middle"});
    const QUuid adjustment = f.layers().back().id;
    // The adjustment layer is outside the selection and so is the whole context. With nothing in
    // it to export, the command refuses and the sheet stays closed.
    EXPECT_FALSE(canExportLayersFromContext(f.vm, adjustment));
    EXPECT_FALSE(exportLayersFromContext(f.vm, adjustment));
    EXPECT_FALSE(f.vm.documentLevel.isExportSheetPresented.get());

    ASSERT_TRUE(exportLayersFromContext(f.vm, f.id("Middle")));
    // Middle belongs to a selection of two, which gives the plural scope. The click on Top below
    // narrows the selection to one layer and gives the singular scope.
    EXPECT_EQ(f.vm.documentLevel.exportSettings.get().scope, ImageEditorExportScope::selectedLayers);
    EXPECT_TRUE(f.vm.documentLevel.isExportSheetPresented.get());

    // Closed by hand so that the second export starts with no sheet open.
    f.vm.documentLevel.isExportSheetPresented = false;
    ASSERT_TRUE(exportLayersFromContext(f.vm, f.id("Top")));
    EXPECT_EQ(f.selectedNames(), QStringList{"Top"});
    EXPECT_EQ(f.vm.documentLevel.exportSettings.get().scope, ImageEditorExportScope::selectedLayer);
}

TEST(LayerRowContextCommands, TheFigmaSourceLinkSelectsTheLayersNode)
{
    ContextFixture f;
    f.stack["Top"].niltFigma.edit().niltFigmaSourceURL =
        QUrl(QStringLiteral("https://www.figma.com/design/AbCdEf123/Poster"));
    // Node ids are stored with a colon but written with a hyphen in the link, so 12:34 becomes
    // node-id=12-34. The stored URL has no query, so the id must come from this field.
    f.stack["Top"].niltFigma.edit().niltFigmaSourceID = QStringLiteral("12:34");
    f.install({"Top"});
    EXPECT_FALSE(figmaSourceURL(f.vm, f.id("Bottom")).has_value());
    const std::optional<QUrl> link = figmaSourceURL(f.vm, f.id("Top"));
    ASSERT_TRUE(link.has_value());
    EXPECT_TRUE(link->toString().contains(QStringLiteral("node-id=12-34"))) << link->toString().toStdString();
}

} // namespace
} // namespace nilt
