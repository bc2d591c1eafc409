/*
 * Builds the option rows for the move tool, the selection mode and the marquee shape. Each control
 * is wired in two directions: a user action writes to the view model or calls an operation on it,
 * and an entry in the update list copies the model's state back into the control. The model is
 * therefore the single source of what is shown, whether a change came from the row or from
 * elsewhere. Buttons and menu items are generated from the enums' case lists, in the order of
 * those lists.
 */
#include "ui/panels/options-bar/ImageEditorToolOptionsContent.h"

#include "document/ImageEditorDocument.h"
#include "editor/ImageEditorViewModel.h"
#include "layers/ImageEditorLayerAlignment.h"
#include "platform/L10n.h"
#include "pointer/ImageEditorCanvasAidToggles.h"
#include "selection/ImageEditorSelectionOperations.h"
#include "ui/icons/NiltSymbolIcons.h"
#include "ui/panels/options-bar/ImageEditorOptionBindings.h"
#include "ui/workspace/EditorButtonSurface.h"
#include "ui/workspace/EditorFonts.h"
#include "ui/workspace/ImageEditorView.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>

#include <vector>

namespace nilt {
namespace {

namespace Controls = ImageEditorOptionControls;
using Controls::menuButton;
using Controls::whiteSymbol;
using ImageEditorOptionBindings::bind;
using ImageEditorOptionBindings::bindEnum;

} // namespace

// --- move row ------------------------------------------------------------------

void ImageEditorToolOptionsContent::buildMoveRow()
{
    // This names the view's own model object, so handlers that capture it by reference stay valid
    // after the method returns, for as long as that object lives.
    ImageEditorViewModel& viewModel = editorView_.viewModel();
    // Handed to both auto-select pickers below. It reads the setting on every call, so it follows
    // the checkbox instead of keeping the value from build time.
    auto autoSelectOn = [&viewModel] { return viewModel.tool.isMoveToolAutoSelectEnabled.get(); };
    add(Controls::checkbox(this, updates_,
                           {QStringLiteral("imageEditor.option.moveAutoSelect"),
                            QStringLiteral("imageEditor.option.moveAutoSelectHelp"),
                            QStringLiteral("image-editor-move-auto-select")},
                           bind(viewModel.tool.isMoveToolAutoSelectEnabled)));
    add(Controls::picker(this, updates_,
                         {QStringLiteral("imageEditor.option.moveAutoSelectTarget"),
                          QStringLiteral("imageEditor.option.moveAutoSelectTargetHelp"),
                          QStringLiteral("image-editor-move-auto-select-target")},
                         Controls::enumItems<ImageEditorMoveAutoSelectTarget>(),
                         bindEnum(viewModel.tool.moveToolAutoSelectTarget), 0, autoSelectOn));
    add(Controls::picker(this, updates_,
                         {QStringLiteral("imageEditor.option.moveBoxSelectionInclusion"),
                          QStringLiteral("imageEditor.option.moveBoxSelectionInclusionHelp"),
                          QStringLiteral("image-editor-move-box-selection-inclusion")},
                         Controls::enumItems<ImageEditorObjectBoxSelectionInclusion>(),
                         bindEnum(viewModel.tool.moveToolBoxSelectionInclusion), 0, autoSelectOn));
    // Whatever the box shows, a click flips the document's flag exactly once.
    add(Controls::checkbox(this, updates_,
                           {QStringLiteral("imageEditor.action.transformControlsVisible"),
                            QStringLiteral("imageEditor.action.transformControlsVisible"),
                            QStringLiteral("image-editor-move-transform-controls")},
                           {[&viewModel] { return viewModel.document.get().areTransformControlsVisible; },
                            [&viewModel](const bool&) { toggleTransformControls(viewModel); }}));
    add(Controls::separator(this));
    add(Controls::picker(this, updates_,
                         {QStringLiteral("imageEditor.option.moveAlignmentTarget"),
                          QStringLiteral("imageEditor.option.moveAlignmentTargetHelp"),
                          QStringLiteral("image-editor-move-alignment-target")},
                         Controls::enumItems<ImageEditorMoveAlignmentTarget>(),
                         bindEnum(viewModel.tool.moveToolAlignmentTarget)));

    auto* alignGroup = new QWidget(this);
    alignGroup->setObjectName(QStringLiteral("image-editor-move-alignment-controls"));
    auto* alignRow = new QHBoxLayout(alignGroup);
    alignRow->setContentsMargins(0, 0, 0, 0);
    alignRow->setSpacing(2);
    // Each button is kept with its edge because the update below has to derive the help text again
    // for every button.
    std::vector<std::pair<EditorButtonSurface*, ImageEditorLayerAlignment>> alignButtons;
    for (ImageEditorLayerAlignment edge : allCases<ImageEditorLayerAlignment>()) {
        auto* button = new EditorButtonSurface(EditorIconButtonStyle{}, alignGroup);
        button->setObjectName(accessibilityIdentifier(edge));
        button->setIcon(whiteSymbol(symbolName(edge)));
        button->setIconSize(QSize(14, 14));
        button->setFixedSize(22, 22);
        // The edge is captured by value, since the loop variable changes with each pass. The
        // alignment target is not captured: the operation works with the target current at the
        // click.
        connect(button, &QAbstractButton::clicked, button,
                [&viewModel, edge] { alignSelectedLayersToCurrentTarget(viewModel, edge); });
        alignButtons.emplace_back(button, edge);
        alignRow->addWidget(button);
    }
    // One answer for every edge: asking walks the whole layer stack.
    updates_.add([alignButtons, &viewModel] {
        const bool canAlign = canAlignSelectedLayersToCurrentTarget(viewModel);
        for (const auto& [button, edge] : alignButtons) {
            // The help text depends on the edge and on the chosen alignment target, so it is set
            // at each update and not once at build. The same string serves as accessible name,
            // because the buttons show only an icon.
            const QString help = L10n::string(titleKey(edge, viewModel.tool.moveToolAlignmentTarget.get()));
            button->setToolTip(help);
            button->setAccessibleName(help);
            button->setEnabled(canAlign);
        }
    });
    add(alignGroup);

    QToolButton* distribute = menuButton(this, QStringLiteral("image-editor-move-distribute-menu"),
                                         QStringLiteral("imageEditor.option.moveDistributeHelp"));
    distribute->setText(L10n::string(QStringLiteral("imageEditor.option.moveDistribute")));
    distribute->setIcon(whiteSymbol(QStringLiteral("rectangle.split.3x1")));
    // The menu holds two families, layer distribution and, after the separator, spacing
    // distribution. They are separate enums with separate operations, hence two loops of the same
    // form.
    for (ImageEditorLayerDistribution distribution : allCases<ImageEditorLayerDistribution>()) {
        QAction* action = distribute->menu()->addAction(niltSymbolIcon(symbolName(distribution)),
                                                        L10n::string(titleKey(distribution)));
        action->setObjectName(accessibilityIdentifier(distribution));
        // The button is the context object, so the handler is disconnected when the button is
        // destroyed.
        connect(action, &QAction::triggered, distribute,
                [&viewModel, distribution] { distributeSelectedLayers(viewModel, distribution); });
    }
    distribute->menu()->addSeparator();
    for (ImageEditorLayerSpacingDistribution distribution : allCases<ImageEditorLayerSpacingDistribution>()) {
        QAction* action = distribute->menu()->addAction(niltSymbolIcon(symbolName(distribution)),
                                                        L10n::string(titleKey(distribution)));
        action->setObjectName(accessibilityIdentifier(distribution));
        connect(action, &QAction::triggered, distribute,
                [&viewModel, distribution] { distributeSelectedLayerSpacing(viewModel, distribution); });
    }
    // One test enables or disables the whole button, so the single items carry no enabled state of
    // their own.
    updates_.add([distribute, &viewModel] { distribute->setEnabled(canDistributeLayers(viewModel)); });
    add(distribute);
}

// --- selection mode and marquee shape ---------------------------------------------

void ImageEditorToolOptionsContent::buildSelectionModePicker()
{
    ImageEditorViewModel& viewModel = editorView_.viewModel();
    auto* picker = new QWidget(this);
    picker->setObjectName(QStringLiteral("image-editor-selection-mode"));
    picker->setToolTip(L10n::string(QStringLiteral("imageEditor.option.selectionMode")));
    picker->setFixedWidth(226);
    auto* layout = new QHBoxLayout(picker);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The exclusive group keeps one segment checked at a time: checking another unchecks the
    // previous one, and clicking the checked segment does not clear it.
    auto* group = new QButtonGroup(picker);
    group->setExclusive(true);
    for (ImageEditorSelectionMode mode : allCases<ImageEditorSelectionMode>()) {
        // Segments show the short form of the title, found under the mode's key with .short
        // appended; the tooltip gives the full title.
        auto* segment = new QPushButton(L10n::string(titleKey(mode) + QStringLiteral(".short")), picker);
        segment->setObjectName(QStringLiteral("image-editor-selection-mode-") + toString(mode));
        segment->setCheckable(true);
        segment->setFocusPolicy(Qt::NoFocus);
        segment->setFont(editorSystemFont(11, QFont::Medium));
        segment->setToolTip(title(mode));
        // The enum value serves as button id. The click handler casts it back to a mode and the
        // update looks the button up by it, so all three must use the same mapping. Values should
        // not be negative, as the group gives -1 a meaning of its own.
        group->addButton(segment, static_cast<int>(mode));
        layout->addWidget(segment, 1);
    }
    // Styled after the loop, when the picker already contains its segments.
    Controls::styleSegments(*picker);
    // idClicked reports clicks and not setChecked, so the update below does not write the mode
    // back to the model.
    connect(group, &QButtonGroup::idClicked, picker, [&viewModel](int id) {
        viewModel.selectionSettings.selectionMode = static_cast<ImageEditorSelectionMode>(id);
    });
    updates_.add([group, &viewModel] {
        // Keeps the group from emitting toggle signals while the check mark is only being brought
        // in line with the model.
        const QSignalBlocker blocker(group);
        // The lookup returns null for an id without a button; the segments then stay as they are.
        if (QAbstractButton* button = group->button(static_cast<int>(viewModel.selectionSettings.selectionMode.get())))
            button->setChecked(true);
    });
    add(picker);
}

void ImageEditorToolOptionsContent::buildMarqueeShapeMenu()
{
    ImageEditorViewModel& viewModel = editorView_.viewModel();
    // The button's menu items choose a shape, while its own text and icon show the current one.
    QToolButton* menu = menuButton(this, QStringLiteral("image-editor-marquee-shape"),
                                   QStringLiteral("imageEditor.option.marqueeShape"));
    menu->setMinimumWidth(88);
    for (ImageEditorMarqueeShape shape : allCases<ImageEditorMarqueeShape>()) {
        QAction* action = menu->menu()->addAction(niltSymbolIcon(symbolName(shape)), title(shape));
        action->setObjectName(QStringLiteral("image-editor-marquee-shape-") + toString(shape));
        connect(action, &QAction::triggered, menu, [&viewModel, shape] { selectMarqueeShape(viewModel, shape); });
    }
    // The face is set from the model and not from the clicked item, so a shape chosen by other
    // means shows here too. The accessibility value uses the shape's string form, the same one
    // that ends the item's object name, and not the displayed title.
    updates_.add([menu, &viewModel] {
        const ImageEditorMarqueeShape shape = viewModel.tool.marqueeShape.get();
        menu->setText(title(shape));
        menu->setIcon(whiteSymbol(symbolName(shape)));
        menu->setProperty("accessibilityValue", toString(shape));
    });
    add(menu);
}

} // namespace nilt
