/*
 * Builds the Window menu: a submenu for each panel, with the commands that show it, toggle it or
 * work on its contents. buildWindowMenu puts the submenus in order, and the helpers return items
 * whose closures hold raw pointers to the view model, the command context or both, so the menu
 * must not outlive them. Some titles are read from the model during the build and stay as they
 * were until the next one, whereas commands and enabling tests read the model when they are
 * called. Items that repeat a command from elsewhere get ids of their own.
 */
#include "commands/NiltBrushPresetMenuItems.h"
#include "commands/NiltCommandContext.h"
#include "commands/NiltGatedEditorCommands.h"
#include "commands/NiltLayerStyleMenuItems.h"
#include "commands/NiltMenuBuilder.h"
#include "document/ImageEditorColorSwatch.h"
#include "editor/ImageEditorReadoutTexts.h"
#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/selection/ImageEditorChannelPreview.h"
#include "export/ImageEditorDeliveryObjectCreation.h"
#include "export/ImageEditorDeliveryObjects.h"
#include "export/ImageEditorExportOperations.h"
#include "export/ImageEditorExportSource.h"
#include "input/ImageEditorCommandDispatchGates.h"
#include "input/ImageEditorKeyboardShortcutEventSignature.h"
#include "layers/ImageEditorLayerGroupCommands.h"
#include "layers/ImageEditorLayerHierarchyCommands.h"
#include "layers/ImageEditorLayerMergeCommands.h"
#include "layers/ImageEditorLayerMergeDown.h"
#include "layers/ImageEditorLayerStackCommands.h"
#include "layers/ImageEditorLayerAvailability.h"
#include "layers/ImageEditorLayerCompDefaults.h"
#include "layers/ImageEditorLayerCompOperations.h"
#include "layers/masks/ImageEditorPathMasks.h"
#include "layers/ImageEditorTransformInspector.h"
#include "paint/ImageEditorToolOptionShortcuts.h"
#include "panels/ImageEditorColorCommands.h"
#include "panels/ImageEditorHistogramReadouts.h"
#include "panels/ImageEditorInfoReadouts.h"
#include "panels/ImageEditorPanelSummaries.h"
#include "panels/ImageEditorScreenColorSampling.h"
#include "panels/ImageEditorWindowMenuCommands.h"
#include "panels/ImageEditorWorkspaceCommands.h"
#include "canvas/ImageEditorZoomOperations.h"
#include "platform/EnumNames.h"
#include "platform/L10n.h"
#include "selection/ImageEditorLayerPanelTab.h"
#include "selection/ImageEditorPathSelectionBridge.h"
#include "selection/ImageEditorSavedPathUses.h"
#include "selection/channels/ImageEditorAlphaChannelOperations.h"
#include "selection/channels/ImageEditorChannelQueries.h"
#include "canvas/ImageEditorMaskPreviews.h"

#include "vector/ImageEditorPathAvailability.h"
#include "vector/ImageEditorPathPainting.h"
#include "vector/ImageEditorSavedPathClipboard.h"
#include "vector/ImageEditorSavedPathLoading.h"
#include "vector/ImageEditorSavedPathOperations.h"

#include <QKeySequence>

#include <utility>

