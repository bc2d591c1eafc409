/*
 * Fills the context menu of one layer row: entries for the clicked layer, grouped by separators,
 * with the longer groups put into submenus. The entry point makes a small context from the view,
 * the clicked layer's id and an identifier suffix, and the populate functions turn that into
 * items. An item's enabled state is worked out from the model while the item is built, whereas its
 * command fetches the model again when it is clicked. Callbacks hold a guarded pointer to the
 * view, so a click that arrives after the view is gone does nothing. Commands that act on the
 * selection first make sure the clicked layer is part of it, then run.
 */
#include "ui/panels/layers/ImageEditorLayerRowContextMenu.h"

#include "commands/NiltClipboardSnapshot.h"
#include "document/ImageEditorDocument.h"
#include "document/ImageEditorLayer.h"
#include "document/layers/ImageEditorLayerLockKind.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/layers/ImageEditorLayerSelection.h"
#include "editor/layers/ImageEditorLayerSelectionCommands.h"
#include "editor/state/ImageEditorMoveAlignmentTarget.h"
#include "figma/ImageEditorFigmaSourceLinkOperations.h"
#include "import/ImageEditorSmartObjectContextActions.h"
#include "layers/ImageEditorLayerAlignment.h"
#include "layers/ImageEditorLayerAvailability.h"
#include "layers/ImageEditorLayerContextCommands.h"
#include "layers/masks/ImageEditorMaskContextActions.h"
#include "layers/masks/ImageEditorVectorMaskOperations.h"
#include "layers/ImageEditorLayerGroupExpansion.h"
#include "layers/ImageEditorLayerHierarchyCommands.h"
#include "layers/ImageEditorLayerLabelClippingCommands.h"
#include "layers/ImageEditorLayerLinks.h"
#include "layers/ImageEditorLayerMergeDown.h"
#include "layers/ImageEditorLayerRasterize.h"
#include "layers/ImageEditorLayerStackingOrder.h"
#include "layers/ImageEditorLayerStyleContextCommands.h"
#include "layers/ImageEditorLayerTargetQueries.h"
#include "layers/ImageEditorLayerTransformContextActions.h"
#include "platform/EnumNames.h"
#include "platform/L10n.h"
#include "selection/ImageEditorSelectionClipboard.h"
#include "ui/import/ImageEditorSmartObjectPanels.h"
#include "ui/panels/layers/ImageEditorLayerMoreMenu.h"
#include "ui/panels/layers/ImageEditorLayerPanelControls.h"
#include "ui/panels/layers/ImageEditorLayerPanelListing.h"
#include "ui/workspace/ImageEditorView.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <optional>
#include <utility>

namespace nilt {
namespace {

using VisibleMoveDirection = ImageEditorVisibleLayerMove::Direction;

// What every builder of the menu needs: the window's view, the clicked
// layer's id and the suffix its identifiers end with.
struct Context {
    // Turns null by itself when the view is destroyed. Callbacks copy it, so they can outlive both
    // this struct and the view.
    QPointer<ImageEditorView> view;
    QUuid id;
    QString suffix;

