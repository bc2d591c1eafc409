/*
 * Fills the brush preset menu and builds the tool button that opens it. The menu is emptied and
 * rebuilt from the view model on every opening, so item lists, enabled states and the favourite
 * wording are snapshots that hold only while it is open. Preset sections come first, then commands
 * that need no selection, then those that need a selected preset or a selected custom one. The
 * button's title takes another path: it follows the option bar's update list and so changes while
 * the menu is closed.
 */
#include "ui/panels/options-bar/ImageEditorBrushPresetMenu.h"

#include "editor/ImageEditorViewModel.h"
#include "paint/ImageEditorBrushPresetManager.h"
#include "paint/ImageEditorBrushPresetRenaming.h"
#include "paint/ImageEditorBrushPresets.h"
#include "platform/L10n.h"
#include "ui/icons/NiltSymbolIcons.h"
#include "ui/workspace/EditorFonts.h"
#include "ui/workspace/ImageEditorView.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>

#include <functional>
#include <vector>

namespace nilt {
namespace {

QString text(const char* key) { return L10n::string(QString::fromLatin1(key)); }

// Adds one titled group whose items apply their preset when triggered. The section name goes into
// each object name because a preset can be listed in several groups: one with id x that is both
// favourite and recent yields names ending in favorite-x and recent-x, which stay distinct.
void addSection(QMenu& menu, const char* titleKey, const std::vector<ImageEditorBrushPreset>& presets,
                const QString& sectionName, ImageEditorViewModel& viewModel)
{
    menu.addSection(text(titleKey));
    for (const ImageEditorBrushPreset& preset : presets) {
        QAction* action = menu.addAction(preset.displayName());
        action->setObjectName(QStringLiteral("image-editor-brush-preset-") + sectionName + QLatin1Char('-')
                              + preset.id);
        // The preset is captured by value because the favourites and recents vectors are locals of
        // the fill and are gone by the time an item is clicked. The view model is captured by
        // reference and must outlive the menu.
        QObject::connect(action, &QAction::triggered, &menu,
                         [&viewModel, preset] { applyBrushPreset(viewModel, preset); });
    }
}

// Adds one command item and returns its action, so that a caller can chain setEnabled for commands
// that are not always available. The menu is the connection's context object, which ties the
// handler to its lifetime.
QAction* addCommand(QMenu& menu, const char* titleKey, const char* symbol, const QString& identifier,
                    std::function<void()> run)
{
    QAction* action = menu.addAction(niltSymbolIcon(QString::fromLatin1(symbol)), text(titleKey));
    action->setObjectName(identifier);
    QObject::connect(action, &QAction::triggered, &menu, std::move(run));
    return action;
}

} // namespace

void fillBrushPresetMenu(QMenu& menu, ImageEditorView& view)
{
    // Clearing deletes the actions the menu owns and their connections with them. Without it each
    // opening would append a second copy of every item.
    menu.clear();
    ImageEditorViewModel& viewModel = view.viewModel();
    // Favourites, recents and custom presets are skipped when empty, so that no heading stands
    // without items. The built-in section is added without such a check.
    if (const auto favorites = favoriteBrushPresets(viewModel); !favorites.empty())
        addSection(menu, "imageEditor.brushPreset.favoriteSection", favorites, QStringLiteral("favorite"), viewModel);
    if (const auto recents = recentBrushPresets(viewModel); !recents.empty())
        addSection(menu, "imageEditor.brushPreset.recentSection", recents, QStringLiteral("recent"), viewModel);
    addSection(menu, "imageEditor.brushPreset.builtInSection", ImageEditorBrushPreset::builtInPresets(),
               QStringLiteral("builtin"), viewModel);
    if (const auto& custom = viewModel.brush.customBrushPresets.get(); !custom.empty())
        addSection(menu, "imageEditor.brushPreset.customSection", custom, QStringLiteral("custom"), viewModel);

    menu.addSeparator();
    const QString prefix = QStringLiteral("image-editor-brush-preset-command-");
    addCommand(menu, "imageEditor.action.brushSettingsReset", "arrow.counterclockwise", prefix + QLatin1String("reset"),
               [&viewModel] { resetBrushSettings(viewModel); });
    addCommand(menu, "imageEditor.action.brushPresetCreate", "plus", prefix + QLatin1String("create"),
               [&viewModel] { createBrushPreset(viewModel); });
    addCommand(menu, "imageEditor.action.brushPresetImport", "square.and.arrow.down", prefix + QLatin1String("import"),
               [&viewModel] {
                   presentBrushPresetImportPanel(viewModel, ImageEditorBrushPresetLibraryInspectionMode::append);
               });
    // An absent id list stands for exporting everything, while the single export further down
    // passes a list with one id. With no custom presets the item stays visible but disabled.
    addCommand(menu, "imageEditor.action.brushPresetExportAll", "square.and.arrow.up.on.square",
               prefix + QLatin1String("export-all"), [&viewModel] { exportBrushPresets(viewModel, std::nullopt); })
        ->setEnabled(!viewModel.brush.customBrushPresets.get().empty());
    addCommand(menu, "imageEditor.action.brushPresetManage", "square.grid.2x2", prefix + QLatin1String("manage"),
               [&viewModel] { viewModel.documentLevel.isBrushPresetManagerPresented = true; });

    const std::optional<ImageEditorBrushPreset> selected = selectedBrushPreset(viewModel);
    // The favourite command needs a selected preset but not a custom one. Wording and icon are
    // chosen from the state at fill time, and the handler keeps only the id, since the local
    // preset ends with this function.
    if (selected) {
        const bool favorite = isBrushPresetFavorite(viewModel, selected->id);
        addCommand(menu,
                   favorite ? "imageEditor.action.brushPresetUnfavorite" : "imageEditor.action.brushPresetFavorite",
                   favorite ? "star.slash" : "star", prefix + QLatin1String("favorite"),
                   [&viewModel, id = selected->id] { toggleBrushPresetFavorite(viewModel, id); });
    }
    const std::optional<ImageEditorBrushPreset> selectedCustom = selectedCustomBrushPreset(viewModel);
    // All items below act on a selected custom preset, so the fill ends here without one. A
    // command meant for other presets too has to be added above this return.
    if (!selectedCustom)
        return;
    addCommand(menu, "imageEditor.action.brushPresetExport", "square.and.arrow.up", prefix + QLatin1String("export"),
               [&viewModel, id = selectedCustom->id] { exportBrushPresets(viewModel, std::vector<QString>{id}); });
    // Renaming is requested from the view, unlike the neighbouring commands, which act on the view
    // model directly.
    addCommand(menu, "imageEditor.action.brushPresetRename", "pencil", prefix + QLatin1String("rename"),
               [&view] { view.requestBrushPresetRename(); });
    addCommand(menu, "imageEditor.action.brushPresetUpdate", "square.and.arrow.down", prefix + QLatin1String("update"),
               [&viewModel] { updateSelectedBrushPreset(viewModel); });
    // Revert and the two move commands are disabled rather than left out when they cannot run, so
    // the items keep their places from one opening to the next.
    addCommand(menu, "imageEditor.action.brushPresetRevert", "arrow.uturn.backward", prefix + QLatin1String("revert"),
               [&viewModel] { revertToSelectedBrushPreset(viewModel); })
        ->setEnabled(canRevertSelectedBrushPreset(viewModel));
    addCommand(menu, "imageEditor.action.brushPresetDuplicate", "square.on.square", prefix + QLatin1String("duplicate"),
               [&viewModel] { duplicateSelectedBrushPreset(viewModel); });
    addCommand(menu, "imageEditor.action.brushPresetMoveUp", "arrow.up", prefix + QLatin1String("move-up"),
               [&viewModel] { moveSelectedBrushPresetUp(viewModel); })
        ->setEnabled(canMoveSelectedBrushPresetUp(viewModel));
    addCommand(menu, "imageEditor.action.brushPresetMoveDown", "arrow.down", prefix + QLatin1String("move-down"),
               [&viewModel] { moveSelectedBrushPresetDown(viewModel); })
        ->setEnabled(canMoveSelectedBrushPresetDown(viewModel));
    addCommand(menu, "imageEditor.action.brushPresetDelete", "trash", prefix + QLatin1String("delete"),
               [&viewModel] { deleteSelectedBrushPreset(viewModel); });
}

// Builds the button with its own menu. The button owns the menu, and the view is captured by
// reference in both the menu's handler and the title update, so it must outlive them.
QToolButton* makeBrushPresetMenuButton(QWidget* parent, ImageEditorOptionControlUpdates& updates, ImageEditorView& view)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QStringLiteral("image-editor-brush-preset-menu"));
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoRaise(true);
    button->setPopupMode(QToolButton::InstantPopup);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setFont(editorSystemFont(11, QFont::DemiBold));
    button->setToolTip(text("imageEditor.help.brushPreset"));
    button->setIcon(niltSymbolIcon(QStringLiteral("paintbrush.pointed"), Qt::white));
    auto* menu = new QMenu(button);
    menu->setObjectName(QStringLiteral("image-editor-brush-preset-menu-content"));
    button->setMenu(menu);
    // aboutToShow fires before the menu is displayed, so the refill is done by the time the user
    // sees it.
    QObject::connect(menu, &QMenu::aboutToShow, menu, [menu, &view] { fillBrushPresetMenu(*menu, view); });
    // A first fill gives the menu its actions before it has ever been opened, for instance for
    // code that finds them by object name.
    fillBrushPresetMenu(*menu, view);
    updates.add([button, &view] { button->setText(brushPresetMenuTitle(view.viewModel())); });
    return button;
}

} // namespace nilt
