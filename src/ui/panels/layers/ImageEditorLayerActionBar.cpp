/*
 * Builds a row of icon buttons that edit the selected layers, and keeps them enabled or greyed as
 * the editor changes. The constructor pairs each command button with an optional enablement test
 * in commands_ and sends its click through ImageEditorWindowMemoryShortage. refresh asks those
 * tests again after view state changes other than hovering, and after groupsChanged from the view
 * model. The more button stays outside commands_, so refresh leaves it alone, and its menu is
 * filled as it opens.
 */
#include "ui/panels/layers/ImageEditorLayerActionBar.h"

#include "editor/ImageEditorViewModel.h"
#include "figma/NiltFigmaWebLocationPolicy.h"
#include "import/ImageEditorFileLayerImport.h"
#include "layers/ImageEditorLayerGroupCommands.h"
#include "layers/ImageEditorLayerHierarchyCommands.h"
#include "layers/masks/ImageEditorLayerMaskCommands.h"
#include "layers/ImageEditorLayerStackCommands.h"
#include "layers/ImageEditorLayerStackingOrder.h"
#include "layers/ImageEditorLayerTargetQueries.h"
#include "canvas/ImageEditorZoomOperations.h"
#include "platform/L10n.h"
#include "ui/import/ImageEditorFileImportPanel.h"
#include "ui/panels/layers/ImageEditorLayerMoreMenu.h"
#include "ui/panels/layers/ImageEditorLayerPanelControls.h"
#include "ui/panels/layers/ImageEditorLayerPanelListing.h"
#include "ui/workspace/EditorButtonSurface.h"
#include "ui/workspace/ImageEditorView.h"
#include "ui/workspace/ImageEditorWindowMemoryShortage.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QMenu>
#include <QPointer>
#include <QUrl>

#include <memory>

