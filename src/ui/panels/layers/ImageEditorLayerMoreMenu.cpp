/*
 * Fills the layers panel's more menu and its label colour submenu with actions that run commands
 * on the editor's view model. Whether an entry is enabled, and its title where that varies, is
 * read from the model while the menu is filled, so a menu kept open or reused does not follow
 * later changes of selection. The actions run after the filling function has returned and reach
 * the model through a pointer to the view, which must therefore outlive them. The submenus are
 * filled by callbacks that read the model through that same pointer.
 */
#include "ui/panels/layers/ImageEditorLayerMoreMenu.h"

#include "document/ImageEditorDocument.h"
#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/layers/ImageEditorLayerSelection.h"
#include "import/ImageEditorSmartObjectContextActions.h"
#include "import/ImageEditorSmartObjectConversion.h"
#include "layers/ImageEditorLayerAvailability.h"
#include "layers/ImageEditorLayerGroupExpansion.h"
#include "layers/ImageEditorLayerHierarchyCommands.h"
#include "layers/ImageEditorLayerLabelClippingCommands.h"
#include "layers/ImageEditorLayerMergeCommands.h"
#include "layers/ImageEditorLayerMergeDown.h"
#include "layers/ImageEditorLayerRasterize.h"
#include "platform/EnumNames.h"
#include "platform/L10n.h"
#include "styles/ImageEditorLayerStyleCommands.h"
#include "styles/ImageEditorLayerStyleTargets.h"
#include "ui/icons/NiltSymbolIcons.h"
#include "ui/import/ImageEditorSmartObjectPanels.h"
#include "ui/panels/layers/ImageEditorLayerPanelControls.h"
#include "ui/workspace/ImageEditorView.h"
#include "workspace/ImageEditorTheme.h"

#include <QAction>
#include <QMenu>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <set>
#include <utility>

