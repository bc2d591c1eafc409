// The Layer, Select, Filter, View and Window menus as models: what each
// offers, when, and what a choice does, over small documents.
#include "support/ViewModelTestSupport.h"

#include "commands/NiltCommandContext.h"
#include "commands/NiltMenuBuilder.h"
#include "document/ImageEditorDocument.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/components/NiltLeftSidebarTab.h"
#include "layers/ImageEditorLayerStackCommands.h"
#include "panels/ImageEditorWorkspaceCommands.h"
#include "platform/L10n.h"
#include "selection/ImageEditorLayerPanelTab.h"
#include "document/ImageEditorAlphaChannel.h"
#include "document/export/ImageEditorExportScope.h"
#include "editor/paint/ImageEditorBrushPreset.h"
#include "document/selection/ImageEditorSelectionRasterization.h"
#include "platform/SharedBytes.h"

#include <gtest/gtest.h>

#include <set>

namespace nilt {
namespace {

// A window's context without the window: the gated commands are recorded.
class BuilderRecordingContext : public NiltCommandContext {
public:
    // Owned here and replaceable: tests that need another canvas size assign a new model before
    // they build a menu.
    std::shared_ptr<ImageEditorViewModel> model = test::makeViewModel(QSizeF(200, 200));
    std::vector<QString> calls;
    // Stays empty until a command asks for a tab, so a test can tell "no tab requested" from any
    // particular tab. Later requests overwrite earlier ones.
    std::optional<ImageEditorLayerPanelTab> shownTab;