    // Dereferences the view without a check, so callers must know it is alive. The populate
    // functions rely on the test made just before they are called.
    [[nodiscard]] ImageEditorViewModel& model() const { return view->viewModel(); }
    // A command that runs only while the window is there.
    [[nodiscard]] std::function<void()> run(std::function<void(ImageEditorViewModel&, const QUuid&)> command) const
    {
        // Copies the members instead of capturing this, because the Context is usually a local
        // that is gone by the time the item is clicked. The model is looked up at the click, not
        // stored, so no model reference is kept across the life of the menu.
        return [view = view, id = id, command = std::move(command)] {
            if (view)
                command(view->viewModel(), id);
        };
    }
    // The prefix brings its own trailing dash: "image-editor-layer-context-link-" is followed
    // directly by the suffix. Leaving the dash off a new prefix would run the two together.
    [[nodiscard]] QString identifier(const QString& prefix) const { return prefix + suffix; }
};

// A select-if-needed command: the selection becomes the context layers, then
// the selection-wide operation runs.
template <typename Operation>
std::function<void(ImageEditorViewModel&, const QUuid&)> selectingFirst(Operation operation)
{
    // The wrapped operation takes only the model and has no way to learn the clicked id, so the
    // selection is what carries the target to it. The order matters: run first, the operation
    // would work on whatever was selected before the click.
    return [operation](ImageEditorViewModel& model, const QUuid& id) {
        selectLayerIfNeeded(model, id);
        operation(model);
    };
}

// --- attribute submenus ------------------------------------------------------------

void populateSelectSimilarItems(const Context& c, QMenu& menu)
{
    // Tested once for the whole submenu. The first three items need nothing more than the layer
    // being there.
    const bool exists = layerExists(c.model(), c.id);
    // The command is a plain function pointer captured by value, since the parameters of this
    // helper are gone when the item is clicked. The bool it returns is dropped, so a command that
    // changes nothing is silent.
    const auto add = [&](const char* key, const char* prefix, bool enabled,
                         bool (*command)(ImageEditorViewModel&, const QUuid&)) {
        addLayerPanelMenuItem(menu, QString::fromLatin1(key), {}, c.identifier(QString::fromLatin1(prefix)), enabled,
                              c.run([command](ImageEditorViewModel& m, const QUuid& id) { command(m, id); }));
    };
    add("imageEditor.action.layerSelectSimilar", "image-editor-layer-context-select-similar-", exists,
        selectSimilarLayersForLayerID);
    add("imageEditor.action.layerSelectSameKind", "image-editor-layer-context-select-same-kind-", exists,
        selectLayersOfSameKindForLayerID);
    add("imageEditor.action.layerSelectSameBlendMode", "image-editor-layer-context-select-same-blend-", exists,
        selectLayersWithSameBlendModeForLayerID);
    // Matching by label colour also needs the clicked layer to have one. The existence test comes
    // first, so the colour is asked for only when the layer was found.
    add("imageEditor.action.layerSelectSameLabelColor", "image-editor-layer-context-select-same-label-",
        exists && layerLabelColor(c.model(), c.id).has_value(), selectLayersWithSameLabelColorForLayerID);
}

// Three items with three separate predicates: linking, selecting linked layers and unlinking are
// enabled independently, so one can be grey while its neighbours are not.
void populateLinkItems(const Context& c, QMenu& menu)
{
    // Const here because it only answers the enabled tests. The commands receive their own
    // non-const model through run().
    const ImageEditorViewModel& model = c.model();
    addLayerPanelMenuItem(menu, QStringLiteral("imageEditor.action.layerLink"), {},
                          c.identifier(QStringLiteral("image-editor-layer-context-link-")),
                          canLinkContextActionLayers(model, c.id),
                          c.run([](ImageEditorViewModel& m, const QUuid& id) { linkContextActionLayers(m, id); }));
    addLayerPanelMenuItem(
        menu, QStringLiteral("imageEditor.action.layerSelectLinked"), {},
        c.identifier(QStringLiteral("image-editor-layer-context-select-linked-")), layerHasLinks(model, c.id),
        c.run([](ImageEditorViewModel& m, const QUuid& id) { selectLinkedLayersOfContextLayer(m, id); }));
    addLayerPanelMenuItem(menu, QStringLiteral("imageEditor.action.layerUnlink"), {},
                          c.identifier(QStringLiteral("image-editor-layer-context-unlink-")),
                          contextActionLayersHaveLinks(model, c.id),
                          c.run([](ImageEditorViewModel& m, const QUuid& id) { unlinkContextActionLayers(m, id); }));
}

// Offers the on and off form of each listed lock as two items instead of one toggle, since the
// command can cover several layers whose locks differ.
void populateLockItems(const Context& c, QMenu& menu)
{
    using K = ImageEditorLayerLockKind;
    // One menu entry as data. Adding a row to the table below is enough to add an item, as title,
    // symbol, identifier, enabled test and command are all derived from it.
    struct Item {
        const char* key;
        const char16_t* symbol;
        K kind;
        // The state the command sets, not the state the layer is in now. It goes unchanged to both
        // the enabled test and the command, so the two always ask about the same change.
        bool locked;
    };
    // The order here is the order in the menu, four kinds with lock before unlock. The kind and
    // flag pair must stay unique, because the identifier is built from just those two.
    static constexpr Item items[] = {
        {"imageEditor.action.layerLockSelected", u"lock.fill", K::full, true},
        {"imageEditor.action.layerUnlockSelected", u"lock.open", K::full, false},
        {"imageEditor.action.layerPixelsLockSelected", u"photo.fill", K::pixels, true},
        {"imageEditor.action.layerPixelsUnlockSelected", u"photo", K::pixels, false},
        {"imageEditor.action.layerPositionLockSelected", u"arrow.up.left.and.arrow.down.right.circle.fill", K::position,
         true},
        {"imageEditor.action.layerPositionUnlockSelected", u"arrow.up.left.and.arrow.down.right.circle", K::position,
         false},
        {"imageEditor.action.layerTransparentPixelsLockSelected", u"square.split.2x2.fill", K::transparentPixels, true},
        {"imageEditor.action.layerTransparentPixelsUnlockSelected", u"square.split.2x2", K::transparentPixels, false},
    };
    for (const Item& item : items) {
        const K kind = item.kind;
        const bool locked = item.locked;
        // For the third row, kind pixels with locked true, the identifier is
        // "image-editor-layer-context-lock-", then toString(K::pixels), then "-on-" and the
        // layer's suffix. The fourth row differs only in "-off-".
        addLayerPanelMenuItem(
            menu, QString::fromLatin1(item.key), item.symbol,
            c.identifier(QStringLiteral("image-editor-layer-context-lock-%1-%2-")
                             .arg(toString(kind), locked ? QStringLiteral("on") : QStringLiteral("off"))),
            canApplyContextLock(c.model(), c.id, kind, locked),
            c.run([kind, locked](ImageEditorViewModel& m, const QUuid& id) { applyContextLock(m, id, kind, locked); }));
    }
}

// The items come from the enum's cases in the order allCases gives them, so a new case shows up
// here without a change to this loop, provided its title, symbol and name are defined.
void populateVisibilityItems(const Context& c, QMenu& menu)
{
    for (const auto action : allCases<ImageEditorLayerVisibilityContextAction>()) {
        addLayerPanelMenuItem(
            menu, titleKey(action), symbolName(action),
            c.identifier(QStringLiteral("image-editor-layer-context-visibility-") + toString(action) + u'-'),
            canPerformVisibilityContextAction(c.model(), c.id, action),
            c.run(
                [action](ImageEditorViewModel& m, const QUuid& id) { performVisibilityContextAction(m, id, action); }));
    }
}

// Copy, paste and clear each have their own test. Copy asks only whether the clicked layer
// supports a style, while paste and clear ask whether that step can be done.
void populateStyleItems(const Context& c, QMenu& menu)
{
    const ImageEditorViewModel& model = c.model();
    addLayerPanelMenuItem(menu, QStringLiteral("imageEditor.action.layerStyleCopy"), {},
                          c.identifier(QStringLiteral("image-editor-layer-context-style-copy-")),
                          layerSupportsLayerStyle(model, c.id),
                          c.run([](ImageEditorViewModel& m, const QUuid& id) { copyLayerStyle(m, id); }));
    addLayerPanelMenuItem(menu, QStringLiteral("imageEditor.action.layerStylePaste"), {},
                          c.identifier(QStringLiteral("image-editor-layer-context-style-paste-")),
                          canPasteLayerStyle(model, c.id),
                          c.run([](ImageEditorViewModel& m, const QUuid& id) { pasteLayerStyle(m, id); }));
    addLayerPanelMenuItem(menu, QStringLiteral("imageEditor.action.layerStyleClear"), {},
                          c.identifier(QStringLiteral("image-editor-layer-context-style-clear-")),
                          canClearLayerStyle(model, c.id),
                          c.run([](ImageEditorViewModel& m, const QUuid& id) { clearLayerStyle(m, id); }));
}

// An empty optional stands for "no label" throughout, so the None item uses the same three
// functions as the colours: one for the check mark, one for the enabled state, one for the change.
void populateLabelItems(const Context& c, QMenu& menu)
{
    const ImageEditorViewModel& model = c.model();
    const bool noneApplied = contextLabelColorIsApplied(model, c.id, std::nullopt);
    // Enabled by whether the click would change anything, a separate question from whether the
    // label is applied, which picks the symbol. The symbol name is also stored as a property on
    // the action, so both places must make the same choice.
    addLayerPanelMenuItem(
        menu, QStringLiteral("imageEditor.action.layerLabelNone"), noneApplied ? u"checkmark" : u"tag.slash",
        c.identifier(QStringLiteral("image-editor-layer-context-label-none-")),
        contextLabelColorWouldChange(model, c.id, std::nullopt),
        c.run([](ImageEditorViewModel& m, const QUuid& id) { setContextLayerLabelColor(m, id, std::nullopt); }))
        ->setProperty("symbolName", noneApplied ? QStringLiteral("checkmark") : QStringLiteral("tag.slash"));
    menu.addSeparator();
    for (const ImageEditorLayerLabelColor label : allCases<ImageEditorLayerLabelColor>()) {
        const bool applied = contextLabelColorIsApplied(model, c.id, label);
        // Built by the colour variant of the item helper, which is handed the label itself as well
        // as the symbol. The returned action is kept only to set the property below.
        QAction* item = addLabelColorMenuItem(
            menu, label, applied ? u"checkmark" : u"tag.fill",
            c.identifier(QStringLiteral("image-editor-layer-context-label-") + toString(label) + u'-'),
            contextLabelColorWouldChange(model, c.id, label),
            c.run([label](ImageEditorViewModel& m, const QUuid& id) { setContextLayerLabelColor(m, id, label); }));
        // Must repeat the choice passed as the symbol above; if only one of them is edited, the
        // property no longer names the symbol the item was given.
        item->setProperty("symbolName", applied ? QStringLiteral("checkmark") : QStringLiteral("tag.fill"));
    }
}

// --- arrangement submenus -------------------------------------------------------------

void populateOrderItems(const Context& c, QMenu& menu)
{
    // Read once and shared by all the enabled tests below, so they judge against the same list of
    // rows. The view is dereferenced here, which relies on the caller having checked it.
    const std::shared_ptr<const std::vector<QUuid>> listed = layerPanelRowIDs(*c.view);
    for (const auto action : allCases<ImageEditorLayerStackContextAction>()) {
        QPointer<ImageEditorView> view = c.view;
        // The command is written out instead of going through run(), because it needs the view
        // itself to list the rows again and run() hands over only the model and the id. Rows may
        // have changed since the menu was filled, so the list above is not reused.
        addLayerPanelMenuItem(
            menu, titleKey(action), systemImageName(action),
            c.identifier(QStringLiteral("image-editor-layer-context-order-") + toString(action) + u'-'),
            canApplyStackContextAction(c.model(), c.id, action, listed), [view, id = c.id, action] {
                // The listed ids of the moment of the click.
                if (view)
                    applyStackContextAction(view->viewModel(), id, action, *layerPanelRowIDs(*view));
            });
    }
}

void populateTransformItems(const Context& c, QMenu& menu)
{
    namespace Actions = ImageEditorLayerTransformContextActions;
    // A generic lambda, so that each group of actions can have a container type of its own. The
    // groups share one identifier prefix, so an action placed in two groups would give two items
    // the same identifier.
    const auto section = [&](auto actions) {
        for (const auto action : actions) {
            addLayerPanelMenuItem(
                menu, Actions::titleKey(action), Actions::systemImageName(action),
                c.identifier(QStringLiteral("image-editor-layer-context-transform-") + toString(action) + u'-'),
                canPerformLayerTransformContextAction(c.model(), c.id, action),
                c.run([action](ImageEditorViewModel& m, const QUuid& id) {
                    performLayerTransformContextAction(m, id, action);
                }));
        }
    };
    section(Actions::rotateAndFlipActions);
    menu.addSeparator();
    section(Actions::canvasActions);
    menu.addSeparator();
    section(Actions::selectionActions);
    menu.addSeparator();
    section(Actions::cleanupActions);
}

// Builds one nested submenu for each alignment target, and each of those lists all the alignments.
// This is the one populate function that adds submenus of its own.
void populateAlignItems(const Context& c, QMenu& menu)
{
    using Target = ImageEditorMoveAlignmentTarget;
    for (const Target target : allCases<Target>()) {
        const QString targetName = toString(target);
        // The context is captured by value because the callback may run after this function has
        // returned, when a reference to it would dangle. The name is computed once and serves both
        // the submenu's identifier and those of its items.
        addLayerPanelSubmenu(menu, titleKey(target),
                             c.identifier(QStringLiteral("image-editor-layer-context-align-") + targetName + u'-'),
                             [c, target, targetName](QMenu& submenu) {
                                 // The check made by the caller covers only the outer submenu.
                                 // This callback can run later, and the tests below dereference
                                 // the view, so it needs a check of its own.
                                 if (!c.view)
                                     return;
                                 for (const auto alignment : allCases<ImageEditorLayerAlignment>()) {
                                     // Picks the test that matches the target: selectedLayers and
                                     // canvas are named, and whatever remains falls through to the
                                     // selection variant. A further target added to the enum would
                                     // therefore be treated as selection unless this chain is
                                     // extended.
                                     bool (*can)(const ImageEditorViewModel&, const QUuid&, ImageEditorLayerAlignment) =
                                         target == Target::selectedLayers ? canContextAlignLayers
                                         : target == Target::canvas       ? canContextAlignLayersToCanvas
                                                                          : canContextAlignLayersToSelection;
                                     // Must branch the same way as the test above. If the two
                                     // chains disagreed, an item could be enabled by the rule for
                                     // one target and then align to another.
                                     bool (*perform)(ImageEditorViewModel&, const QUuid&, ImageEditorLayerAlignment) =
                                         target == Target::selectedLayers ? contextAlignLayers
                                         : target == Target::canvas       ? contextAlignLayersToCanvas
                                                                          : contextAlignLayersToSelection;
                                     // The title depends on both alignment and target, the symbol
                                     // on the alignment alone. The identifier carries both parts,
                                     // since the same alignment occurs under each target.
                                     addLayerPanelMenuItem(
                                         submenu, titleKey(alignment, target), symbolName(alignment),
                                         c.identifier(QStringLiteral("image-editor-layer-context-align-%1-%2-")
                                                          .arg(targetName, identifierSuffix(alignment))),
                                         can(c.model(), c.id, alignment),
                                         c.run([perform, alignment](ImageEditorViewModel& m, const QUuid& id) {
                                             perform(m, id, alignment);
                                         }));
                                 }
                             });
    }
}

void populateDistributeItems(const Context& c, QMenu& menu)
{
    // Two families follow one another: first distribution, then, below the separator, distribution
    // by spacing. They are separate enums with separate tests and commands.
    for (const auto distribution : allCases<ImageEditorLayerDistribution>()) {
        addLayerPanelMenuItem(
            menu, titleKey(distribution), symbolName(distribution),
            c.identifier(QStringLiteral("image-editor-layer-context-distribute-") + toString(distribution) + u'-'),
            canContextDistributeLayers(c.model(), c.id, distribution),
            c.run([distribution](ImageEditorViewModel& m, const QUuid& id) {
                contextDistributeLayers(m, id, distribution);
            }));
    }
    menu.addSeparator();
    for (const auto spacing : allCases<ImageEditorLayerSpacingDistribution>()) {
        // The longer prefix keeps these identifiers apart from those of the first loop, even where
        // a case has the same name in both enums.
        addLayerPanelMenuItem(
            menu, titleKey(spacing), symbolName(spacing),
            c.identifier(QStringLiteral("image-editor-layer-context-distribute-spacing-") + toString(spacing) + u'-'),
            canContextDistributeLayerSpacing(c.model(), c.id, spacing),
            c.run([spacing](ImageEditorViewModel& m, const QUuid& id) {
                contextDistributeLayerSpacing(m, id, spacing);
            }));
    }
}

// --- mask and conversion submenus -------------------------------------------------------

void populateMaskItems(const Context& c, QMenu& menu)
{
    namespace Actions = ImageEditorLayerMaskContextActions;
    // The same scheme as the transform submenu: one lambda fills a section, and separators are
    // placed between the calls so that none ends up first or last.
    const auto section = [&](auto actions) {
        for (const auto action : actions) {
            addLayerPanelMenuItem(
                menu, titleKey(action), symbolName(action),
                c.identifier(QStringLiteral("image-editor-layer-context-mask-") + toString(action) + u'-'),
                canPerformLayerMaskContextAction(c.model(), c.id, action),
                c.run([action](ImageEditorViewModel& m, const QUuid& id) {
                    performLayerMaskContextAction(m, id, action);
                }));
        }
    };
    section(Actions::additionActions);
    menu.addSeparator();
    section(Actions::selectionActions);
    menu.addSeparator();
    section(Actions::maskActions);
}

void populateVectorMaskItems(const Context& c, QMenu& menu)
{
    // The action is captured by value in the command, as the loop variable is gone by the time of
    // a click.
    for (const ImageEditorVectorMaskContextAction action : allCases<ImageEditorVectorMaskContextAction>()) {
        addLayerPanelMenuItem(
            menu, titleKey(action), symbolName(action),
            c.identifier(QStringLiteral("image-editor-layer-context-vector-mask-") + toString(action) + u'-'),
            canPerformVectorMaskContextAction(c.model(), c.id, action),
            c.run(
                [action](ImageEditorViewModel& m, const QUuid& id) { performVectorMaskContextAction(m, id, action); }));
    }
}

void populateSmartObjectItems(const Context& c, QMenu& menu)
{
    for (const ImageEditorSmartObjectContextAction action : allCases<ImageEditorSmartObjectContextAction>()) {
        // Does not use run(), because the command needs the view to open panels as well as the
        // model. It therefore makes the same check of the view itself.
        addLayerPanelMenuItem(
            menu, titleKey(action), symbolName(action),
            c.identifier(QStringLiteral("image-editor-layer-context-smart-object-") + toString(action) + u'-'),
            isSmartObjectContextActionEnabled(c.model(), action, c.id), [view = c.view, id = c.id, action] {
                if (!view)
                    return;
                // The row's file steps open the window's own panels.
                QPointer<ImageEditorView> panelView = view;
                // The operation receives the model, the action, the id and two callbacks, but no
                // view: opening a panel is left to the callbacks. One is given the set of layer
                // ids to replace, the other an image and a file name to save.
                performSmartObjectContextAction(
                    view->viewModel(), action, id,
                    [panelView](const std::set<QUuid>& sources) {
                        // Checked again although the view was alive at the click, so that a
                        // callback invoked later, with the window closed in between, does nothing.
                        if (panelView)
                            presentSmartObjectReplacementPanel(*panelView, panelView->window(), sources);
                    },
                    [panelView](const PlatformImage& image, const QString& fileName) {
                        if (panelView)
                            presentSmartObjectSourcePNGSavePanel(*panelView, panelView->window(), image, fileName);
                    });
            });
    }
}

void populateRasterizeItems(const Context& c, QMenu& menu)
{
    // These items pass no symbol. The target chosen here goes to both the test and the command, so
    // an item is enabled for exactly the kind of rasterizing it performs.
    for (const auto target : allCases<ImageEditorRasterizeTarget>()) {
        addLayerPanelMenuItem(
            menu, actionTitleKey(target), {},
            c.identifier(QStringLiteral("image-editor-layer-context-rasterize-") + toString(target) + u'-'),
            canRasterizeContextLayers(c.model(), c.id, target),
            c.run(
                [target](ImageEditorViewModel& m, const QUuid& id) { performRasterizeContextAction(m, id, target); }));
    }
}

} // namespace

// Appends to the menu it is given and does not clear it first. When the id matches no layer, it
// returns before adding anything, so the caller is left with the menu as it was.
void populateLayerRowContextMenu(ImageEditorView& editorView, QMenu& menu, const QUuid& clickedLayerID)
{
    // The result is held as a value for the rest of the function. It settles whether the layer
    // exists and, further down, whether it is a group; the other questions go to the model by id.
    const std::optional<ImageEditorLayer> clicked = layerWithID(editorView.viewModel(), clickedLayerID);
    if (!clicked)
        return;
    const Context c{&editorView, clickedLayerID, layerIdentifierSuffix(clickedLayerID)};
    const ImageEditorViewModel& model = editorView.viewModel();
    const auto key = [](const char* text) { return QString::fromLatin1(text); };
    const auto id = [&](const char* prefix) { return c.identifier(QString::fromLatin1(prefix)); };
    // Each submenu copies the context and a plain function pointer, so filling it does not depend
    // on this function's locals. The check of the view before populate is what entitles the
    // populate functions to call model() freely.
    const auto submenu = [&](const char* titleKey, const char* prefix, void (*populate)(const Context&, QMenu&)) {
        addLayerPanelSubmenu(menu, key(titleKey), id(prefix), [c, populate](QMenu& into) {
            if (c.view)
                populate(c, into);
        });
    };

    QPointer<ImageEditorView> view = &editorView;
    // Renaming starts in the view, not the model, so the command holds the view directly. It is
    // enabled without a test because the layer was found above.
    addLayerPanelMenuItem(menu, key("imageEditor.action.layerRename"), u"pencil",
                          id("image-editor-layer-context-rename-"), true, [view, clickedLayerID] {
                              if (view)
                                  view->beginInlineLayerRename(clickedLayerID);
                          });
    submenu("imageEditor.menu.layer.selectAttribute", "image-editor-layer-context-select-attribute-",
            populateSelectSimilarItems);
    submenu("imageEditor.menu.layer.links", "image-editor-layer-context-links-", populateLinkItems);
    submenu("imageEditor.menu.layer.lock", "image-editor-layer-context-locks-", populateLockItems);
    submenu("imageEditor.action.layerVisibility", "image-editor-layer-context-visibility-", populateVisibilityItems);
    menu.addSeparator();

    // Availability looks at the clipboard's formats only; nothing is decoded
    // while the menu opens.
    const NiltClipboardSnapshot offered = NiltClipboardSnapshot::read(QGuiApplication::clipboard()->mimeData());
    // Fetches the clipboard at the click and gives the command the clipboard object itself, which
    // cut and copy need in order to write to it.
    const auto withClipboard = [](bool (*command)(ImageEditorViewModel&, QClipboard*)) {
        return selectingFirst([command](ImageEditorViewModel& m) { command(m, QGuiApplication::clipboard()); });
    };
    // Mime data from the clipboard must not be held across a return to the event loop, since Qt
    // may invalidate it when the clipboard changes. Taking the pointer inside the command keeps it
    // short-lived. Because the selection is set first, the paste runs with the clicked layer's
    // selection in place.
    const auto pasting = [](bool (*command)(ImageEditorViewModel&, const QMimeData*)) {
        return selectingFirst(
            [command](ImageEditorViewModel& m) { command(m, QGuiApplication::clipboard()->mimeData()); });
    };
    // Cut has a stricter test than copy: it also removes layers, so it asks whether that is
    // possible, while copy needs only an existing layer.
    addLayerPanelMenuItem(menu, key("imageEditor.action.layerCut"), u"scissors", id("image-editor-layer-context-cut-"),
                          canCutContextLayers(model, clickedLayerID),
                          c.run(withClipboard(cutSelectedLayersToClipboard)));
    addLayerPanelMenuItem(menu, key("imageEditor.action.layerCopy"), u"doc.on.clipboard",
                          id("image-editor-layer-context-copy-"), layerExists(model, clickedLayerID),
                          c.run(withClipboard(copySelectedLayersToClipboard)));
    menu.addSeparator();
    // Either format is enough: an image alone enables both paste items, and so does a layers
    // archive alone. With neither on offer both are grey.
    addLayerPanelMenuItem(menu, key("imageEditor.action.pasteClipboardLayer"), u"doc.on.clipboard",
                          id("image-editor-layer-context-paste-"), offered.offersImage || offered.offersLayersArchive,
                          c.run(pasting(pasteClipboardAsLayer)));
    addLayerPanelMenuItem(menu, key("imageEditor.action.pasteClipboardInPlaceLayer"), u"arrow.down.doc",
                          id("image-editor-layer-context-paste-in-place-"),
                          offered.offersLayersArchive || offered.offersImage, c.run(pasting(pasteClipboardInPlace)));
    menu.addSeparator();

    addLayerPanelMenuItem(menu, key("imageEditor.action.layerDuplicate"), u"doc.on.doc",
                          id("image-editor-layer-context-duplicate-"), canDuplicateContextLayers(model, clickedLayerID),
                          c.run(selectingFirst([](ImageEditorViewModel& m) { duplicateSelectedLayers(m); })));
    submenu("imageEditor.menu.layer.order", "image-editor-layer-context-order-", populateOrderItems);
    submenu("imageEditor.menu.layer.transform", "image-editor-layer-context-transform-", populateTransformItems);
    submenu("imageEditor.menu.layer.align", "image-editor-layer-context-align-", populateAlignItems);
    submenu("imageEditor.menu.layer.distribute", "image-editor-layer-context-distribute-", populateDistributeItems);
    menu.addSeparator();

    addLayerPanelMenuItem(menu, key("imageEditor.action.layerGroupSelected"), u"folder.badge.plus",
                          id("image-editor-layer-context-group-"), canGroupContextLayers(model, clickedLayerID),
                          c.run(selectingFirst([](ImageEditorViewModel& m) { groupSelectedLayers(m); })));
    addLayerPanelMenuItem(menu, key("imageEditor.action.layerUngroup"), u"folder.badge.minus",
                          id("image-editor-layer-context-ungroup-"), canUngroupContextLayers(model, clickedLayerID),
                          c.run(selectingFirst([](ImageEditorViewModel& m) { ungroupSelectedLayers(m); })));
    // Only the clicked layer decides whether these two items appear at all. The loop adds expand
    // first and then collapse, and each is enabled only if it would change something.
    if (clicked->isGroup()) {
        for (const bool expanded : {true, false}) {
            addLayerPanelMenuItem(menu,
                                  expanded ? key("imageEditor.action.layerGroupsExpandSelected")
                                           : key("imageEditor.action.layerGroupsCollapseSelected"),
                                  expanded ? u"chevron.down.square" : u"chevron.right.square",
                                  id(expanded ? "image-editor-layer-context-groups-expand-"
                                              : "image-editor-layer-context-groups-collapse-"),
                                  contextGroupExpansionWouldChange(model, clickedLayerID, expanded),
                                  c.run([expanded](ImageEditorViewModel& m, const QUuid& layerID) {
                                      applyContextGroupExpansion(m, layerID, expanded);
                                  }));
        }
    }
    // Three outcomes share one item. Release gives the release title; create gives the create
    // title; an empty optional compares unequal to release, so it also shows the create title, but
    // disabled.
    const std::optional<ImageEditorLayerClippingMaskContextAction> clipping =
        clippingMaskContextAction(model, clickedLayerID);
    addLayerPanelMenuItem(
        menu,
        clipping == ImageEditorLayerClippingMaskContextAction::release
            ? key("imageEditor.action.layerClippingMaskReleaseSelected")
            : key("imageEditor.action.layerClippingMaskCreateSelected"),
        u"arrow.down.to.line.compact", id("image-editor-layer-context-clipping-mask-"), clipping.has_value(),
        c.run([](ImageEditorViewModel& m, const QUuid& layerID) { applyContextClippingMask(m, layerID); }));
    submenu("imageEditor.menu.layer.mask", "image-editor-layer-context-mask-", populateMaskItems);
    submenu("imageEditor.menu.layer.vectorMask", "image-editor-layer-context-vector-mask-", populateVectorMaskItems);
    submenu("imageEditor.menu.layer.smartObject", "image-editor-layer-context-smart-object-", populateSmartObjectItems);
    submenu("imageEditor.action.layerRasterize", "image-editor-layer-context-rasterize-", populateRasterizeItems);
    // The title is asked for even when no merge is possible, as the item stays in the menu and is
    // only disabled. The command gets just the layer id, not the merge action found here.
    addLayerPanelMenuItem(
        menu, contextMergeActionTitleKey(model, clickedLayerID), u"square.stack.3d.down.right",
        id("image-editor-layer-context-merge-"), contextMergeAction(model, clickedLayerID).has_value(),
        c.run([](ImageEditorViewModel& m, const QUuid& layerID) { performContextMerge(m, layerID); }));
    submenu("imageEditor.menu.layer.style", "image-editor-layer-context-style-", populateStyleItems);
    submenu("imageEditor.action.layerLabelColor", "image-editor-layer-context-label-", populateLabelItems);
    menu.addSeparator();

    // Ends its own section between two separators. The property marks the action as destructive
    // for code that inspects it; it does not change what the command does.
    addLayerPanelMenuItem(menu, key("imageEditor.action.layerDelete"), u"trash",
                          id("image-editor-layer-context-delete-"), canDeleteContextLayers(model, clickedLayerID),
                          c.run(selectingFirst([](ImageEditorViewModel& m) { deleteLayersCommand(m); })))
        ->setProperty("isDestructive", true);
    menu.addSeparator();
    // No identifier of its own: the object name is its key.
    addLayerPanelMenuItem(
        menu, key("imageEditor.action.exportLayers"), u"square.and.arrow.up", {},
        canExportLayersFromContext(model, clickedLayerID),
        c.run([](ImageEditorViewModel& m, const QUuid& layerID) { exportLayersFromContext(m, layerID); }));

    // The separator is added inside the condition, so a layer without a source link does not leave
    // a stray line at the end of the menu. The link found here only decides whether the items
    // appear and is not handed to the commands.
    if (figmaSourceURL(model, clickedLayerID)) {
        menu.addSeparator();
        addLayerPanelMenuItem(menu, key("imageEditor.action.openFigmaSourceURL"), u"arrow.up.right.square",
                              id("image-editor-layer-open-figma-source-"), true,
                              c.run([](ImageEditorViewModel& m, const QUuid& layerID) {
                                  // The next call takes no id, so the layer has to be selected
                                  // before it. This selects the clicked layer outright instead of
                                  // going through the select-if-needed helper used by the other
                                  // commands.
                                  selectLayer(m, layerID);
                                  openNiltFigmaSourceURL(m);
                              }));
        addLayerPanelMenuItem(menu, key("imageEditor.action.copyFigmaSourceURL"), u"doc.on.doc",
                              id("image-editor-layer-copy-figma-source-"), true,
                              c.run([](ImageEditorViewModel& m, const QUuid& layerID) {
                                  // Copying the link also moves the selection to the clicked
                                  // layer, for the same reason as opening it.
                                  selectLayer(m, layerID);
                                  copyNiltFigmaSourceURL(m);
                              }));
    }
}

} // namespace nilt
