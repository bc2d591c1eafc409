// The small editor operations the options bar and sidebar call that were
// new with them: the patch pattern's transform settings, the colour
// sampler options, the sidebar tab switch and the hint card's texts.
#include "support/ViewModelTestSupport.h"

#include "editor/ImageEditorViewModel.h"
#include "editor/components/NiltLeftSidebarTab.h"
#include "layers/ImageEditorLayerAlignment.h"
#include "panels/ImageEditorColorSamplerOptions.h"
#include "panels/ImageEditorLeftSidebarCommands.h"
#include "platform/L10n.h"
#include "selection/ImageEditorPatternPatch.h"
#include "ui/icons/NiltSymbolIcons.h"
#include "workspace/ImageEditorToolHintContent.h"

#include <gtest/gtest.h>

#include <limits>

namespace nilt {
namespace {

// The steps build on each other: each one starts from the scales the one before left behind, so
// their order matters.
TEST(PatchPatternSettings, LinkingCopiesTheWidthScaleAndLinkedScalesMoveTogether)
{
    auto model = test::makeViewModel(QSizeF(20, 20));
    auto& content = model->selectionSettings.patchPatternContent;
    // Not linked yet, so the height scale stays at 1.0. Linking then copies 1.5 across at once,
    // without waiting for the next change.
    setPatchPatternScaleX(*model, 1.5);
    EXPECT_EQ(content.get().scaleY, 1.0);
    setPatchPatternLinksAxisScales(*model, true);
    EXPECT_EQ(content.get().scaleY, 1.5);
    setPatchPatternScaleX(*model, 1.55);
    EXPECT_EQ(content.get().scaleY, 1.55);
    // Unlinking only stops the two moving together; both keep the 1.55 they had.
    setPatchPatternLinksAxisScales(*model, false);
    EXPECT_EQ(content.get().scaleX, 1.55);
    EXPECT_EQ(content.get().scaleY, 1.55);
    // Too large a value is cut to the upper limit of 4.0.
    setPatchPatternScaleY(*model, 99);
    EXPECT_EQ(content.get().scaleY, 4.0);
    // NaN fails every comparison, so a plain range check could let it through. It has to be caught
    // separately and gives the neutral scale 1.0, not one of the limits.
    setPatchPatternScaleY(*model, std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(content.get().scaleY, 1.0);
}

// The motif scale is not part of the transform: at 40 the transform still counts as identity, and
// resetting leaves the 40 alone.
TEST(PatchPatternSettings, ResetTransformLeavesTheMotifScaleAndOnlyCountsTheTransform)
{
    auto model = test::makeViewModel(QSizeF(20, 20));
    auto& content = model->selectionSettings.patchPatternContent;
    content.modify([](ImageEditorPatternFillContent& c) { c.scale = 40; });
    EXPECT_TRUE(isPatchPatternTransformIdentity(*model));
    // An angle, an offset and a flip together, so that a reset which forgets one of them is
    // noticed.
    content.modify([](ImageEditorPatternFillContent& c) {
        c.angle = 30;
        c.offsetX = 5;
        c.flipsVertically = true;
    });
    EXPECT_FALSE(isPatchPatternTransformIdentity(*model));
    // The smaller reset clears the offset and must leave the angle of 30 for the full reset below.
    resetPatchPatternOffset(*model);
    EXPECT_EQ(content.get().offsetX, 0);
    EXPECT_EQ(content.get().angle, 30);
    resetPatchPatternTransform(*model);
    EXPECT_TRUE(isPatchPatternTransformIdentity(*model));
    EXPECT_EQ(content.get().scale, 40);
    EXPECT_FALSE(content.get().flipsVertically);
}

TEST(PatchPatternSettings, TheSummaryNamesKindBlendRepeatScaleAngleAndOpacity)
{
    auto model = test::makeViewModel(QSizeF(20, 20));
    // Values chosen to lie on or next to a half, where rounding and cutting off give different
    // numbers.
    model->selectionSettings.patchPatternContent.modify([](ImageEditorPatternFillContent& c) {
        c.scale = 12.5;
        c.angle = -44.5;
        c.opacity = 0.555;
    });
    const ImageEditorPatternFillContent& c = model->selectionSettings.patchPatternContent.get();
    // The summary shows whole numbers with halves rounded away from zero: 12.5 becomes 13 and
    // -44.5 becomes -45, where rounding upwards would give -44. The opacity is a fraction, so
    // 0.555 is shown as 56 per cent.
    EXPECT_EQ(patchPatternSummary(*model),
              L10n::format(QStringLiteral("imageEditor.option.patchPatternSummary"), title(c.kind),
                           title(model->selectionSettings.patchPatternBlendMode.get()), title(c.repeatMode), 13, -45,
                           56));
}

TEST(ColorSamplerOptions, AnUnavailableSourceIsNotStoredAndTheCompositeShowsInstead)
{
    auto model = test::makeViewModel(QSizeF(20, 20));
    // Both the set of selected layers and the single selected layer are cleared; leaving either
    // would keep the document in a half-selected state.
    model->document.modify([](ImageEditorDocument& document) {
        document.selectedLayerIDs.clear();
        document.selectedLayerID.reset();
    });
    EXPECT_FALSE(isColorSamplerSourceAvailable(*model, ImageEditorColorSamplerSource::selectedLayer));
    // The setter reports the refusal by returning false, and the stored source remains the
    // composite.
    EXPECT_FALSE(setColorSamplerSource(*model, ImageEditorColorSamplerSource::selectedLayer));
    EXPECT_EQ(model->readouts.selectedColorSamplerSource.get(), ImageEditorColorSamplerSource::composite);
    EXPECT_TRUE(isColorSamplerSourceAvailable(*model, ImageEditorColorSamplerSource::composite));
    // Sample size and the adjustment layer option do not depend on a selected layer, so they are
    // stored even in this document.
    setColorSamplerSampleSize(*model, ImageEditorColorSamplerSampleSize::fiveByFive);
    EXPECT_EQ(model->readouts.selectedColorSamplerSampleSize.get(), ImageEditorColorSamplerSampleSize::fiveByFive);
    setColorSamplerIgnoresAdjustmentLayers(*model, true);
    EXPECT_TRUE(model->readouts.colorSamplerIgnoresAdjustmentLayers.get());
}

TEST(LeftSidebarTab, TheComponentsTabEndsSmartFilterMaskEditingEvenWhenAlreadyShown)
{
    auto model = test::makeViewModel(QSizeF(20, 20));
    // A random id is enough, since only its presence is tested and no layer has to own such a
    // mask.
    model->readouts.editingSmartFilterMaskID = QUuid::createUuid();
    // Going to the tools tab must leave the mask editing alone; only the components tab ends it.
    selectLeftSidebarTab(*model, NiltLeftSidebarTab::tools);
    EXPECT_TRUE(model->readouts.editingSmartFilterMaskID.get().has_value());
    selectLeftSidebarTab(*model, NiltLeftSidebarTab::components);
    EXPECT_FALSE(model->readouts.editingSmartFilterMaskID.get().has_value());
    // Started again while the components tab is already showing. Choosing the same tab once more
    // must still end the editing, so selectLeftSidebarTab may not return early when the tab is
    // unchanged.
    model->readouts.editingSmartFilterMaskID = QUuid::createUuid();
    selectLeftSidebarTab(*model, NiltLeftSidebarTab::components);
    EXPECT_FALSE(model->readouts.editingSmartFilterMaskID.get().has_value());
    EXPECT_EQ(model->workspace.selectedLeftSidebarTab.get(), NiltLeftSidebarTab::components);
}

// The card follows the selected tool until the components tab is shown, and then describes the
// library instead.
TEST(ToolHintCard, TheTitleRowCarriesTheToolSymbolOrTheLibrarySymbol)
{
    auto model = test::makeViewModel(QSizeF(20, 20));
    model->tool.selectedTool = ImageEditorTool::marquee;
    EXPECT_EQ(toolHintContent(*model).symbol, QStringLiteral("rectangle.dashed"));
    model->tool.selectedTool = ImageEditorTool::paintBucket;
    // The paint bucket has no symbol name here, so whoever shows the card must cope with an empty
    // one.
    EXPECT_TRUE(toolHintContent(*model).symbol.isEmpty());
    // The paint bucket is still selected, so a symbol appearing now can only come from the tab.
    model->workspace.selectedLeftSidebarTab = NiltLeftSidebarTab::components;
    const ImageEditorToolHintContent library = toolHintContent(*model);
    EXPECT_EQ(library.symbol, QStringLiteral("square.grid.2x2"));
    EXPECT_EQ(library.title, L10n::string(QStringLiteral("nilt.leftSidebar.components")));
    EXPECT_EQ(library.value, QStringLiteral("components"));
}

} // namespace
} // namespace nilt

namespace nilt {
namespace {

// Looks up every name in the icon table, so a missing entry fails here with the name in the
// message.
TEST(OptionsBarSymbols, EverySymbolTheBarTheSidebarAndTheRailUseIsInTheIconTable)
{
    // Goes through all values of the enum, so a tool added later is checked without touching this
    // test.
    for (ImageEditorTool tool : allCases<ImageEditorTool>()) {
        if (tool == ImageEditorTool::paintBucket)
            continue; // drawn, never looked up
        EXPECT_TRUE(niltSymbolIconEntry(symbolName(tool)).has_value()) << symbolName(tool).toStdString();
    }
    // Names written out by hand, which no enum supplies. A new symbol of this kind has to be added
    // here to be covered.
    for (const char* symbol : {"arrow.uturn.backward",
                               "arrow.uturn.forward",
                               "wind",
                               "align.horizontal.left",
                               "align.horizontal.center",
                               "align.horizontal.right",
                               "align.vertical.top",
                               "align.vertical.center",
                               "align.vertical.bottom",
                               "rectangle.split.3x1",
                               "rectangle.split.1x3",
                               "distribute.horizontal.left",
                               "distribute.horizontal.right",
                               "distribute.vertical.top",
                               "distribute.vertical.bottom",
                               "arrow.left.and.right",
                               "arrow.up.and.down",
                               "circle.inset.filled",
                               "slider.horizontal.3",
                               "wrench.and.screwdriver",
                               "square.grid.2x2",
                               "arrow.left.arrow.right",
                               "xmark.circle",
                               "arrow.counterclockwise",
                               "eraser.fill",
                               "pencil.tip",
                               "circle.grid.cross",
                               "drop.halffull",
                               "circle.dotted",
                               "scribble.variable",
                               "pencil"})
        EXPECT_TRUE(niltSymbolIconEntry(QString::fromLatin1(symbol)).has_value()) << symbol;
    // Alignment edges and both kinds of distribution are taken from their enums like the tools,
    // with no exception for any value.
    for (ImageEditorLayerAlignment edge : allCases<ImageEditorLayerAlignment>())
        EXPECT_TRUE(niltSymbolIconEntry(symbolName(edge)).has_value()) << symbolName(edge).toStdString();
    for (ImageEditorLayerDistribution distribution : allCases<ImageEditorLayerDistribution>())
        EXPECT_TRUE(niltSymbolIconEntry(symbolName(distribution)).has_value())
            << symbolName(distribution).toStdString();
    for (ImageEditorLayerSpacingDistribution distribution : allCases<ImageEditorLayerSpacingDistribution>())
        EXPECT_TRUE(niltSymbolIconEntry(symbolName(distribution)).has_value())
            << symbolName(distribution).toStdString();
}

} // namespace
} // namespace nilt