    ImageEditorViewModel* viewModel() const override { return model.get(); }
    void showLayersPanelTab(ImageEditorLayerPanelTab tab) override { shownTab = tab; }
};

// Returns a reference into the given menu, so the menu must outlive its use. With a menu built
// inside the same expression that holds up to the end of the statement; helpers that build a local
// menu return the item by value instead. An unknown id fails the test but yields a default item,
// so the remaining checks run without a null dereference.
const NiltMenuItem& menuModelItem(const NiltMenu& menu, const char* id)
{
    const NiltMenuItem* found = findMenuItem(menu.items, QString::fromLatin1(id));
    EXPECT_NE(found, nullptr) << id;
    static const NiltMenuItem missing;
    return found ? *found : missing;
}

// Adds to the caller's set instead of returning one, so ids from several menus gather in one
// place. Entries of other kinds are not counted themselves, but their children are still visited,
// which brings in the submenus.
void collectIDs(const std::vector<NiltMenuItem>& items, std::multiset<QString>& ids)
{
    for (const NiltMenuItem& entry : items) {
        if (entry.kind == NiltMenuItemKind::action)
            ids.insert(entry.id);
        collectIDs(entry.children, ids);
    }
}

TEST(MenuModels, EveryCommandOfAWindowHasItsOwnIdentity)
{
    // One QAction per identity and window: two commands sharing one would
    // share a title, a shortcut and an action.
    BuilderRecordingContext context;
    // A multiset, because a plain set would swallow the very duplicates this test looks for. All
    // top-level menus go into it, so an id used in two different menus counts as 2 and fails as
    // well.
    std::multiset<QString> ids;
    // The menus are reached by casting 0 up to the count, which relies on the enum's values being
    // consecutive from zero.
    for (int menu = 0; menu < niltTopLevelMenuCount; ++menu)
        collectIDs(buildTopLevelMenu(NiltTopLevelMenu(menu), &context).items, ids);
    for (const QString& id : ids)
        EXPECT_EQ(ids.count(id), 1u) << id.toStdString();
}

TEST(MenuModels, WithoutAnEditorEachMenuShowsOneDisabledItem)
{
    // Each row pairs a builder with the title key of its menu and that of the one item expected
    // when the builder gets a null context.
    struct Case {
        NiltMenu (*build)(NiltCommandContext*);
        const char* title;
        const char* only;
    };
    const Case cases[] = {
        {buildLayerMenu, "imageEditor.menu.layer", "imageEditor.action.layerNew"},
        {buildSelectMenu, "imageEditor.menu.select", "imageEditor.action.selectAll"},
        {buildFilterMenu, "imageEditor.menu.filter", "imageEditor.action.lastFilter"},
        {buildViewMenu, "imageEditor.menu.view", "imageEditor.action.extrasVisible"},
        {buildWindowMenu, "imageEditor.menu.window", "imageEditor.action.workspaceResetDefault"},
    };
    for (const Case& c : cases) {
        const NiltMenu menu = c.build(nullptr);
        EXPECT_EQ(menu.titleKey, QLatin1String(c.title));
        ASSERT_EQ(menu.items.size(), 1u) << c.title;
        EXPECT_EQ(menu.items[0].titleKey, QLatin1String(c.only));
        EXPECT_FALSE(menu.items[0].available());
        // Triggering the disabled item must report false and must cope with having no context
        // behind it.
        EXPECT_FALSE(menu.items[0].trigger());
    }
}

TEST(LayerMenuModel, BackgroundOnlyDocumentOffersConversionAndNewItemsOnly)
{
    BuilderRecordingContext context;
    ImageEditorDocument document = context.model->document.get();
    // The starter document's bottom layer is its background.
    document.layers.resize(1);
    // Both the active layer and the set of selected layers are pointed at the remaining layer;
    // cutting the list could otherwise leave them naming a layer that is gone. Index 0 is the
    // bottom of the stack, so the resize keeps the background.
    document.selectedLayerID = document.layers[0].id;
    document.selectedLayerIDs = {document.layers[0].id};
    context.model->document = std::move(document);

    const NiltMenu menu = buildLayerMenu(&context);
    EXPECT_TRUE(menuModelItem(menu, "imageEditor.action.layerNew").available());
    EXPECT_TRUE(menuModelItem(menu, "imageEditor.action.layerGroupNew").available());
    EXPECT_TRUE(menuModelItem(menu, "imageEditor.action.layerFromBackground").available());
    // The one layer is already the background, so of the two opposite conversions just the one
    // away from it is offered.
    EXPECT_FALSE(menuModelItem(menu, "imageEditor.action.backgroundFromLayer").available());
}

TEST(LayerMenuModel, TitlesFollowTheActiveLayerAndTheSidebarTab)
{
    BuilderRecordingContext context;
    NiltMenu menu = buildLayerMenu(&context);
    EXPECT_EQ(menuModelItem(menu, "imageEditor.action.layerMergeDown").titleKey,
              QLatin1String("imageEditor.action.layerMergeDown"));
    EXPECT_EQ(menuModelItem(menu, "imageEditor.action.layerSelectAll").titleKey,
              QLatin1String("imageEditor.action.layerSelectAll"));

    // The former top layer becomes the group's child by carrying the group's id, and the group
    // itself is pushed after it, above its child. The group is then made the active layer.
    ImageEditorDocument document = context.model->document.get();
    ImageEditorLayer group = ImageEditorLayer::group(QStringLiteral("Group"), document.canvasSize);
    document.layers.editBack().groupID = group.id;
    document.layers.push_back(group);
    document.selectedLayerID = group.id;
    document.selectedLayerIDs = {group.id};
    context.model->document = std::move(document);
    // The sidebar tab decides the wording of Select All, independently of the active layer, so
    // both title changes can be checked on one rebuilt menu.
    context.model->workspace.selectedLeftSidebarTab = NiltLeftSidebarTab::components;

    // Title keys are plain values fixed when the menu is built, so the menu has to be built again.
    // The ids stay the same while the titles change: the item is still looked up as layerMergeDown
    // but now reads layerMergeGroup.
    menu = buildLayerMenu(&context);
    EXPECT_EQ(menuModelItem(menu, "imageEditor.action.layerMergeDown").titleKey,
              QLatin1String("imageEditor.action.layerMergeGroup"));
    EXPECT_EQ(menuModelItem(menu, "imageEditor.action.layerSelectAll").titleKey,
              QLatin1String("nilt.object.action.selectAll"));
    EXPECT_TRUE(menuModelItem(menu, "imageEditor.action.layerSelectFrontmostChild").available());
}

TEST(LayerMenuModel, StyleItemsActOnUnlockedTargetsAndEffectVisibilityIgnoresLocks)
{
    BuilderRecordingContext context;
    // Returns a copy of the layer as it is at the time of the call, so each check sees the result
    // of the command before it.
    const auto topLayer = [&context] { return context.model->document.get().layers.back(); };
    const auto select = [&context](const ImageEditorLayer& layer) {
        ImageEditorDocument document = context.model->document.get();
        document.selectedLayerID = layer.id;
        document.selectedLayerIDs = {layer.id};
        context.model->document = std::move(document);
    };
    select(topLayer());

    // Builds a new menu at every call and returns the item by value, since the menu it was found
    // in ends with the call.
    const auto style = [&context](const char* id) {
        const NiltMenu menu = buildLayerMenu(&context);
        return menuModelItem(menu, id);
    };
    // The same command switches the stroke on and then off again. The second lookup builds a new
    // item, so it has to take the state from the layer and not from the earlier item.
    ASSERT_TRUE(style("imageEditor.action.layerStroke").trigger());
    EXPECT_TRUE(topLayer().style->strokeEnabled);
    ASSERT_TRUE(style("imageEditor.action.layerStroke").trigger());
    EXPECT_FALSE(topLayer().style->strokeEnabled);

    // Pasting a style onto the layer it was copied from would change nothing.
    ASSERT_TRUE(style("imageEditor.action.layerShadow").trigger());
    ASSERT_TRUE(style("imageEditor.action.layerStyleCopy").trigger());
    EXPECT_FALSE(style("imageEditor.action.layerStylePaste").available());
    EXPECT_TRUE(style("imageEditor.action.layerStyleClear").available());

    // Locking is done directly on the document, after the style was set up through the menu,
    // because the style commands refuse a locked layer.
    ImageEditorDocument document = context.model->document.get();
    document.layers.editBack().isLocked = true;
    context.model->document = std::move(document);
    for (const char* id : {"imageEditor.action.layerStroke", "imageEditor.action.layerStyleBlendingOptions",
                           "imageEditor.action.layerStyleClear", "imageEditor.action.layerEffectsScale"})
        EXPECT_FALSE(style(id).available()) << id;
    // The layer is still locked here. Hiding effects leaves the style's settings in place and
    // clears effectsEnabled, and with effects hidden there is something for Show All to bring
    // back.
    ASSERT_TRUE(style("imageEditor.action.layerEffectsHideSelected").trigger());
    EXPECT_FALSE(topLayer().style->effectsEnabled);
    EXPECT_TRUE(style("imageEditor.action.layerEffectsShowAll").available());
}

TEST(FilterMenuModel, TheCorrectionsNeedPixelsToChange)
{
    BuilderRecordingContext context;
    // Collects the four items' states from one newly built menu, so a comparison with four equal
    // values shows that they are enabled and disabled together.
    const auto available = [&context] {
        const NiltMenu menu = buildFilterMenu(&context);
        std::vector<bool> states;
        for (const char* id : {"imageEditor.menu.filter.autoLevels", "imageEditor.menu.filter.autoContrast",
                               "imageEditor.menu.filter.autoColor", "imageEditor.menu.filter.equalize"})
            states.push_back(menuModelItem(menu, id).available());
        return states;
    };
    // Pushes the layer as well as selecting it, so the second call leaves the pixel layer in the
    // document beneath the group.
    const auto select = [&context](const ImageEditorLayer& layer) {
        ImageEditorDocument document = context.model->document.get();
        document.layers.push_back(layer);
        document.selectedLayerID = layer.id;
        document.selectedLayerIDs = {layer.id};
        context.model->document = std::move(document);
    };
    select(ImageEditorLayer::make(QStringLiteral("Pixels"), QSizeF(20, 20)));
    EXPECT_EQ(available(), std::vector<bool>(4, true));
    context.model->readouts.isEditingLayerMask = true;
    EXPECT_EQ(available(), std::vector<bool>(4, false)) << "while a mask is edited";
    // The flag must be cleared before the group is selected; otherwise the items would be off
    // because of the mask and the group check would prove nothing.
    context.model->readouts.isEditingLayerMask = false;
    select(ImageEditorLayer::group(QStringLiteral("Group"), QSizeF(20, 20)));
    EXPECT_EQ(available(), std::vector<bool>(4, false)) << "a group has no pixels of its own";
}

TEST(LayerMenuModel, ArrangeItemsFollowTheStack)
{
    // Two layers over the background, the top one selected: it can go down, not up.
    BuilderRecordingContext context;
    // Supplies the second layer above the background and leaves it selected, so it starts at the
    // top of the stack.
    newLayer(*context.model);
    const NiltMenu menu = buildLayerMenu(&context);
    EXPECT_FALSE(menuModelItem(menu, "imageEditor.action.layerTop").available());
    EXPECT_FALSE(menuModelItem(menu, "imageEditor.action.layerUp").available());
    ASSERT_TRUE(menuModelItem(menu, "imageEditor.action.layerDown").available());
    EXPECT_TRUE(menuModelItem(menu, "imageEditor.action.layerBottom").available());
    // The id is copied before the move, since the position is what changes; afterwards the layer
    // is recognised by id and not by index.
    const QUuid moved = *context.model->document.get().selectedLayerID;
    EXPECT_TRUE(menuModelItem(menu, "imageEditor.action.layerDown").trigger());
    const auto& layers = context.model->document.get().layers;
    EXPECT_NE(layers.back().id, moved);
    EXPECT_TRUE(menuModelItem(buildLayerMenu(&context), "imageEditor.action.layerUp").available());
    // Items built before the move answer for the stack after it.
    EXPECT_TRUE(menuModelItem(menu, "imageEditor.action.layerTop").available());
    // Triggered from the menu built before the first move, when this item was unavailable.
    // Availability and action are thus worked out at the time of the call, unlike the title keys.
    EXPECT_TRUE(menuModelItem(menu, "imageEditor.action.layerUp").trigger());
    EXPECT_EQ(layers.back().id, moved);
}

// A 40 × 20 selection whose top edge is at y = 100, on a 200 × 200 canvas.
void selectBand(ImageEditorViewModel& model)
{
    ImageEditorDocument document = model.document.get();
    document.selection = ImageEditorSelection::fromRect(QRectF(20, 100, 40, 20));
    model.document = std::move(document);
}

TEST(SelectMenuModel, MoveUpMovesTheOutlineUpTheCanvasAndDownDown)
{
    BuilderRecordingContext context;
    selectBand(*context.model);
    // The amount is the distance in canvas pixels that a move covers. Since y grows downwards,
    // moving up from 100 gives 100 - 10 = 90 and moving down gives 110; a swapped sign would
    // exchange the two.
    context.model->selectionSettings.selectionModifyAmount = 10;
    struct Case {
        const char* id;
        double top;
    };
    for (const Case c :
         {Case{"imageEditor.action.selectionMoveUp", 90}, Case{"imageEditor.action.selectionMoveDown", 110}}) {
        // The band is put back for each case, so the second move starts at 100 again and not at
        // the 90 left by the first.
        selectBand(*context.model);
        const NiltMenu menu = buildSelectMenu(&context);
        ASSERT_TRUE(menuModelItem(menu, "imageEditor.menu.select.transform").available());
        EXPECT_TRUE(menuModelItem(menu, c.id).trigger()) << c.id;
        // The outline is measured as bounds for the canvas size given, the same 200 x 200 the
        // model was made with.
        EXPECT_DOUBLE_EQ(boundsInCanvas(*context.model->document.get().selection, QSizeF(200, 200))->top(), c.top)
            << c.id;
    }
}

TEST(SelectMenuModel, WithoutASelectionOnlyTheSelectionFreeItemsAreAvailable)
{
    BuilderRecordingContext context;
    const NiltMenu menu = buildSelectMenu(&context);
    // A new model has no selection. These items either create one or work on something else, so
    // they must stay usable; the second list holds items that need an existing outline to work
    // from.
    for (const char* id : {"imageEditor.action.selectAll", "imageEditor.action.quickMask",
                           "imageEditor.action.selectColorRange", "imageEditor.menu.select.alphaChannels"})
        EXPECT_TRUE(menuModelItem(menu, id).available()) << id;
    for (const char* id :
         {"imageEditor.action.clearSelection", "imageEditor.action.invertSelection", "imageEditor.action.selectSimilar",
          "imageEditor.action.selectGrow", "imageEditor.action.saveSelection", "imageEditor.action.expandSelection",
          "imageEditor.action.featherSelection", "imageEditor.action.removeSelectionSpeckles",
          "imageEditor.menu.select.transform"})
        EXPECT_FALSE(menuModelItem(menu, id).available()) << id;
}

TEST(SelectMenuModel, ModifyItemsRunWithTheOptionsBarAmountAndAskNothing)
{
    BuilderRecordingContext context;
    selectBand(*context.model);
    // Growing by 5 on every side turns (20, 100, 40 x 20) into (15, 95, 50 x 30): the origin moves
    // by 5 and each side gains 10. The amount comes straight from the settings, so the trigger
    // completes with no further input.
    context.model->selectionSettings.selectionModifyAmount = 5;
    EXPECT_TRUE(menuModelItem(buildSelectMenu(&context), "imageEditor.action.expandSelection").trigger());
    EXPECT_EQ(boundsInCanvas(*context.model->document.get().selection, QSizeF(200, 200)), QRectF(15, 95, 50, 30));
}

TEST(SelectMenuModel, AlphaChannelMoveUpMovesTheChannelUpTheCanvas)
{
    // A 3 × 3 channel whose one white pixel is the centre.
    BuilderRecordingContext context;
    // The context's model is replaced before any menu is built, to give a canvas exactly as large
    // as the channel.
    context.model = test::makeViewModel(QSizeF(3, 3));
    std::vector<uint8_t> bytes(9, 0);
    // Bytes are stored row by row, so column 1 of row 1 in a width of 3 is index 4.
    bytes[1 * 3 + 1] = 255;
    ImageEditorAlphaChannel channel;
    channel.name = QStringLiteral("C");
    channel.mask = {3, 3, SharedBytes(bytes)};
    ImageEditorDocument document = context.model->document.get();
    document.alphaChannels.push_back(channel);
    context.model->document = std::move(document);
    // The channel commands act on the channel named in the readouts; adding it to the document
    // does not select it.
    context.model->readouts.selectedAlphaChannelID = channel.id;
    context.model->selectionSettings.selectionModifyAmount = 1;
    // Reads the middle column of a row from the current document: rows 0, 1 and 2 are bytes 1, 4
    // and 7. The white pixel moves vertically, so this column is enough to follow it.
    const auto white = [&](int row) {
        return context.model->document.get().alphaChannels[0].mask.alpha[std::size_t(row * 3 + 1)];
    };

    EXPECT_TRUE(menuModelItem(buildSelectMenu(&context), "imageEditor.action.alphaChannelMoveUpSelected").trigger());
    EXPECT_EQ(white(0), 255) << "up the canvas is the row above";
    // Two steps down are needed: the first takes the pixel from row 0 back to the centre, the
    // second to row 2.
    EXPECT_TRUE(menuModelItem(buildSelectMenu(&context), "imageEditor.action.alphaChannelMoveDownSelected").trigger());
    EXPECT_TRUE(menuModelItem(buildSelectMenu(&context), "imageEditor.action.alphaChannelMoveDownSelected").trigger());
    EXPECT_EQ(white(2), 255);
}

TEST(WindowMenuModel, TitlesAlternateWithThePanelsAndResetShowsTheLayersTab)
{
    BuilderRecordingContext context;
    NiltMenu menu = buildWindowMenu(&context);
    EXPECT_EQ(menuModelItem(menu, "imageEditor.action.workspaceHidePanels").titleKey,
              QLatin1String("imageEditor.action.workspaceHidePanels"));
    // The item acts as a switch under one id: it hides the panels now and is titled as showing
    // them once the menu is rebuilt.
    EXPECT_TRUE(menuModelItem(menu, "imageEditor.action.workspaceHidePanels").trigger());
    EXPECT_FALSE(areWorkspacePanelsVisible(*context.model));
    // The status bar does not count as one of the panels and must remain when they are hidden.
    EXPECT_TRUE(context.model->workspace.isStatusBarVisible.get());

    menu = buildWindowMenu(&context);
    EXPECT_EQ(menuModelItem(menu, "imageEditor.action.workspaceHidePanels").titleKey,
              QLatin1String("imageEditor.action.workspaceShowPanels"));
    EXPECT_EQ(menuModelItem(menu, "imageEditor.action.hotspotsPanelVisibility").titleKey,
              QLatin1String("imageEditor.action.hotspotsShowPanelVisibility"));

    // Puts the workspace into a state the reset has to undo in both directions: the layers panel
    // was hidden with the others, and the hotspots panel is now open.
    context.model->workspace.isHotspotsPanelVisible = true;
    EXPECT_TRUE(menuModelItem(buildWindowMenu(&context), "imageEditor.action.workspaceResetDefault").trigger());
    EXPECT_TRUE(context.model->workspace.isLayersPanelVisible.get());
    EXPECT_FALSE(context.model->workspace.isHotspotsPanelVisible.get());
    // The tab lives in the window and not in the view model, so the reset has to reach it through
    // the context, where the request is recorded.
    EXPECT_EQ(context.shownTab, ImageEditorLayerPanelTab::layers);
}

TEST(WindowMenuModel, InfoJoinsFourReadoutsAndSlicesAndHotspotsOfferTheirCommands)
{
    BuilderRecordingContext context;
    ASSERT_TRUE(menuModelItem(buildWindowMenu(&context), "imageEditor.action.infoShowPanel").trigger());
    // Splitting at the separator yields one part more than there are separators, so four readouts
    // mean three of them. The canvas size must come last.
    EXPECT_EQ(context.model->workspace.statusText.get().split(QStringLiteral(" | ")).size(), 4);
    EXPECT_TRUE(context.model->workspace.statusText.get().endsWith(context.model->canvasSizeText()));

    // Rebuilds the menu at every call, so the same question can be asked before and after the
    // document gains its slice, hotspot and selection.
    const auto available = [&context](const char* id) {
        return menuModelItem(buildWindowMenu(&context), id).available();
    };
    // The document starts without slices, hotspots or a selection, so the exports have nothing to
    // work on and a slice has no outline to be made from.
    EXPECT_FALSE(available("imageEditor.menu.window.slices.exportSelection"));
    EXPECT_FALSE(available("imageEditor.menu.window.slices.exportAllSlices"));
    EXPECT_FALSE(available("imageEditor.menu.window.hotspots.hotspotHTMLExport"));
    EXPECT_FALSE(available("imageEditor.menu.window.slices.sliceCreate")) << "no selection to make it from";
    ImageEditorDocument document = context.model->document.get();
    ImageEditorSlice slice;
    slice.name = QStringLiteral("Slice");
    slice.frame = QRectF(0, 0, 10, 10);
    document.slices.push_back(slice);
    ImageEditorHotspot hotspot;
    hotspot.name = QStringLiteral("Spot");
    hotspot.frame = QRectF(0, 0, 10, 10);
    document.hotspots.push_back(hotspot);
    // Needed by the create command below, which makes a slice from the selection; the slice and
    // hotspot above are enough to enable the two exports.
    document.selection = ImageEditorSelection::fromRect(QRectF(20, 20, 30, 30));
    context.model->document = std::move(document);
    EXPECT_TRUE(available("imageEditor.menu.window.slices.exportAllSlices"));
    EXPECT_TRUE(available("imageEditor.menu.window.hotspots.hotspotHTMLExport"));
    // The new slice joins the one added by hand, which is why two are expected.
    ASSERT_TRUE(menuModelItem(buildWindowMenu(&context), "imageEditor.menu.window.slices.sliceCreate").trigger());
    EXPECT_EQ(context.model->document.get().slices.size(), 2u);
    // The command prepares the export instead of finishing it: it sets the scope to slices and
    // asks for the export sheet, so those two states are what there is to check.
    ASSERT_TRUE(menuModelItem(buildWindowMenu(&context), "imageEditor.menu.window.slices.exportSelection").trigger());
    EXPECT_EQ(context.model->documentLevel.exportSettings.get().scope, ImageEditorExportScope::slice);
    EXPECT_TRUE(context.model->documentLevel.isExportSheetPresented.get());
}

TEST(WindowMenuModel, TheLayerCompsSubmenuCreatesStepsAndMovesComps)
{
    BuilderRecordingContext context;
    // Puts the common prefix before the short name and returns a copy of the item from a newly
    // built menu. The joined string lives until the lookup is done, so passing its c_str() is
    // fine.
    const auto comp = [&context](const char* name) {
        return menuModelItem(buildWindowMenu(&context),
                             (std::string("imageEditor.menu.window.layerComps.") + name).c_str());
    };
    EXPECT_FALSE(comp("layerCompDelete").available());
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(comp("layerCompNew").trigger());
    // The return type is written out so that the lambda hands back the document's own list; with a
    // deduced type it would copy the whole list at every call.
    const auto& comps = [&context]() -> const std::vector<ImageEditorLayerComp>& {
        return context.model->document.get().layerComps;
    };
    ASSERT_EQ(comps().size(), 3u);
    EXPECT_EQ(context.shownTab, ImageEditorLayerPanelTab::comps);
    // Copied before the move, because back() names a different comp afterwards. A newly created
    // comp becomes the selected one, so the later commands all act on this third comp.
    const QUuid last = comps().back().id;
    ASSERT_EQ(context.model->document.get().selectedLayerCompID, last);
    // The end of the list is the bottom of the panel: the last comp cannot go down, and moving to
    // the top puts it at the front. From there a next comp exists but no previous one.
    EXPECT_FALSE(comp("layerCompMoveDown").available()) << "the last comp";
    ASSERT_TRUE(comp("layerCompMoveToTop").trigger());
    EXPECT_EQ(comps().front().id, last);
    EXPECT_TRUE(comp("layerCompNext").available());
    EXPECT_FALSE(comp("layerCompPrevious").available()) << "the first comp";
    // Favouriting switches the title between adding and removing while the id stays the same, as
    // with the panels item.
    EXPECT_EQ(comp("layerCompFavorite").titleKey, QLatin1String("imageEditor.action.layerCompAddFavorite"));
    ASSERT_TRUE(comp("layerCompFavorite").trigger());
    EXPECT_EQ(comp("layerCompFavorite").titleKey, QLatin1String("imageEditor.action.layerCompRemoveFavorite"));
    // Deletes the selected comp, now the first in the list, which leaves two of the three.
    ASSERT_TRUE(comp("layerCompDelete").trigger());
    EXPECT_EQ(comps().size(), 2u);
}

TEST(WindowMenuModel, ThePathsSubmenuWorksOnTheSelectedSavedPath)
{
    BuilderRecordingContext context;
    const auto path = [&context](const char* name) {
        return menuModelItem(buildWindowMenu(&context), (std::string("imageEditor.menu.window.paths.") + name).c_str());
    };
    // Saving needs a path layer and deleting needs a selected saved path; the document has neither
    // yet. Paste does not depend on a saved path and stays available.
    EXPECT_FALSE(path("savedPathSave").available()) << "no path layer to save";
    EXPECT_FALSE(path("savedPathDelete").available());
    EXPECT_TRUE(path("savedPathPaste").available());
    ImageEditorDocument document = context.model->document.get();
    // Two saved paths are the least that makes order testable. Both are the same closed right
    // triangle with legs of 50, which encloses an area, so turning one into a selection gives
    // something to select.
    for (const char* name : {"A", "B"}) {
        ImageEditorSavedPath saved;
        saved.id = QUuid::createUuid();
        saved.name = QString::fromLatin1(name);
        saved.isClosed = true;
        saved.subpaths = {{{QPointF(10, 10), std::nullopt, std::nullopt},
                           {QPointF(60, 10), std::nullopt, std::nullopt},
                           {QPointF(60, 60), std::nullopt, std::nullopt}}};
        document.savedPaths.push_back(saved);
    }
    // B is selected because it is last: it cannot move down, but it can move to the top past A.
    document.selectedSavedPathID = document.savedPaths.back().id;
    context.model->document = std::move(document);
    EXPECT_FALSE(path("savedPathMoveDown").available()) << "the last path";
    ASSERT_TRUE(path("savedPathMoveToTop").trigger());
    EXPECT_EQ(context.model->document.get().savedPaths.front().name, QStringLiteral("B"));
    EXPECT_EQ(context.shownTab, ImageEditorLayerPanelTab::paths);
    // Turns the selected path into a selection. The document had none before, so its presence
    // shows that the command did it.
    ASSERT_TRUE(path("savedPathSelection").trigger());
    EXPECT_TRUE(context.model->document.get().selection.has_value());
    // The path commands follow the selected id, so B is still the one removed after its move, and
    // A is left.
    ASSERT_TRUE(path("savedPathDelete").trigger());
    EXPECT_EQ(context.model->document.get().savedPaths.size(), 1u);
}

TEST(WindowMenuModel, TheBrushPresetSubmenuFollowsTheLibraryAndTheSelection)
{
    BuilderRecordingContext context;
    // Lists the submenu's direct children in order. Section headers are told apart by their title
    // key and other entries by their id, so one list can answer both questions. The submenu is a
    // reference into the local menu and is used up before that menu ends.
    const auto presets = [&context] {
        const NiltMenu menu = buildWindowMenu(&context);
        const NiltMenuItem& submenu = menuModelItem(menu, "imageEditor.menu.window.brushes.presets");
        QStringList ids;
        for (const NiltMenuItem& entry : submenu.children)
            ids.append(entry.kind == NiltMenuItemKind::sectionHeader ? entry.titleKey : entry.id);
        return ids;
    };
    const auto command = [&context](const char* name) {
        return menuModelItem(buildWindowMenu(&context),
                             (std::string("imageEditor.menu.window.brushes.") + name).c_str());
    };
    const QStringList plain = presets();
    EXPECT_TRUE(plain.contains(QStringLiteral("imageEditor.brushPreset.builtInSection")));
    EXPECT_FALSE(plain.contains(QStringLiteral("imageEditor.brushPreset.customSection")));
    EXPECT_FALSE(command("brushPresetExportAll").available());
    // Without a selected preset the favourite command is left out of the submenu altogether, where
    // the export command is present but disabled.
    EXPECT_FALSE(plain.contains(QStringLiteral("imageEditor.menu.window.brushes.brushPresetFavoriteToggle")));

    // Kept as a copy, so that its id can be used for several lookups below. Preset items carry the
    // preset's id at the end of their own.
    const ImageEditorBrushPreset builtIn = ImageEditorBrushPreset::builtInPresets().front();
    ASSERT_TRUE(menuModelItem(buildWindowMenu(&context),
                              ("imageEditor.menu.window.brushes.presets.builtIn." + builtIn.id).toStdString().c_str())
                    .trigger());
    EXPECT_TRUE(presets().contains(QStringLiteral("imageEditor.menu.window.brushes.brushPresetFavoriteToggle")));
    EXPECT_FALSE(presets().contains(QStringLiteral("imageEditor.menu.window.brushes.brushPresetRename")))
        << "a built-in preset has no commands of its own";
    // The selected preset is marked within its title, as a trailing tick, so the menu must be
    // rebuilt to show it. The title is literal text and not a key, because presets have names of
    // their own.
    EXPECT_TRUE(menuModelItem(buildWindowMenu(&context),
                              ("imageEditor.menu.window.brushes.presets.builtIn." + builtIn.id).toStdString().c_str())
                    .literalTitle.endsWith(QStringLiteral("✓")));

    // Creating a preset brings in the custom section and gives the export something to write. The
    // new preset is what the move and delete commands then refer to, although a built-in one was
    // selected before.
    ASSERT_TRUE(command("brushPresetCreate").trigger());
    EXPECT_TRUE(presets().contains(QStringLiteral("imageEditor.brushPreset.customSection")));
    EXPECT_TRUE(command("brushPresetExportAll").available());
    EXPECT_FALSE(command("brushPresetMoveUp").available()) << "the only custom preset";
    // Removes the sole custom preset, so the library's custom list must be empty again.
    ASSERT_TRUE(command("brushPresetDelete").trigger());
    EXPECT_TRUE(context.model->brush.customBrushPresets.get().empty());
}

TEST(ViewMenuModel, ClearGuidesNeedsAGuideAndCentreGuidesRoundHalvesAway)
{
    BuilderRecordingContext context;
    // The odd width matters: the centre of 5 is 2.5, which rounds away from zero to 3, while
    // rounding halves to even or cutting off would give 2.
    context.model = test::makeViewModel(QSizeF(5, 8));
    NiltMenu menu = buildViewMenu(&context);
    EXPECT_FALSE(menuModelItem(menu, "imageEditor.action.guidesClear").available());
    EXPECT_TRUE(menuModelItem(menu, "imageEditor.action.guideVerticalCenter").trigger());
    // The size is asserted first, because the next line reads the guide at index 0.
    ASSERT_EQ(context.model->document.get().guides.size(), 1u);
    EXPECT_DOUBLE_EQ(context.model->document.get().guides[0].position, 3);
    EXPECT_TRUE(menuModelItem(buildViewMenu(&context), "imageEditor.action.guidesClear").available());
}

} // namespace
} // namespace nilt