namespace nilt {
namespace {

// The tag in the label's swatch colour; a round swatch where the symbol
// table has no tag.
QIcon labelColorIcon(ImageEditorLayerLabelColor label, QStringView symbol)
{
    const QColor swatch = ImageEditorTheme::qColor(color(label));
    if (niltSymbolIconEntry(symbol))
        return niltSymbolIcon(symbol, swatch);
    // The fallback is an 8 pixel disc centred in a 12 pixel square: 2 clear, 8 filled, 2 clear on
    // both axes. The pixmap starts with undefined contents, so it is made transparent before the
    // disc is drawn.
    QPixmap pixmap(12, 12);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(swatch);
    painter.drawEllipse(QRectF(2, 2, 8, 8));
    return QIcon(pixmap);
}

} // namespace

// Returns the new action so that a caller can adjust it further; the title comes from the label,
// while symbol, identifier and effect are the caller's choice.
QAction* addLabelColorMenuItem(QMenu& menu, ImageEditorLayerLabelColor label, QStringView symbol,
                               const QString& identifier, bool enabled, std::function<void()> action)
{
    // No symbol goes to the shared helper; the icon is set afterwards because it has to carry the
    // label's own colour.
    QAction* item = addLayerPanelMenuItem(menu, titleKey(label), {}, identifier, enabled, std::move(action));
    item->setIcon(labelColorIcon(label, symbol));
    return item;
}

// Appends one entry that removes the label, then one for each label colour. It does not clear the
// menu, so a caller that fills the same menu again must empty it first.
void populateLayerLabelColorMenu(ImageEditorView& editorView, QMenu& menu)
{
    ImageEditorView* view = &editorView;
    const bool enabled = hasSelectedLayers(editorView.viewModel());
    // An empty optional stands for no label, so clearing and setting a colour go through the same
    // command.
    addLayerPanelMenuItem(menu, QStringLiteral("imageEditor.action.layerLabelNone"), u"tag.slash",
                          QStringLiteral("image-editor-layer-label-none"), enabled,
                          [view] { setSelectedLayersLabelColor(view->viewModel(), std::nullopt); });
    menu.addSeparator();
    for (const ImageEditorLayerLabelColor label : allCases<ImageEditorLayerLabelColor>()) {
        // The label is captured by value, since the loop variable is gone by the time the action
        // runs.
        addLabelColorMenuItem(menu, label, u"tag.fill", QStringLiteral("image-editor-layer-label-") + toString(label),
                              enabled, [view, label] { setSelectedLayersLabelColor(view->viewModel(), label); });
    }
}

// Appends the entries in groups split by separators: grouping, smart objects with rasterizing and
// effects, merging, then labels. Like the label menu, it expects an empty menu.
void populateLayerMoreMenu(ImageEditorView& editorView, QMenu& menu)
{
    ImageEditorView* view = &editorView;
    const ImageEditorViewModel& model = editorView.viewModel();
    using Run = void (*)(ImageEditorViewModel&);
    // The key serves as both title and identifier. Run is a plain function pointer, so a command
    // fits directly only if it takes just the view model and returns nothing; others are wrapped
    // in a lambda without captures. The stored action copies view and run, because the references
    // held by this lambda end with the function.
    const auto item = [&](const QString& key, bool enabled, Run run) {
        return addLayerPanelMenuItem(menu, key, {}, key, enabled,
                                     run ? std::function<void()>([view, run] { run(view->viewModel()); })
                                         : std::function<void()>());
    };
    const auto key = [](const char* text) { return QString::fromLatin1(text); };

    item(key("imageEditor.action.layerGroupSelected"), canGroupSelectedLayers(model),
         [](ImageEditorViewModel& m) { groupSelectedLayers(m); });
    item(key("imageEditor.action.layerUngroup"), canUngroupSelectedLayers(model),
         [](ImageEditorViewModel& m) { ungroupSelectedLayers(m); });
    item(key("imageEditor.action.layerGroupsExpandSelected"), canExpandSelectedLayerGroups(model),
         expandAllLayerGroups);
    item(key("imageEditor.action.layerGroupsCollapseSelected"), canCollapseSelectedLayerGroups(model),
         collapseAllLayerGroups);
    menu.addSeparator();

    item(key("imageEditor.action.layerSmartObject"), canConvertToSmartObject(model),
         [](ImageEditorViewModel& m) { convertToSmartObject(m); });
    item(key("imageEditor.action.layerSmartObjectViaCopy"), canNewSmartObjectViaCopy(model),
         [](ImageEditorViewModel& m) { newSmartObjectViaCopy(m); });
    // This entry and the export below need the view and its window as well as the model, which Run
    // cannot carry, so they bypass the item helper.
    addLayerPanelMenuItem(menu, key("imageEditor.action.layerSmartObjectReplace"), {},
                          key("imageEditor.action.layerSmartObjectReplace"), canReplaceSmartObjectContents(model),
                          [view] { presentSelectedSmartObjectReplacementPanel(*view, view->window()); });
    addLayerPanelMenuItem(menu, key("imageEditor.action.smartObjectSourcePNGExport"), {},
                          key("imageEditor.action.smartObjectSourcePNGExport"), canExportSmartObjectSourcePNG(model),
                          [view] { exportSmartObjectSourcePNG(*view, view->window()); });
    item(key("imageEditor.action.layerSmartObjectMakeUnique"), canMakeSmartObjectUnique(model), makeSmartObjectUnique);
    item(key("imageEditor.action.layerSmartObjectResetTransform"), canResetSmartObjectTransform(model),
         resetSmartObjectTransform);
    addLayerPanelSubmenu(menu, key("imageEditor.action.layerRasterize"), key("image-editor-layer-more-rasterize"),
                         [view](QMenu& submenu) {
                             // Availability is asked per target, so one kind of rasterizing can be
                             // enabled while another is not.
                             for (const ImageEditorRasterizeTarget target : allCases<ImageEditorRasterizeTarget>()) {
                                 addLayerPanelMenuItem(submenu, actionTitleKey(target), {}, actionTitleKey(target),
                                                       canRasterizeSelectedLayers(view->viewModel(), target),
                                                       [view, target] { rasterizeLayers(view->viewModel(), target); });
                             }
                         });
    // The identifier follows the title here: with effects showing, the entry is found under the
    // hide key, otherwise under the show key. Both run the same toggle.
    item(areSelectedLayerEffectsVisible(model) ? key("imageEditor.action.layerEffectsHideSelected")
                                               : key("imageEditor.action.layerEffectsShowSelected"),
         hasSelectedStyledLayers(model), [](ImageEditorViewModel& m) { toggleSelectedLayerEffectsVisibility(m); });
    item(key("imageEditor.action.layerEffectsScale"), hasStyledTargetLayers(model), beginLayerEffectsScale);
    menu.addSeparator();

    QAction* mergeDownItem = item(key("imageEditor.action.layerMergeDown"), canMergeDown(model), mergeDown);
    // Only the text changes with what a merge would act on; the identifier stays the merge down
    // key, so lookups by it keep working.
    mergeDownItem->setText(L10n::string(mergeDownActionTitleKey(model)));
    item(key("imageEditor.action.layerMergeSelected"), canMergeSelectedLayers(model), mergeSelectedLayers);
    // Flattening depends on visible content in the document and not on the selection.
    item(key("imageEditor.action.layerFlatten"), hasVisibleContentLayers(model), flattenImage);
    menu.addSeparator();

    QMenu* labels = addLayerPanelSubmenu(menu, key("imageEditor.action.layerLabelColor"),
                                         key("image-editor-layer-more-label-color"),
                                         [view](QMenu& submenu) { populateLayerLabelColorMenu(*view, submenu); });
    // The submenu's own entry is disabled under the same condition as the items inside it, so
    // without a selection it cannot be opened.
    labels->menuAction()->setEnabled(hasSelectedLayers(model));
    labels->setIcon(layerPanelMenuIcon(u"tag"));
    item(key("imageEditor.action.layerMoreOpenMenu"), true,
         [](ImageEditorViewModel& m) { setStatus(m, "imageEditor.status.layerMoreOpenMenu"); });
}

} // namespace nilt
