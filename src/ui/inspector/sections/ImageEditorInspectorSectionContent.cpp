// The inspector's blocks filled with the layer properties rows, and the
// bindings of its guides and document size blocks.

#include "ui/inspector/sections/ImageEditorInspectorSectionContent.h"

#include "document/ImageEditorDocument.h"
#include "editor/ImageEditorViewModel.h"
#include "canvas/crop/ImageEditorCanvasCropCommands.h"
#include "canvas/rotation/ImageEditorCanvasRotation.h"
#include "import/ImageEditorImageResize.h"
#include "pointer/ImageEditorCanvasAidToggles.h"
#include "ui/icons/NiltSymbolIcons.h"
#include "ui/inspector/ImageEditorInspectorControls.h"
#include "ui/inspector/ImageEditorInspectorFlowLayout.h"
#include "ui/inspector/sections/ImageEditorAdjustmentEditors.h"
#include "ui/inspector/sections/ImageEditorLayerStyleSection.h"
#include "ui/workspace/EditorButtonSurface.h"
#include "ui/workspace/ImageEditorView.h"

#include <QAbstractButton>
#include <QWidget>

namespace nilt {

namespace {

// Hands a freshly built block to its parent, which then owns and deletes it. A null block passes
// through, so callers can return the result directly and keep their nullptr contract.
// QWidget::setParent hides the widget, so it shows up only with its parent or after an explicit
// show.
QWidget* adopted(QWidget* block, QWidget* parent)
{
    if (block)
        block->setParent(parent);
    return block;
}

// One check box as data: the flag is a pointer to a document member and is only read, while the
// toggle is the command that changes it. Nothing checks that the two belong together, so a new
// entry must pair them with care.
struct GuideFlag {
    const char* titleKey;
    const char* identifier;
    bool ImageEditorDocument::*flag;
    void (*toggle)(ImageEditorViewModel&);
};

// The order here is the order of the bindings, and so of the check boxes.
constexpr GuideFlag guideFlags[] = {
    {"imageEditor.action.extrasVisible", "image-editor-guides-extras", &ImageEditorDocument::areExtrasVisible,
     toggleExtras},
    {"imageEditor.action.rulersVisible", "image-editor-guides-rulers", &ImageEditorDocument::areRulersVisible,
     toggleRulers},
    {"imageEditor.action.guidesVisible", "image-editor-guides-visible", &ImageEditorDocument::areGuidesVisible,
     toggleGuides},
    {"imageEditor.action.guidesSnap", "image-editor-guides-snap", &ImageEditorDocument::isGuideSnappingEnabled,
     toggleGuideSnapping},
    {"imageEditor.action.guidesLocked", "image-editor-guides-locked", &ImageEditorDocument::areGuidesLocked,
     toggleGuidesLocked},
    {"imageEditor.action.selectionEdgesVisible", "image-editor-guides-selection-edges",
     &ImageEditorDocument::areSelectionEdgesVisible, toggleSelectionEdges},
    {"imageEditor.action.transformControlsVisible", "image-editor-guides-transform-controls",
     &ImageEditorDocument::areTransformControlsVisible, toggleTransformControls},
};

} // namespace

QWidget* makeInspectorLayerStyleSection(ImageEditorView& view, ImageEditorInspectorStyleSection section,
                                        QWidget* parent)
{
    ImageEditorViewModel& viewModel = view.viewModel();
    // There is no default, so a compiler with switch warnings on can report an enumerator added
    // without a builder. The nullptr after the switch covers values outside the enumeration.
    switch (section) {
    case ImageEditorInspectorStyleSection::layerStyle:
        return adopted(buildLayerStyleSectionHead(viewModel), parent);
    case ImageEditorInspectorStyleSection::dropShadow:
        return adopted(buildDropShadowRows(viewModel), parent);
    case ImageEditorInspectorStyleSection::innerShadow:
        return adopted(buildInnerShadowRows(viewModel), parent);
    case ImageEditorInspectorStyleSection::glow:
        return adopted(buildGlowRows(viewModel), parent);
    case ImageEditorInspectorStyleSection::overlay:
        return adopted(buildOverlayRows(viewModel), parent);
    case ImageEditorInspectorStyleSection::satin:
        return adopted(buildSatinRows(viewModel), parent);
    case ImageEditorInspectorStyleSection::bevel:
        return adopted(buildBevelRows(viewModel), parent);
    }
    return nullptr;
}

QWidget* makeInspectorQuickTransformButtons(ImageEditorView& view, QWidget* parent)
{
    struct Button {
        const char* titleKey;
        const char* symbol;
        bool (*operation)(ImageEditorViewModel&);
    };
    // Static, so the table is built once; the title is a localisation key and the symbol an icon
    // name, both plain Latin-1.
    static constexpr Button buttons[] = {
        {"imageEditor.action.rotateClockwise", "rotate.right", rotateCanvasClockwise},
        {"imageEditor.action.flipH", "arrow.left.and.right.righttriangle.left.righttriangle.right",
         flipCanvasHorizontal},
        {"imageEditor.action.flipV", "arrow.up.and.down.righttriangle.up.righttriangle.down", flipCanvasVertical},
    };
    auto* row = new QWidget(parent);
    row->setObjectName(QStringLiteral("image-editor-inspector-quick-transform"));
    // The buttons wrap onto a second line in a narrow dock.
    auto* layout = new ImageEditorInspectorFlowLayout(row);
    // A pointer that the click handlers copy, since they run long after this function has
    // returned. The view model therefore has to outlive the row.
    ImageEditorViewModel* viewModel = &view.viewModel();
    for (const Button& button : buttons) {
        EditorButtonSurface* surface = makeInspectorTextButton(QLatin1String(button.titleKey), QString(), row);
        surface->setIcon(niltSymbolIcon(QString::fromLatin1(button.symbol)));
        // The operation is copied into the handler and its bool result is dropped. With the row as
        // context, the connection ends when the row is destroyed.
        QObject::connect(surface, &QAbstractButton::clicked, row,
                         [viewModel, operation = button.operation] { operation(*viewModel); });
        layout->addWidget(surface);
    }
    return row;
}

QWidget* makeInspectorAdjustmentEditor(ImageEditorView& view, ImageEditorAdjustment adjustment, QWidget* parent)
{
    return adopted(buildAdjustmentEditor(view.viewModel(), adjustment), parent);
}

QWidget* makeInspectorFillEditor(ImageEditorView& view, ImageEditorLayerKind::Case fillKind, QWidget* parent)
{
    ImageEditorViewModel& viewModel = view.viewModel();
    // Only the three fill kinds have an editor here. Other layer kinds reach the default, and the
    // caller has to cope with the null it returns.
    switch (fillKind) {
    case ImageEditorLayerKind::Case::solidColorFill:
        return adopted(buildSolidColorFillEditor(viewModel), parent);
    case ImageEditorLayerKind::Case::patternFill:
        return adopted(buildPatternFillEditor(viewModel), parent);
    case ImageEditorLayerKind::Case::gradientFill:
        return adopted(buildGradientFillEditor(viewModel), parent);
    default:
        return nullptr;
    }
}

std::vector<ImageEditorInspectorToggleBinding> inspectorGuideToggleBindings(ImageEditorView& view)
{
    ImageEditorViewModel* viewModel = &view.viewModel();
    std::vector<ImageEditorInspectorToggleBinding> bindings;
    // Each binding owns copies of its strings, flag pointer and command, so it depends on the view
    // model alone. The getter asks the view model for its document at every call instead of
    // keeping a reference, so it reads the flag of the document held at that moment.
    for (const GuideFlag& guide : guideFlags) {
        // The click flips the flag whatever the box shows, so box and
        // document cannot drift apart.
        bindings.push_back({QLatin1String(guide.titleKey), QLatin1String(guide.identifier),
                            [viewModel, flag = guide.flag] { return viewModel->document.get().*flag; },
                            [viewModel, toggle = guide.toggle] { toggle(*viewModel); }});
    }
    return bindings;
}

ImageEditorInspectorDocumentSizeBindings inspectorDocumentSizeBindings(ImageEditorView& view)
{
    ImageEditorViewModel* viewModel = &view.viewModel();
    // Listed in the order of the struct's fields, image first and canvas second. Both have the
    // same type, so swapping them would compile and exchange the two buttons.
    return {[viewModel] { resizeImageToTargets(*viewModel); }, [viewModel] { resizeCanvasToTargets(*viewModel); }};
}

} // namespace nilt