namespace nilt {

using VisibleMoveDirection = ImageEditorVisibleLayerMove::Direction;

// The order of the add calls is the order of the buttons on screen. The final refresh needs
// commands_ complete, so a new command belongs before it.
ImageEditorLayerActionBar::ImageEditorLayerActionBar(ImageEditorView& editorView, QWidget* parent)
    : QWidget(parent),
      editorView_(editorView),
      moreMenu_(new QMenu(this))
{
    setObjectName(QStringLiteral("image-editor-layer-action-bar"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);

    // The stored tests and click handlers outlive this constructor, so they capture this pointer,
    // or the model lambda built on it, by value. The add helper captures by reference and may
    // therefore be used only in here.
    ImageEditorView* view = &editorView_;
    const auto model = [view]() -> ImageEditorViewModel& { return view->viewModel(); };
    // Each button's edit, refused memory, has taken itself back and runs
    // again as the history's oldest steps go; the import, which opens a
    // file panel the user answers, is not run again.
    const auto add = [&](const char16_t* symbol, const char* key, std::function<bool()> enabled,
                         std::function<void()> action, bool runsAgain = true) {
        // The key serves as both tooltip key and identifier, which is what lets button() find a
        // command by comparing object names.
        const QString tooltipKey = QString::fromLatin1(key);
        EditorButtonSurface* button = makeLayerPanelIconButton(symbol, tooltipKey, tooltipKey, this);
        connect(button, &EditorButtonSurface::clicked, this, [button, runsAgain, action = std::move(action)] {
            (void)(runsAgain ? ImageEditorWindowMemoryShortage::caught(button, action)
                             : ImageEditorWindowMemoryShortage::caughtOnce(button, action));
        });
        row->addWidget(button);
        // An empty test is stored as it is and means the command has no condition; refresh treats
        // it as enabled.
        commands_.push_back({button, std::move(enabled)});
    };

    add(u"plus", "imageEditor.action.layerNew", {}, [model] { newLayer(model()); });
    add(
        u"photo.badge.plus", "imageEditor.action.layerImport", {}, [this] { presentImportPanel(); }, false);
    add(u"folder.badge.plus", "imageEditor.action.layerGroupNew", {}, [model] { newGroup(model()); });
    add(
        u"doc.on.doc", "imageEditor.action.layerDuplicate", [model] { return canDuplicateSelectedLayers(model()); },
        [model] { duplicateSelectedLayers(model()); });
    // The listed ids are read at the click, so a move steps past the next
    // listed layer, never over hidden or filtered ones one by one.
    add(
        u"arrow.up", "imageEditor.action.layerUp",
        [view] {
            // The answer depends on the rows the panel lists as well as on the selection, so it
            // can change with the view state alone. That is one reason refresh listens to
            // stateChanged and not just to the view model.
            return canApplyStackingOrder(view->viewModel(), layerPanelRowIDs(*view), VisibleMoveDirection::up,
                                         ImageEditorLayerStackExtent::oneStep);
        },
        [view] { moveSelectedLayers(view->viewModel(), *layerPanelRowIDs(*view), VisibleMoveDirection::up); });
    add(
        u"arrow.down", "imageEditor.action.layerDown",
        [view] {
            return canApplyStackingOrder(view->viewModel(), layerPanelRowIDs(*view), VisibleMoveDirection::down,
                                         ImageEditorLayerStackExtent::oneStep);
        },
        [view] { moveSelectedLayers(view->viewModel(), *layerPanelRowIDs(*view), VisibleMoveDirection::down); });
    add(
        u"circle.dashed", "imageEditor.action.layerMaskAdd", [model] { return canAddLayerMasks(model()); },
        [model] { addLayerMasks(model()); });
    add(
        u"trash", "imageEditor.action.layerDelete", [model] { return canDeleteSelectedLayers(model()); },
        [model] { deleteLayersCommand(model()); });

    // Kept out of commands_, so button() does not return it for its key; moreButton() does.
    moreButton_ = makeLayerPanelIconButton(u"ellipsis", QStringLiteral("imageEditor.action.layerMore"),
                                           QStringLiteral("image-editor-layer-more-actions"), this);
    moreMenu_->setObjectName(QStringLiteral("image-editor-layer-more-menu"));
    // aboutToShow comes before the menu appears, so the items match the state at that moment.
    // Without the clearing, each opening would add a second set below the first.
    connect(moreMenu_, &QMenu::aboutToShow, this, [this] {
        clearLayerPanelMenu(*moreMenu_);
        populateLayerMoreMenu(editorView_, *moreMenu_);
    });
    // The point (0, height) is the button's lower left corner, so the menu drops down from there.
    // popup returns at once and does not wait for a choice.
    connect(moreButton_, &EditorButtonSurface::clicked, this,
            [this] { moreMenu_->popup(moreButton_->mapToGlobal(QPoint(0, moreButton_->height()))); });
    row->addWidget(moreButton_);
    row->addStretch(1);

    // Pointer moves leave the panel as it is.
    connect(&editorView_, &ImageEditorView::stateChanged, this, [this] {
        if (!editorView_.isHoverOnlyStateChange())
            refresh();
    });
    connect(&editorView_.viewModel(), &ObservableObject::groupsChanged, this, &ImageEditorLayerActionBar::refresh);
    refresh();
}

// Returns null for a key that no command was added with. The search is linear over the few buttons
// in the row.
EditorButtonSurface* ImageEditorLayerActionBar::button(const QString& tooltipKey) const
{
    for (const Command& command : commands_) {
        if (command.button->objectName() == tooltipKey)
            return command.button;
    }
    return nullptr;
}

void ImageEditorLayerActionBar::refresh()
{
    // The empty test has to be checked first, since calling an empty std::function throws. The new
    // layer command, added with {}, thus comes out enabled on each pass.
    for (const Command& command : commands_)
        command.button->setEnabled(!command.enabled || command.enabled());
}

void ImageEditorLayerActionBar::presentImportPanel() { presentFileImportPanel(editorView_, window()); }

} // namespace nilt