namespace nilt {
namespace {

using namespace menu_items;
using Keys = std::vector<QKeySequence>;
using Panel = ImageEditorPanelFlag;
using Tab = ImageEditorLayerPanelTab;

// The Layer menu lists the same commands; a window holds one action per
// identity, so these take identities of their own.
void prefixIDs(NiltMenuItem& item, const QString& prefix)
{
    // The prefix goes in front of the whole old id, so a second pass over the same item would add
    // it twice. Dividers are left alone, but children are visited whatever the kind of the parent,
    // which covers items in nested submenus.
    if (item.kind != NiltMenuItemKind::divider)
        item.id = prefix + item.id;
    for (NiltMenuItem& child : item.children)
        prefixIDs(child, prefix);
}

// The function keys of the panels belong to the window's key monitor, which
// also hears them with the canvas focused; the menu shows them.
NiltMenuItem withMonitorKey(NiltMenuItem item, Qt::Key key)
{
    // Replaces any shortcuts the item came with instead of adding to them. The item is taken by
    // value, so the caller's own copy is not changed.
    item.shortcuts = {QKeySequence(key)};
    item.showsShortcutOnly = true;
    return item;
}

// The id is made from the panel's name. Where toString gives "tools", it reads
// imageEditor.action.toolsPanelVisibility.
NiltMenuItem visibilityToggle(ImageEditorViewModel* model, Panel panel)
{
    // The empty key is a placeholder; title and id are both filled in below.
    NiltMenuItem item = action("", [model, panel] { togglePanel(*model, panel); });
    // Read once, during the build. After a toggle this item keeps its old title until the menu is
    // built again.
    item.titleKey = panelVisibilityTitleKey(*model, panel);
    // One identity for both titles, so the item is found whichever it shows.
    item.id = QStringLiteral("imageEditor.action.") + toString(panel) + QStringLiteral("PanelVisibility");
    return item;
}

// The three titles follow the state at build time: each item starts with its Hide key, and the
// Show key replaces it when the model reports that part as hidden. The swap leaves the id alone,
// so an item is found under its Hide key in both states.
std::vector<NiltMenuItem> workspaceItems(ImageEditorViewModel* model)
{
    using Toggle = ImageEditorPanelToggleAction;
    // Tab and Shift-Tab are the key monitor's, which keeps them from text
    // fields; both reach the toggles through one gate per key event.
    const auto gated = [model](Toggle toggle) { return [model, toggle] { performPanelToggle(*model, toggle); }; };
    NiltMenuItem panels = action("imageEditor.action.workspaceHidePanels", gated(Toggle::workspaceChrome), {},
                                 {QKeySequence(Qt::Key_Tab)});
    panels.showsShortcutOnly = true;
    if (!areWorkspacePanelsVisible(*model))
        panels.titleKey = QStringLiteral("imageEditor.action.workspaceShowPanels");
    // Qt reports Shift+Tab as Key_Backtab, so that is the key to name here.
    NiltMenuItem dock =
        action("imageEditor.action.rightDockHidePanels", gated(Toggle::rightDock), {}, {QKeySequence(Qt::Key_Backtab)});
    dock.showsShortcutOnly = true;
    if (!isRightDockVisible(*model))
        dock.titleKey = QStringLiteral("imageEditor.action.rightDockShowPanels");
    // This row has no key, so it calls toggleStatusBar directly and does not pass through the gate
    // that the two rows above share.
    NiltMenuItem statusBar = action("imageEditor.action.statusBarHide", [model] { toggleStatusBar(*model); });
    if (!model->workspace.isStatusBarVisible.get())
        statusBar.titleKey = QStringLiteral("imageEditor.action.statusBarShow");
    return {std::move(panels), std::move(dock), std::move(statusBar)};
}

std::vector<NiltMenuItem> toolsItems(ImageEditorViewModel* model)
{
    // The show row's closure just writes the panel's summary to the status text; the toggle after
    // it is the row that calls togglePanel.
    std::vector<NiltMenuItem> items{
        action("imageEditor.action.toolsShowPanel", [model] { setStatusText(*model, toolsPanelSummary(*model)); }),
        visibilityToggle(model, Panel::tools),
        divider(),
    };
    // Rows come in the order allCases gives, so a tool added to that list appears here without a
    // change to this function.
    for (const ImageEditorTool tool : allCases<ImageEditorTool>()) {
        NiltMenuItem item = action("", [model, tool] { selectToolFromToolsPanel(*model, tool); });
        // The title key doubles as the id, so two tools with the same title key would collide.
        // brushesItems lists some of these tools again and builds different ids for them.
        item.titleKey = item.id = titleKey(tool);
        items.push_back(std::move(item));
    }
    return items;
}

std::vector<NiltMenuItem> optionsItems(ImageEditorViewModel* model)
{
    std::vector<NiltMenuItem> modes;
    for (const ImageEditorSelectionMode mode : allCases<ImageEditorSelectionMode>()) {
        // The mode is captured by value because the loop variable is long gone when the item is
        // chosen.
        NiltMenuItem item = action("", [model, mode] { setSelectionModeFromMenu(*model, mode); });
        item.titleKey = item.id = QStringLiteral("imageEditor.selectionMode.") + toString(mode);
        modes.push_back(std::move(item));
    }
    // Makes one submenu of fixed numbers. titleKey names a format text that takes the number, so
    // the label is formatted during the build and stored as literalTitle. The id joins the menu
    // key and the number: 24 under size gives imageEditor.menu.window.options.size.24. A number
    // must not appear twice in one list, or two items would share an id.
    const auto presets = [model](const char* menuKey, const char* titleKey, std::initializer_list<int> values,
                                 void (*set)(ImageEditorViewModel&, int)) {
        std::vector<NiltMenuItem> items;
        // The list's backing array lives only as long as the call, which is enough here since each
        // closure takes its own copy of the number.
        for (const int value : values) {
            NiltMenuItem item = action("", [model, set, value] { set(*model, value); });
            item.literalTitle = L10n::format(QString::fromLatin1(titleKey), qint64(value));
            item.id = QString::fromLatin1(menuKey) + QLatin1Char('.') + QString::number(value);
            items.push_back(std::move(item));
        }
        return submenu(menuKey, std::move(items));
    };
    // Opacity and hardness share one format text and several numbers, yet their ids differ because
    // the menu key comes first: 50 gives options.opacity.50 in one and options.hardness.50 in the
    // other.
    return {
        action("imageEditor.action.optionsShowPanel", [model] { setStatusText(*model, optionsPanelSummary(*model)); }),
        visibilityToggle(model, Panel::options),
        divider(),
        submenu("imageEditor.menu.window.options.selectionMode", std::move(modes)),
        presets("imageEditor.menu.window.options.size", "imageEditor.option.sizePreset", {1, 4, 12, 24, 48, 96},
                setBrushSizePreset),
        presets("imageEditor.menu.window.options.opacity", "imageEditor.option.percentPreset", {25, 50, 75, 100},
                setOpacityPreset),
        presets("imageEditor.menu.window.options.hardness", "imageEditor.option.percentPreset", {0, 25, 50, 75, 100},
                setHardnessPreset),
    };
}

// The View menu's zoom commands without their keys, under identities of
// their own: a window holds one action per identity.
NiltMenuItem navigatorZoom(NiltMenuItem item)
{
    // Keeps the part after the last dot, so imageEditor.menu.view.zoomIn becomes
    // imageEditor.menu.window.navigator.zoomIn. The title key is untouched, which gives both menus
    // the same text.
    item.id = QStringLiteral("imageEditor.menu.window.navigator.") + item.id.section(QLatin1Char('.'), -1);
    return item;
}

std::vector<NiltMenuItem> navigatorItems(ImageEditorViewModel* model)
{
    // The zoom rows call the zoom functions on the model directly, where the View menu goes
    // through performZoomCommand on the context.
    return {
        action("imageEditor.action.navigatorShowPanel",
               [model] {
                   // Sets the flag instead of flipping it, so choosing this with the panel already
                   // open leaves it open and still renews the status text.
                   model->workspace.isNavigatorPanelVisible = true;
                   setStatusText(*model, model->canvasSizeText());
               }),
        visibilityToggle(model, Panel::navigator),
        divider(),
        navigatorZoom(action("imageEditor.menu.view.zoomIn", [model] { zoomIn(*model); })),
        navigatorZoom(action("imageEditor.menu.view.zoomOut", [model] { zoomOut(*model); })),
        navigatorZoom(action("imageEditor.menu.view.actualPixels", [model] { zoomToActualPixels(*model); })),
        navigatorZoom(action("imageEditor.menu.view.fit", [model] { zoomToFitOnScreen(*model); })),
    };
}

// None of these rows has an enabling test, so the functions they call have to cope with whatever
// state the model is in at that moment.
std::vector<NiltMenuItem> colorItems(ImageEditorViewModel* model)
{
    return {
        withMonitorKey(
            action("imageEditor.action.colorShowPanel", [model] { setStatusText(*model, colorPanelSummary(*model)); }),
            Qt::Key_F6),
        divider(),
        action("imageEditor.action.colorDefaultForegroundBackground", [model] { resetColorsToDefault(*model); }),
        action("imageEditor.action.colorSwapForegroundBackground", [model] { swapColors(*model); }),
        divider(),
        action("imageEditor.action.colorUseEyedropper", [model] { selectEyedropperTool(*model); }),
        // Anywhere on the screen, through the desktop's picker.
        action("imageEditor.action.colorScreenSampleForeground", [model] { sampleScreenColorForForeground(*model); }),
        action("imageEditor.action.colorScreenSampleBackground", [model] { sampleScreenColorForBackground(*model); }),
    };
}

std::vector<NiltMenuItem> swatchesItems(ImageEditorViewModel* model)
{
    // Both submenus list the same swatches, and the function passed as apply decides which colour
    // changes. The submenu's key starts each id, so a swatch that appears in both still has two
    // different ids.
    const auto swatchMenu = [model](const char* key,
                                    void (*apply)(ImageEditorViewModel&, const ImageEditorColorSwatch&)) {
        std::vector<NiltMenuItem> items;
        for (const ImageEditorColorSwatch& swatch : ImageEditorColorSwatch::defaults()) {
            // The closure keeps its own copy of the swatch and so does not depend on the list from
            // defaults() staying alive.
            NiltMenuItem item = action("", [model, apply, swatch] { apply(*model, swatch); });
            item.titleKey = swatch.nameKey;
            // Within one submenu the swatch's own id is all that tells items apart, so the default
            // swatches must not repeat one.
            item.id = QString::fromLatin1(key) + QLatin1Char('.') + swatch.id;
            items.push_back(std::move(item));
        }
        return submenu(key, std::move(items));
    };
    return {
        action("imageEditor.action.swatchesShowPanel",
               [model] { setStatusText(*model, swatchesPanelSummary(*model)); }),
        divider(),
        swatchMenu("imageEditor.menu.window.swatches.foreground", applyForegroundSwatch),
        swatchMenu("imageEditor.menu.window.swatches.background", applyBackgroundSwatch),
    };
}

std::vector<NiltMenuItem> brushesItems(NiltCommandContext* context, ImageEditorViewModel* model)
{
    std::vector<NiltMenuItem> tools;
    // A fixed list in menu order, unlike the Tools submenu, which runs through allCases. A new
    // tool that belongs here has to be added by hand.
    for (const ImageEditorTool tool :
         {ImageEditorTool::brush, ImageEditorTool::pencil, ImageEditorTool::eraser, ImageEditorTool::cloneStamp,
          ImageEditorTool::dodge, ImageEditorTool::burn, ImageEditorTool::blur, ImageEditorTool::sharpen,
          ImageEditorTool::smudge, ImageEditorTool::healingBrush}) {
        NiltMenuItem item = action("", [model, tool] { selectBrushPanelTool(*model, tool); });
        // The title key is the one the Tools submenu shows, where it is also the id. The id below
        // is therefore built from the tool's name under the brushes prefix.
        item.titleKey = titleKey(tool);
        item.id = QStringLiteral("imageEditor.menu.window.brushes.") + toString(tool);
        tools.push_back(std::move(item));
    }
    // The first row presents the preset manager instead of writing a status text. The preset rows
    // keep the ids brushPresetMenuItems gives them, so that function has to keep them distinct
    // from the other actions in the window.
    return {
        withMonitorKey(action("imageEditor.action.brushesShowPanel",
                              [model] { model->documentLevel.isBrushPresetManagerPresented = true; }),
                       Qt::Key_F5),
        divider(),
        submenu("imageEditor.menu.window.brushes.tools", std::move(tools)),
        submenu("imageEditor.menu.window.brushes.presets", brushPresetMenuItems(context, model)),
    };
}

// The layers panel's tabs are the window's view state: the context shows one.
std::vector<NiltMenuItem> layersItems(NiltCommandContext* context, ImageEditorViewModel* model)
{
    // Wraps a command so that the tab is shown first and the command runs second. The command is
    // moved into the returned closure, which outlives this call. The tab changes on each choice,
    // even when the command then finds nothing to do.
    const auto onTab = [context](Tab tab, std::function<void()> run) {
        return [context, tab, run = std::move(run)] {
            context->showLayersPanelTab(tab);
            run();
        };
    };
    // Built apart from the list because its title comes from the model. Its id is written out as
    // mergeDown; windowItem would turn it into layerMergeDown, so sending it through that helper
    // would change the id.
    NiltMenuItem merge =
        action("imageEditor.action.layerMergeDown",
               onTab(Tab::layers,
                     [model] { performLayerMergeCommand(*model, ImageEditorLayerMergeCommandAction::mergeDown); }),
               [model] { return canMergeDown(*model); });
    merge.id = QStringLiteral("imageEditor.menu.window.layers.mergeDown");
    // The title is fixed at build time, while the command and its test look at the layers when
    // called. After a change of selection the title can lag behind until the next build.
    merge.titleKey = mergeDownActionTitleKey(*model);
    // Turns imageEditor.action.layerNew into imageEditor.menu.window.layers.layerNew. The title
    // key stays as it was, so both menus show the same text.
    const auto windowItem = [](NiltMenuItem item) {
        // The Layer menu holds the same commands under the same keys.
        item.id = QStringLiteral("imageEditor.menu.window.layers.") + item.id.section(QLatin1Char('.'), -1);
        return item;
    };
    // New Layer and New Group have no enabling test, while the other layer commands each have one.
    // Grouping the selected layers goes through the context, where the rows around it call the
    // layer functions on the model.
    return {
        withMonitorKey(action("imageEditor.action.layersShowPanel",
                              [context, model] {
                                  // The panel is made visible before its tab is chosen. The
                                  // commands wrapped in onTab do not set this flag themselves.
                                  model->workspace.isLayersPanelVisible = true;
                                  context->showLayersPanelTab(Tab::layers);
                              }),
                       Qt::Key_F7),
        visibilityToggle(model, Panel::layers),
        divider(),
        windowItem(action("imageEditor.action.layerNew", onTab(Tab::layers, [model] { newLayer(*model); }))),
        windowItem(action("imageEditor.action.layerDuplicate",
                          onTab(Tab::layers, [model] { duplicateSelectedLayers(*model); }),
                          [model] { return canDuplicateSelectedLayers(*model); })),
        windowItem(action("imageEditor.action.layerDelete",
                          onTab(Tab::layers, [model] { deleteLayersCommand(*model); }),
                          [model] { return canDeleteSelectedLayers(*model); })),
        divider(),
        windowItem(action("imageEditor.action.layerGroupNew", onTab(Tab::layers, [model] { newGroup(*model); }))),
        windowItem(action(
            "imageEditor.action.layerGroupSelected",
            onTab(Tab::layers,
                  [context] { context->performLayerGroupingCommand(ImageEditorLayerGroupingCommandAction::group); }),
            [model] { return canGroupSelectedLayers(*model); })),
        divider(),
        std::move(merge),
        windowItem(action("imageEditor.action.layerFlatten", onTab(Tab::layers, [model] { flattenImage(*model); }),
                          [model] { return hasVisibleContentLayers(*model); })),
    };
}

std::vector<NiltMenuItem> channelsItems(NiltCommandContext* context, ImageEditorViewModel* model)
{
    namespace Ops = ImageEditorAlphaChannelOperations;
    namespace Q = ImageEditorChannelQueries;
    // Same order as in layersItems, with the tab fixed: the Channels tab is shown, then the
    // command runs. The command is stored in the closure, so it may itself be a temporary.
    const auto onTab = [context](std::function<void()> run) {
        return [context, run = std::move(run)] {
            context->showLayersPanelTab(Tab::channels);
            run();
        };
    };
    std::vector<NiltMenuItem> previews;
    std::vector<NiltMenuItem> loads;
    // One pass fills both submenus, so they list the channels in the same order. The ids stay
    // apart through their preview and selection parts.
    for (const ImageEditorChannelPreview channel : allCases<ImageEditorChannelPreview>()) {
        NiltMenuItem preview =
            action("", onTab([model, channel] { ImageEditorMaskPreviews::selectChannelPreview(*model, channel); }));
        // Used twice: as the title key of the preview row, and as the name that goes into the
        // title of the load row.
        const QString channelKey = QStringLiteral("imageEditor.channel.") + toString(channel);
        preview.titleKey = channelKey;
        preview.id = QStringLiteral("imageEditor.menu.window.channels.preview.") + toString(channel);
        previews.push_back(std::move(preview));
        NiltMenuItem load = action("", onTab([model, channel] { Ops::loadChannelSelection(*model, channel); }));
        // The channel's name sits inside this title, so a plain key is not enough. The name is
        // looked up first, then placed in the format text, and the finished string is stored as
        // literalTitle.
        load.literalTitle =
            L10n::format(QStringLiteral("imageEditor.action.channelLoadSelection"), L10n::string(channelKey));
        load.id = QStringLiteral("imageEditor.menu.window.channels.selection.") + toString(channel);
        loads.push_back(std::move(load));
    }
    // Items of the creation submenu and of the main list get the same prefix, so the last part of
    // each key has to be unique across both, not just within one of them.
    const auto windowItem = [](NiltMenuItem item) {
        item.id = QStringLiteral("imageEditor.menu.window.channels.") + item.id.section(QLatin1Char('.'), -1);
        return item;
    };
    // Shared by the rows that need no more than a selected alpha channel. Update also needs a
    // selection and Apply to Mask has its own condition, so those two bring their own tests.
    const auto selected = [model] { return Q::hasSelectedAlphaChannel(*model); };
    // Turns a function that takes a channel id into a menu command. The lookup of the selected
    // channel is left to performOnSelectedAlphaChannel when the item is chosen, so no id is fixed
    // during the build. Capturing by reference works because this helper is used only inside this
    // function; the closure it returns holds copies.
    const auto onSelected = [&](void (*command)(ImageEditorViewModel&, const QUuid&)) {
        return onTab([model, command] { Ops::performOnSelectedAlphaChannel(*model, command); });
    };
    // Each row makes an alpha channel and is tested for its source: a selection, a layer mask or
    // layer transparency. The blank channel and the copy of the current channel ask only for a
    // canvas that is not empty.
    std::vector<NiltMenuItem> creation{
        windowItem(action("imageEditor.action.alphaChannelBlank",
                          onTab([model] { Ops::createBlankAlphaChannel(*model); }),
                          [model] { return Q::hasNonEmptyCanvas(*model); })),
        windowItem(action("imageEditor.action.channelSaveSelection",
                          onTab([model] { Ops::saveSelectionAsAlphaChannel(*model); }),
                          [model] { return Q::canSaveSelectionAsChannel(*model); })),
        windowItem(action("imageEditor.action.channelSaveLayerMask",
                          onTab([model] { Ops::createAlphaChannelFromLayerMask(*model); }),
                          [model] { return Q::canCreateChannelFromLayerMask(*model); })),
        windowItem(action("imageEditor.action.channelSaveLayerTransparency",
                          onTab([model] { Ops::createAlphaChannelFromLayerTransparency(*model); }),
                          [model] { return Q::canCreateChannelFromLayerTransparency(*model); })),
        divider(),
        windowItem(action("imageEditor.action.channelSaveCurrentAsAlpha",
                          onTab([model] { Ops::saveCurrentChannelAsAlphaChannel(*model); }),
                          [model] { return Q::hasNonEmptyCanvas(*model); })),
    };
    // There is no visibility toggle here. Channels are a tab of the layers panel, so the flag set
    // by the show row is the layers panel's, and its toggle sits in the Layers submenu.
    return {
        action("imageEditor.action.channelsShowPanel",
               [context, model] {
                   model->workspace.isLayersPanelVisible = true;
                   context->showLayersPanelTab(Tab::channels);
               }),
        divider(),
        submenu("imageEditor.menu.window.channels.preview", std::move(previews)),
        submenu("imageEditor.menu.window.channels.selection", std::move(loads)),
        submenu("imageEditor.menu.window.channels.alpha", std::move(creation)),
        divider(),
        windowItem(action("imageEditor.action.alphaChannelLoadSelectedSelection",
                          onTab([model] { Ops::loadSelectedAlphaChannelSelection(*model); }), selected)),
        windowItem(action("imageEditor.action.alphaChannelUpdateSelected",
                          onTab([model] { Ops::updateSelectedAlphaChannelFromSelection(*model); }),
                          [model] { return Q::hasSelectedAlphaChannelAndSelection(*model); })),
        windowItem(action("imageEditor.action.alphaChannelApplySelectedToMask",
                          onTab([model] { Ops::applySelectedAlphaChannelToLayerMask(*model); }),
                          [model] { return Q::canApplySelectedAlphaChannelToLayerMask(*model); })),
        windowItem(action("imageEditor.action.alphaChannelLayerSelected",
                          onTab([model] { Ops::createLayerFromSelectedAlphaChannel(*model); }), selected)),
        windowItem(action("imageEditor.action.alphaChannelDuplicateSelected", onSelected(Ops::duplicateAlphaChannel),
                          selected)),
        windowItem(
            action("imageEditor.action.alphaChannelInvertSelected", onSelected(Ops::invertAlphaChannel), selected)),
        windowItem(
            action("imageEditor.action.alphaChannelDeleteSelected", onSelected(Ops::deleteAlphaChannel), selected)),
    };
}

std::vector<NiltMenuItem> historyItems(ImageEditorViewModel* model)
{
    // One test serves restore, duplicate and delete, so a change to when a snapshot can be
    // restored also changes when the other two are enabled.
    const auto selected = [model] { return model->canRestoreSelectedHistorySnapshot(); };
    // For example, imageEditor.action.historySnapshotNext becomes
    // imageEditor.menu.window.history.historySnapshotNext.
    const auto windowItem = [](NiltMenuItem item) {
        item.id = QStringLiteral("imageEditor.menu.window.history.") + item.id.section(QLatin1Char('.'), -1);
        return item;
    };
    // Create and Clear have no enabling test. Previous and Next each have one of their own,
    // separate from the test on the selected snapshot.
    return {
        action("imageEditor.action.historyShowPanel",
               [model] {
                   // The flag is set, not flipped, so the row also serves to bring back the
                   // summary text while the panel is open.
                   model->workspace.isHistoryPanelVisible = true;
                   setStatusText(*model, model->historySummaryText());
               }),
        visibilityToggle(model, Panel::history),
        divider(),
        windowItem(action("imageEditor.action.historySnapshotCreate", [model] { model->createHistorySnapshot(); })),
        windowItem(action(
            "imageEditor.action.historySnapshotRestoreSelected", [model] { model->restoreSelectedHistorySnapshot(); },
            selected)),
        windowItem(action(
            "imageEditor.action.historySnapshotDuplicate", [model] { model->duplicateSelectedHistorySnapshot(); },
            selected)),
        windowItem(action(
            "imageEditor.action.historySnapshotDeleteSelected", [model] { model->deleteSelectedHistorySnapshot(); },
            selected)),
        divider(),
        windowItem(action(
            "imageEditor.action.historySnapshotPrevious", [model] { model->selectPreviousHistorySnapshot(); },
            [model] { return model->canSelectPreviousHistorySnapshot(); })),
        windowItem(action(
            "imageEditor.action.historySnapshotNext", [model] { model->selectNextHistorySnapshot(); },
            [model] { return model->canSelectNextHistorySnapshot(); })),
        divider(),
        windowItem(action("imageEditor.action.historyClear", [model] { model->clearHistory(); })),
    };
}

// A panel whose commands come with a later part of the editor: its show
// item, its visibility toggle where it has one, nothing else yet.
std::vector<NiltMenuItem> plainPanelItems(ImageEditorViewModel* model, const char* showKey, std::optional<Panel> panel,
                                          std::function<void()> show)
{
    // An empty show function gives a disabled row under the same key. The condition is evaluated
    // before the move, so testing and moving show in one expression is well defined. With the
    // toggle, the result has one or two rows.
    std::vector<NiltMenuItem> items{show ? action(showKey, std::move(show)) : disabled(showKey)};
    if (panel)
        items.push_back(visibilityToggle(model, *panel));
    return items;
}

std::vector<NiltMenuItem> layerCompsItems(NiltCommandContext* context, ImageEditorViewModel* model)
{
    // Switches the tab before running the command and does so unconditionally; withSelected below
    // is the variant that first checks for a comp.
    const auto onComps = [context](std::function<void()> run) {
        return [context, run = std::move(run)] {
            context->showLayersPanelTab(Tab::comps);
            run();
        };
    };
    // These read the selected comp when chosen and do nothing without one,
    // not even switching the tab.
    const auto withSelected = [context, model](bool (*operation)(ImageEditorViewModel&, const QUuid&)) {
        // The operation is a plain function pointer, so functions with the bool result and the two
        // parameters fit as they are, but a lambda with captures would not.
        return [context, model, operation] {
            // A copy, so the id handed to the operation stays the same even if the operation
            // changes which comp the document has selected.
            const std::optional<QUuid> id = model->document.get().selectedLayerCompID;
            if (!id)
                return;
            context->showLayersPanelTab(Tab::comps);
            // The result is dropped: nothing in the menu depends on whether the operation changed
            // anything.
            operation(*model, *id);
        };
    };
    const auto selected = [model] { return hasSelectedLayerComp(*model); };
    // Goes to the four previous and next commands. Their last argument is false for all comps and
    // true for favourites only, and the enabling test gets the same value, so that a row is
    // enabled for the same set of comps it will step through.
    const auto all = ImageEditorLayerCompSearchScope::all;
    NiltMenuItem apply =
        action("imageEditor.action.layerCompApply", onComps([model] { applySelectedLayerComp(*model); }),
               [model] { return canApplySelectedLayerComp(*model); });
    // Built from the comp selected during the build. With none selected an empty optional is
    // passed on, so the title function has to accept that.
    apply.toolTip = applyLayerCompActionTitle(*model, model->document.get().selectedLayerCompID);
    // The title depends on whether the selected comp is a favourite already, so the key is left
    // empty here and a single id is written out for both titles.
    NiltMenuItem favorite = action("", onComps([model] { toggleSelectedLayerCompFavorite(*model); }), selected);
    favorite.id = QStringLiteral("imageEditor.action.layerCompFavorite");
    favorite.titleKey = isSelectedLayerCompFavorite(*model)
                            ? QStringLiteral("imageEditor.action.layerCompRemoveFavorite")
                            : QStringLiteral("imageEditor.action.layerCompAddFavorite");
    // Move to Top and Move Up share one test, and Move Down and Move to Bottom share the other,
    // since a comp with room to go one place can also go all the way. Apply and Favorite are moved
    // in from above, so neither variable may be read after this list.
    std::vector<NiltMenuItem> items{
        action("imageEditor.action.layerCompsShowPanel",
               [context, model] {
                   model->workspace.isLayersPanelVisible = true;
                   context->showLayersPanelTab(Tab::comps);
               }),
        divider(),
        action("imageEditor.action.layerCompNew", onComps([model] {
                   // The capture defaults are read when the item is chosen, so a change made after
                   // the menu was built still counts.
                   newLayerComp(*model, std::nullopt, ImageEditorLayerCompCaptureDefaults::current());
               })),
        action("imageEditor.action.layerCompRestoreLastDocumentState",
               onComps([model] { restoreLastDocumentLayerCompState(*model); }),
               [model] { return canRestoreLastDocumentLayerCompState(*model); }),
        std::move(apply),
        action("imageEditor.action.layerCompUpdate", onComps([model] { updateSelectedLayerComp(*model); }), selected),
        action("imageEditor.action.layerCompClearWarning", withSelected(clearLayerCompWarning),
               [model] { return selectedLayerCompHasMissingLayers(*model); }),
        action("imageEditor.action.layerCompClearAllWarnings", onComps([model] { clearAllLayerCompWarnings(*model); }),
               [model] { return hasLayerCompsWithMissingLayers(*model); }),
        action("imageEditor.action.layerCompDuplicate", onComps([model] { duplicateSelectedLayerComp(*model); }),
               selected),
        std::move(favorite),
        divider(),
        action("imageEditor.action.layerCompMoveToTop", withSelected(moveLayerCompToTop),
               [model] { return canMoveSelectedLayerCompUp(*model); }),
        action("imageEditor.action.layerCompMoveUp", withSelected(moveLayerCompUp),
               [model] { return canMoveSelectedLayerCompUp(*model); }),
        action("imageEditor.action.layerCompMoveDown", withSelected(moveLayerCompDown),
               [model] { return canMoveSelectedLayerCompDown(*model); }),
        action("imageEditor.action.layerCompMoveToBottom", withSelected(moveLayerCompToBottom),
               [model] { return canMoveSelectedLayerCompDown(*model); }),
        divider(),
        action("imageEditor.action.layerCompDelete", onComps([model] { deleteSelectedLayerComp(*model); }), selected),
        divider(),
        action("imageEditor.action.layerCompPrevious",
               onComps([model, all] { applyPreviousLayerComp(*model, {}, all, false); }),
               [model] { return canSelectPreviousLayerComp(*model, false); }),
        action("imageEditor.action.layerCompNext",
               onComps([model, all] { applyNextLayerComp(*model, {}, all, false); }),
               [model] { return canSelectNextLayerComp(*model, false); }),
        divider(),
        action("imageEditor.action.layerCompPreviousFavorite",
               onComps([model, all] { applyPreviousLayerComp(*model, {}, all, true); }),
               [model] { return canSelectPreviousLayerComp(*model, true); }),
        action("imageEditor.action.layerCompNextFavorite",
               onComps([model, all] { applyNextLayerComp(*model, {}, all, true); }),
               [model] { return canSelectNextLayerComp(*model, true); }),
    };
    for (NiltMenuItem& item : items) {
        // Renames in one pass, so an action added to the list gets the prefix without further
        // work: imageEditor.action.layerCompDelete becomes
        // imageEditor.menu.window.layerComps.layerCompDelete. The show row keeps its original id,
        // which the comparison spells out, so renaming its key means changing it here too.
        if (item.kind == NiltMenuItemKind::action && item.id != u"imageEditor.action.layerCompsShowPanel")
            item.id = QStringLiteral("imageEditor.menu.window.layerComps.") + item.id.section(QLatin1Char('.'), -1);
    }
    return items;
}

// Save, Duplicate and Paste each open a name draft for the path they made, and they do so only
// when a path came back. Commands on a saved path go through withSelected, apart from Save and
// Paste, which need no path to be selected.
std::vector<NiltMenuItem> pathsItems(NiltCommandContext* context, ImageEditorViewModel* model)
{
    // These read the selected saved path when chosen and do nothing
    // without one, not even switching the tab.
    const auto withSelected = [context, model](std::function<void(ImageEditorViewModel&, const QUuid&)> operation) {
        // Taking a std::function allows lambdas with captures, which Duplicate needs to reach the
        // context, and it discards whatever the wrapped function returns.
        return [context, model, operation = std::move(operation)] {
            // The id is copied before the operation runs, so deleting or moving the path cannot
            // change the value the operation is working with.
            const std::optional<QUuid> id = model->document.get().selectedSavedPathID;
            if (!id)
                return;
            context->showLayersPanelTab(Tab::paths);
            operation(*model, *id);
        };
    };
    // Asks for the path itself and not just for an id, whereas withSelected checks the stored id
    // alone.
    const auto selected = [model] { return selectedSavedPath(*model).has_value(); };
    std::vector<NiltMenuItem> items{
        action(
            "imageEditor.action.savedPathSave",
            [context, model] {
                // The tab is shown before the name draft starts, and the draft begins with the new
                // path's own id and name. If no path was created, neither step happens and the
                // current tab stays.
                if (const auto created = createSavedPath(*model)) {
                    context->showLayersPanelTab(Tab::paths);
                    context->enterSavedPathNameDraft(created->id, created->name);
                }
            },
            [model] { return canCreateSavedPath(*model); }),
        action("imageEditor.action.savedPathCopy",
               withSelected([](ImageEditorViewModel& m, const QUuid& id) { copySavedPath(m, id); }), selected),
        action("imageEditor.action.savedPathDuplicate",
               withSelected([context](ImageEditorViewModel& m, const QUuid& id) {
                   // withSelected has already shown the tab by now. The draft is for the copy, so
                   // the name of the source path is left alone.
                   if (const auto copy = duplicateSavedPath(m, id))
                       context->enterSavedPathNameDraft(copy->id, copy->name);
               }),
               [model] { return canDuplicateSelectedSavedPath(*model); }),
        action("imageEditor.action.savedPathPaste",
               [context, model] {
                   // The tab changes before the paste is tried, so it also changes when nothing
                   // can be pasted. This row has no enabling test and relies on the empty result
                   // to skip the draft.
                   context->showLayersPanelTab(Tab::paths);
                   if (const auto pasted = pasteSavedPath(*model))
                       context->enterSavedPathNameDraft(pasted->id, pasted->name);
               }),
        divider(),
        action("imageEditor.action.savedPathMoveToTop",
               withSelected([](ImageEditorViewModel& m, const QUuid& id) { moveSavedPathToTop(m, id); }),
               [model] { return canMoveSelectedSavedPathUp(*model); }),
        action("imageEditor.action.savedPathMoveUp", withSelected(moveSavedPathUp),
               [model] { return canMoveSelectedSavedPathUp(*model); }),
        action("imageEditor.action.savedPathMoveDown", withSelected(moveSavedPathDown),
               [model] { return canMoveSelectedSavedPathDown(*model); }),
        action("imageEditor.action.savedPathMoveToBottom",
               withSelected([](ImageEditorViewModel& m, const QUuid& id) { moveSavedPathToBottom(m, id); }),
               [model] { return canMoveSelectedSavedPathDown(*model); }),
        divider(),
        action("imageEditor.action.savedPathLoad",
               withSelected([](ImageEditorViewModel& m, const QUuid& id) { (void)loadSavedPath(m, id); }), selected),
        action("imageEditor.action.savedPathSelection",
               withSelected([](ImageEditorViewModel& m, const QUuid& id) { selectionFromSavedPath(m, id); }),
               [model] { return canMakeSelectionFromSelectedSavedPath(*model); }),
        action("imageEditor.action.savedPathFill",
               withSelected([](ImageEditorViewModel& m, const QUuid& id) { fillSavedPath(m, id); }),
               [model] { return canFillSelectedSavedPath(*model); }),
        action("imageEditor.action.savedPathStroke",
               withSelected([](ImageEditorViewModel& m, const QUuid& id) { strokeSavedPath(m, id); }),
               [model] { return canStrokeSelectedSavedPath(*model); }),
        action("imageEditor.action.savedPathUpdate",
               withSelected([](ImageEditorViewModel& m, const QUuid& id) { updateSavedPath(m, id); }),
               [model] { return selectedSavedPath(*model) && canCaptureWorkingPath(*model); }),
        action("imageEditor.action.savedPathDelete", withSelected(deleteSavedPath), selected),
        divider(),
        // The current path of the active shape layer, on whatever tab.
        action(
            "imageEditor.action.pathStroke", [model] { strokePath(*model); },
            [model] { return canStrokePath(*model); }),
        action(
            "imageEditor.action.pathFill", [model] { fillPath(*model); }, [model] { return canFillPath(*model); }),
        action(
            "imageEditor.action.pathSelection", [model] { makeSelectionFromPath(*model); },
            [model] { return canMakeSelectionFromPath(*model); }),
        action(
            "imageEditor.action.pathVectorMask", [model] { makeVectorMaskFromPath(*model); },
            [model] { return canMakeVectorMaskFromPath(*model); }),
        action(
            "imageEditor.action.pathLayerMask", [model] { makeLayerMaskFromPath(*model); },
            [model] { return canMakeLayerMaskFromPath(*model); }),
    };
    // Other menus hold some of these commands under the same keys.
    for (NiltMenuItem& item : items) {
        // All actions in this list are renamed, with no exception for a show row as in
        // layerCompsItems. Since just the last part survives, keys must differ there:
        // savedPathFill and pathFill do, so filling the saved path and filling the current path
        // keep separate ids.
        if (item.kind == NiltMenuItemKind::action)
            item.id = QStringLiteral("imageEditor.menu.window.paths.") + item.id.section(QLatin1Char('.'), -1);
    }
    return items;
}

std::vector<NiltMenuItem> slicesItems(ImageEditorViewModel* model)
{
    // Starts from the show row and the visibility toggle; the divider and the slice commands are
    // added once they have been renamed.
    std::vector<NiltMenuItem> items =
        plainPanelItems(model, "imageEditor.action.slicesShowPanel", Panel::slices, [model] {
            model->workspace.isSlicesPanelVisible = true;
            setStatus(*model, "imageEditor.status.slicesPanelShown");
        });
    // Writes to the stored export settings and does not put the old scope back, so the slice scope
    // remains after the command. The other settings are left as they are. The commands below
    // capture this helper by value because it is a local.
    const auto toSliceScope = [model] {
        model->documentLevel.exportSettings.modify(
            [](ImageEditorExportSettings& settings) { settings.scope = ImageEditorExportScope::slice; });
    };
    // Kept in a list of its own so that the loop at the end renames only these and leaves the show
    // row and the toggle with the ids they have.
    std::vector<NiltMenuItem> commands;
    commands.push_back(action(
        "imageEditor.action.sliceCreate", [model] { createSliceFromSelection(*model, std::nullopt); },
        [model] { return canCreateSliceFromSelection(*model); }));
    commands.push_back(action(
        "imageEditor.action.exportSelection",
        [model, toSliceScope] {
            // The scope is set before the sheet is presented, so the sheet comes up with slices
            // already chosen in the settings.
            toSliceScope();
            presentExportSheet(*model);
        },
        [model] { return canExportSlices(*model); }));
    commands.push_back(action(
        "imageEditor.export.saveSelectedSlicePresets",
        [model, toSliceScope] {
            // As with the sheet, the scope comes first, so the model already holds it when
            // exportSelectedSlicePresets is called.
            toSliceScope();
            exportSelectedSlicePresets(*model);
        },
        [model] { return canSaveSelectedSlicePresets(*model); }));
    // Does not touch the export scope itself, unlike the two commands before it. It shares its
    // enabling test with the export sheet command above.
    commands.push_back(action(
        "imageEditor.action.exportAllSlices", [model] { exportAllSlices(*model); },
        [model] { return canExportSlices(*model); }));
    // The File menu holds the same commands under the same keys.
    items.push_back(divider());
    for (NiltMenuItem& item : commands) {
        // Just the last part of the old id is used, so the differing middles do not matter:
        // imageEditor.export.saveSelectedSlicePresets becomes
        // imageEditor.menu.window.slices.saveSelectedSlicePresets.
        item.id = QStringLiteral("imageEditor.menu.window.slices.") + item.id.section(QLatin1Char('.'), -1);
        // The item has its new id before it is moved; what is left in commands is not read again.
        items.push_back(std::move(item));
    }
    return items;
}

std::vector<NiltMenuItem> hotspotsItems(ImageEditorViewModel* model)
{
    // Same shape as slicesItems, but with a single command, which is renamed directly instead of
    // in a loop.
    std::vector<NiltMenuItem> items =
        plainPanelItems(model, "imageEditor.action.hotspotsShowPanel", Panel::hotspots, [model] {
            model->workspace.isHotspotsPanelVisible = true;
            setStatus(*model, "imageEditor.status.hotspotsPanelShown");
        });
    items.push_back(divider());
    NiltMenuItem html = action(
        "imageEditor.action.hotspotHTMLExport", [model] { exportHotspotHTML(*model); },
        [model] { return canExportHotspotHTML(*model); });
    // Gives imageEditor.menu.window.hotspots.hotspotHTMLExport. The title key is not changed.
    html.id = QStringLiteral("imageEditor.menu.window.hotspots.") + html.id.section(QLatin1Char('.'), -1);
    items.push_back(std::move(html));
    return items;
}

} // namespace

NiltMenu buildWindowMenu(NiltCommandContext* context)
{
    NiltCommandContext* live = liveContext(context);
    // Nothing below tests the context or the model again, and the helpers dereference the model
    // while building, so the fallback has to be returned here.
    if (!live)
        return fallbackMenu("imageEditor.menu.window", "imageEditor.action.workspaceResetDefault");
    ImageEditorViewModel* model = live->viewModel();

    std::vector<NiltMenuItem> items{action("imageEditor.action.workspaceResetDefault", [live, model] {
        // The selected tab belongs to the context, and restoreDefaultWorkspace is given just the
        // model, so the tab is set back to Layers as a separate step after it.
        restoreDefaultWorkspace(*model);
        live->showLayersPanelTab(Tab::layers);
    })};
    // The loop keeps the returned vector alive until it ends, so its items can be moved out one by
    // one.
    for (NiltMenuItem& item : workspaceItems(model))
        items.push_back(std::move(item));
    items.push_back(divider());
    items.push_back(submenu("imageEditor.menu.window.tools", toolsItems(model)));
    items.push_back(submenu("imageEditor.menu.window.options", optionsItems(model)));
    items.push_back(divider());
    items.push_back(submenu("imageEditor.menu.window.navigator", navigatorItems(model)));
    // A single row without a toggle. F8 is shown beside it, and the closure writes the info
    // summary to the status text when chosen.
    items.push_back(submenu("imageEditor.menu.window.info",
                            {withMonitorKey(action("imageEditor.action.infoShowPanel",
                                                   [model] { setStatusText(*model, infoPanelSummary(*model)); }),
                                            Qt::Key_F8)}));
    items.push_back(submenu("imageEditor.menu.window.histogram",
                            plainPanelItems(model, "imageEditor.action.histogramShowPanel", std::nullopt, [model] {
                                // One summary for the three readouts.
                                const ImageEditorHistogramSummary summary = histogramSummary(*model);
                                // Joins average, luminance and clipping in this order, with a bar
                                // between them. The summary is taken when the item is chosen, so
                                // the text gives the values of that moment and not those of the
                                // build.
                                setStatusText(*model, averageText(summary) + QStringLiteral(" | ")
                                                          + luminanceText(summary) + QStringLiteral(" | ")
                                                          + clippingText(summary));
                            })));
    items.push_back(submenu("imageEditor.menu.window.color", colorItems(model)));
    items.push_back(submenu("imageEditor.menu.window.swatches", swatchesItems(model)));
    items.push_back(submenu("imageEditor.menu.window.brushes", brushesItems(live, model)));
    // Passing nullopt leaves out the visibility toggle, so this submenu and the paragraph one hold
    // just their show row.
    items.push_back(submenu("imageEditor.menu.window.character",
                            plainPanelItems(model, "imageEditor.action.characterShowPanel", std::nullopt,
                                            [model] { setStatusText(*model, characterPanelSummary(*model)); })));
    items.push_back(submenu("imageEditor.menu.window.paragraph",
                            plainPanelItems(model, "imageEditor.action.paragraphShowPanel", std::nullopt,
                                            [model] { setStatusText(*model, paragraphPanelSummary(*model)); })));
    // Held in a local because the layer style rows are appended before the submenu is made.
    std::vector<NiltMenuItem> styles = plainPanelItems(model, "imageEditor.action.stylesShowPanel", std::nullopt,
                                                       [model] { setStatusText(*model, stylesPanelSummary(*model)); });
    styles.push_back(divider());
    for (NiltMenuItem& item : layerStyleMenuItems(model)) {
        // The show row is already in styles and is not part of this loop, so it keeps its id. The
        // items from layerStyleMenuItems are prefixed together with their children before they are
        // moved.
        prefixIDs(item, QStringLiteral("imageEditor.menu.window.styles."));
        styles.push_back(std::move(item));
    }
    items.push_back(submenu("imageEditor.menu.window.styles", std::move(styles)));
    items.push_back(divider());
    // Layers, Channels and Layer Comps take the context as well as the model, because their
    // commands switch the tab of the layers panel.
    items.push_back(submenu("imageEditor.menu.window.layers", layersItems(live, model)));
    items.push_back(submenu("imageEditor.menu.window.channels", channelsItems(live, model)));
    items.push_back(submenu("imageEditor.menu.window.layerComps", layerCompsItems(live, model)));
    items.push_back(divider());
    items.push_back(submenu("imageEditor.menu.window.history", historyItems(model)));
    items.push_back(divider());
    // Needs the context for two things: showing the Paths tab and starting the name draft of a new
    // path.
    items.push_back(submenu("imageEditor.menu.window.paths", pathsItems(live, model)));
    items.push_back(divider());
    items.push_back(submenu("imageEditor.menu.window.slices", slicesItems(model)));
    items.push_back(divider());
    items.push_back(submenu("imageEditor.menu.window.hotspots", hotspotsItems(model)));
    items.push_back(divider());
    // Follows the pattern of slices and hotspots, with show row and toggle, but has no commands to
    // add and so needs no function of its own.
    items.push_back(
        submenu("imageEditor.menu.window.properties",
                plainPanelItems(model, "imageEditor.action.propertiesShowPanel", Panel::properties, [model] {
                    model->workspace.isPropertiesPanelVisible = true;
                    setStatus(*model, "imageEditor.status.propertiesVisible");
                })));
    // The title key is the one given to fallbackMenu above, so the menu carries the same name with
    // or without a live context.
    return NiltMenu{QStringLiteral("imageEditor.menu.window"), std::move(items)};
}

} // namespace nilt
