// The status summaries of the panels the Window menu reaches, without a window.
#include "support/ViewModelTestSupport.h"

#include "commands/NiltCommandContext.h"
#include "commands/NiltMenuBuilder.h"
#include "document/ImageEditorColorSwatch.h"
#include "editor/ImageEditorViewModel.h"
#include "paint/ImageEditorToolOptionShortcuts.h"
#include "panels/ImageEditorPanelSummaries.h"
#include "panels/ImageEditorWindowMenuCommands.h"
#include "panels/ImageEditorWorkspaceCommands.h"
#include "platform/EnumNames.h"
#include "platform/L10n.h"

#include <gtest/gtest.h>

namespace nilt {
namespace {

// The expected strings for the character summary's on/off fields, looked up at each call through
// the same localization the summary uses.
QString on() { return L10n::string(QStringLiteral("imageEditor.characterPanel.enabled")); }
QString off() { return L10n::string(QStringLiteral("imageEditor.characterPanel.disabled")); }

// Each expectation is the whole localized text formatted from numbers already clamped and rounded,
// so a wrong limit, a wrong rounding or swapped arguments all fail here.
TEST(PanelSummaries, NumbersAreClampedAndRoundedHalfAwayFromZero)
{
    auto viewModel = test::makeViewModel();
    ImageEditorViewModel& vm = *viewModel;
    // 12.5 is exact in binary, so it is a true tie and must give 13, where rounding to even would
    // give 12. The opacity 0.125 becomes 12.5 percent and tests the same tie after scaling.
    vm.brush.brushSize = 12.5;
    vm.brush.opacity = 0.125;
    vm.brush.hardness = 0.5;
    vm.tool.selectedTool = ImageEditorTool::brush;
    EXPECT_EQ(brushesPanelSummary(vm), L10n::format(QStringLiteral("imageEditor.status.brushesPanelSummary"),
                                                    title(ImageEditorTool::brush), qint64(13), qint64(13), qint64(50)));

    auto& text = vm.textTool;
    // The outer spaces and line breaks are trimmed, which leaves "Title" in the summary.
    text.textValue = QStringLiteral(" \n  Title \n");
    // A size of 300 is held to 240. Below, the character spacing of -20 stops at -8 and the line
    // spacing of -4 stops at 0. Bold is the one flag switched on, so the other three read as off.
    text.textSize = 300;
    text.textBold = true;
    text.textCharacterSpacing = -20;
    text.textLineSpacing = -4;
    EXPECT_EQ(characterPanelSummary(vm),
              L10n::format(QStringLiteral("imageEditor.status.characterPanelSummary"), QStringLiteral("Title"),
                           qint64(240), on(), off(), off(), off(), qint64(-8), qint64(0)));
    // Text of nothing but whitespace trims to empty, and the placeholder wording takes its place.
    text.textValue = QStringLiteral(" \n\t ");
    EXPECT_TRUE(
        characterPanelSummary(vm).contains(L10n::string(QStringLiteral("imageEditor.characterPanel.emptyText"))));

    text.selectedTextAlignment = ImageEditorTextAlignment::justified;
    // Each box and indent value hits a limit or a tie: 20000 is held to 12000, 99.5 rounds to 100,
    // -3 rises to 0 and 900 drops to 800.
    text.textBoxWidth = 20000;
    text.textBoxHeight = 99.5;
    text.textLeftIndent = -3;
    text.textRightIndent = 900;
    // The first-line indent may be negative. -2.5 must round away from zero to -3, where adding a
    // half and flooring would give -2.
    text.textFirstLineIndent = -2.5;
    EXPECT_EQ(paragraphPanelSummary(vm), L10n::format(QStringLiteral("imageEditor.status.paragraphPanelSummary"),
                                                      title(ImageEditorTextAlignment::justified), qint64(12000),
                                                      qint64(100), qint64(0), qint64(800), qint64(-3)));
    // The lower limit mirrors the upper one, so -900 stops at -800. The other fields keep their
    // values from above.
    text.textFirstLineIndent = -900;
    EXPECT_TRUE(paragraphPanelSummary(vm).endsWith(L10n::format(
        QStringLiteral("imageEditor.status.paragraphPanelSummary"), title(ImageEditorTextAlignment::justified),
        qint64(12000), qint64(100), qint64(0), qint64(800), qint64(-800))));
}

TEST(PanelSummaries, OptionsUseTheSpongeFormOnlyForTheSponge)
{
    auto viewModel = test::makeViewModel();
    ImageEditorViewModel& vm = *viewModel;
    vm.brush.brushSize = 20;
    vm.brush.opacity = 0.5;
    vm.brush.hardness = 0.8;
    // Both are ties that round up: a feather of 2.5 shows as 3, and a tolerance of 0.125 shows as
    // 13 percent.
    vm.selectionSettings.feather = 2.5;
    vm.selectionSettings.tolerance = 0.125;
    // The summary shows the short label of the selection mode, whose key is the normal title key
    // with ".short" added.
    const QString mode = L10n::string(titleKey(vm.selectionSettings.selectionMode.get()) + QStringLiteral(".short"));
    vm.tool.selectedTool = ImageEditorTool::move;
    EXPECT_EQ(optionsPanelSummary(vm),
              L10n::format(QStringLiteral("imageEditor.status.optionsPanelSummary"), title(ImageEditorTool::move), mode,
                           qint64(20), qint64(50), qint64(80), qint64(3), qint64(13)));
    // Only the tool changes here. The sponge text takes five values and drops feather and
    // tolerance, although both are still set.
    vm.tool.selectedTool = ImageEditorTool::sponge;
    EXPECT_EQ(optionsPanelSummary(vm),
              L10n::format(QStringLiteral("imageEditor.status.spongeOptionsPanelSummary"),
                           title(ImageEditorTool::sponge), mode, qint64(20), qint64(50), qint64(80)));
}

TEST(PanelSummaries, StylesListEnabledEffectsInTheirOrderAndSwatchesTheirNames)
{
    auto viewModel = test::makeViewModel();
    ImageEditorViewModel& vm = *viewModel;
    // Held by value, so the name can still be compared after the document has been modified below.
    const std::optional<ImageEditorLayer> layer = vm.document.get().selectedLayer();
    ASSERT_TRUE(layer);
    EXPECT_EQ(stylesPanelSummary(vm), L10n::format(QStringLiteral("imageEditor.status.stylesPanelSummary"), layer->name,
                                                   L10n::string(QStringLiteral("imageEditor.stylesPanel.noEffects"))));
    vm.document.modify([](ImageEditorDocument& document) {
        for (ImageEditorLayer& l : document.layers.editAll()) {
            // Satin is switched on before stroke, yet the expected text names stroke first: the
            // list follows the summary's own order, not the order of these assignments.
            l.style.edit().satinEnabled = true;
            l.style.edit().strokeEnabled = true;
            l.style.edit().effectsEnabled = false; // the master switch is not consulted
        }
    });
    EXPECT_EQ(stylesPanelSummary(vm),
              L10n::format(QStringLiteral("imageEditor.status.stylesPanelSummary"), layer->name,
                           L10n::string(QStringLiteral("imageEditor.action.layerStroke")) + QStringLiteral(", ")
                               + L10n::string(QStringLiteral("imageEditor.action.layerSatin"))));
    vm.document.modify([](ImageEditorDocument& document) {
        // Both the set of selected ids and the single id are emptied, so neither can still lead to
        // a layer.
        document.selectedLayerIDs.clear();
        document.selectedLayerID.reset();
    });
    EXPECT_EQ(stylesPanelSummary(vm), L10n::string(QStringLiteral("imageEditor.status.stylesPanelNoLayer")));

    const auto swatches = ImageEditorColorSwatch::defaults();
    // Stops the test before swatches 0 and 1 are indexed below.
    ASSERT_GE(swatches.size(), 2u);
    const QString summary = swatchesPanelSummary(vm);
    EXPECT_TRUE(summary.contains(swatches[0].localizedName() + QStringLiteral(", ") + swatches[1].localizedName()));
}

TEST(PanelSummaries, VisibilityQueriesAndTheBrushPanelToolChoice)
{
    auto viewModel = test::makeViewModel();
    ImageEditorViewModel& vm = *viewModel;
    auto& w = vm.workspace;
    // All six dock panels are hidden first, so that each later answer depends on the single flag
    // switched on just before it.
    for (Published<bool>* flag : {&w.isNavigatorPanelVisible, &w.isHistoryPanelVisible, &w.isLayersPanelVisible,
                                  &w.isPropertiesPanelVisible, &w.isHotspotsPanelVisible, &w.isSlicesPanelVisible})
        *flag = false;
    w.areToolsPanelVisible = false;
    w.isOptionsBarVisible = false;
    EXPECT_FALSE(isRightDockVisible(vm));
    EXPECT_FALSE(areWorkspacePanelsVisible(vm));
    // One visible panel is enough for the dock to count as visible.
    w.isSlicesPanelVisible = true;
    EXPECT_TRUE(isRightDockVisible(vm));
    w.isSlicesPanelVisible = false;
    // The options bar counts as a workspace panel but not as part of the right dock, so the two
    // queries now disagree.
    w.isOptionsBarVisible = true;
    EXPECT_FALSE(isRightDockVisible(vm));
    EXPECT_TRUE(areWorkspacePanelsVisible(vm));

    selectBrushPanelTool(vm, ImageEditorTool::smudge);
    EXPECT_EQ(vm.tool.selectedTool.get(), ImageEditorTool::smudge);
    // The expected summary is computed after the call and so already carries the smudge title. The
    // command must select the tool before it composes the status.
    EXPECT_EQ(w.statusText.get(), L10n::format(QStringLiteral("imageEditor.status.brushToolSelected"),
                                               title(ImageEditorTool::smudge), brushesPanelSummary(vm)));
}

// Gives the menu builder a model without a window. The context owns the model and hands out a bare
// pointer, so it has to outlive the menu built from it.
class MenuContext : public NiltCommandContext {
public:
    std::shared_ptr<ImageEditorViewModel> model = test::makeViewModel(QSizeF(20, 20));
    ImageEditorViewModel* viewModel() const override { return model.get(); }
};

TEST(PanelSummaries, TheWindowMenuShowsEachSummary)
{
    MenuContext context;
    const NiltMenu menu = buildWindowMenu(&context);
    // Pairs a menu item with the function whose text its trigger must leave in the status bar.
    const struct {
        const char* id;
        QString (*summary)(const ImageEditorViewModel&);
    } cases[] = {
        {"imageEditor.action.characterShowPanel", characterPanelSummary},
        {"imageEditor.action.paragraphShowPanel", paragraphPanelSummary},
        {"imageEditor.action.stylesShowPanel", stylesPanelSummary},
    };
    for (const auto& c : cases) {
        const NiltMenuItem* item = findMenuItem(menu.items, QLatin1String(c.id));
        ASSERT_NE(item, nullptr) << c.id;
        ASSERT_TRUE(item->trigger()) << c.id;
        // The summary is computed again after the trigger, so it describes the model as the
        // command left it. Each trigger replaces the status of the one before.
        EXPECT_EQ(context.model->workspace.statusText.get(), c.summary(*context.model)) << c.id;
    }
    const NiltMenuItem* smudge = findMenuItem(menu.items, QStringLiteral("imageEditor.menu.window.brushes.smudge"));
    ASSERT_NE(smudge, nullptr);
    ASSERT_TRUE(smudge->trigger());
    // The status opens with the message about the chosen tool, so only its end is compared with
    // the summary.
    EXPECT_TRUE(context.model->workspace.statusText.get().endsWith(brushesPanelSummary(*context.model)));
}

} // namespace
} // namespace nilt
