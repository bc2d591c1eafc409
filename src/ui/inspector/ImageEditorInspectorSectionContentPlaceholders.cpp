// Stand-ins for the inspector's blocks until their rows are built: blocks
// without content, and the guide and document size bindings over the view
// model's existing operations.

#include "ui/inspector/ImageEditorInspectorSectionContent.h"

#include "editor/ImageEditorViewModel.h"
#include "import/ImageEditorCanvasCropCommands.h"
#include "import/ImageEditorImageResize.h"
#include "pointer/ImageEditorCanvasAidToggles.h"
#include "ui/adjustments/ImageEditorCurvesSection.h"
#include "ui/workspace/ImageEditorView.h"

namespace nilt {

// A null result means there is no block to show, so the caller has to test it before adding it to
// a layout. The makers below that return null follow the same rule.
QWidget* makeInspectorLayerStyleSection(ImageEditorView&, ImageEditorInspectorStyleSection, QWidget*)
{
    return nullptr;
}

QWidget* makeInspectorQuickTransformButtons(ImageEditorView&, QWidget*) { return nullptr; }

QWidget* makeInspectorSmartFilterCardHeader(ImageEditorView&, const QUuid&, QWidget*) { return nullptr; }

QWidget* makeInspectorSmartFilterBlendRow(ImageEditorView&, const QUuid&, QWidget*) { return nullptr; }

QWidget* makeInspectorSmartFilterMaskRow(ImageEditorView&, const QUuid&, QWidget*) { return nullptr; }

// Curves is the one adjustment with an editor here; any other gives null. The editor belongs to
// the parent passed in.
QWidget* makeInspectorAdjustmentEditor(ImageEditorView& view, ImageEditorAdjustment adjustment, QWidget* parent)
{
    if (adjustment != ImageEditorAdjustment::curves)
        return nullptr;
    return new ImageEditorCurvesSection(view, parent);
}

// Null for every kind of fill. The selection section tests for this and keeps only the editors it
// really gets, so its refresh loop skips the rest.
QWidget* makeInspectorFillEditor(ImageEditorView&, ImageEditorLayerKind::Case, QWidget*) { return nullptr; }

std::vector<ImageEditorInspectorToggleBinding> inspectorGuideToggleBindings(ImageEditorView& view)
{
    // The closures outlive this call, so they copy this pointer and do not refer to the local
    // names. The view model must outlive the returned bindings.
    ImageEditorViewModel* viewModel = &view.viewModel();
    // Pairs a document flag with the function that flips it. The getter reads the flag through a
    // member pointer on each call, so it follows undo and edits made elsewhere; the setter goes
    // through the view model and does not write the flag itself. For rulers, the getter reads
    // areRulersVisible and the action calls toggleRulers.
    const auto binding = [viewModel](const char* key, const char* identifier, bool ImageEditorDocument::*flag,
                                     void (*toggle)(ImageEditorViewModel&)) {
        return ImageEditorInspectorToggleBinding{
            QLatin1String(key), QLatin1String(identifier),
            [viewModel, flag] { return viewModel->document.get().*flag; }, [viewModel, toggle] { toggle(*viewModel); }};
    };
    // Each flag must stand beside its own toggle: both have the same types in every entry, so the
    // compiler accepts a mismatched pair.
    return {
        binding("imageEditor.action.extrasVisible", "image-editor-guides-extras", &ImageEditorDocument::areExtrasVisible,
                toggleExtras),
        binding("imageEditor.action.rulersVisible", "image-editor-guides-rulers", &ImageEditorDocument::areRulersVisible,
                toggleRulers),
        binding("imageEditor.action.guidesVisible", "image-editor-guides-visible", &ImageEditorDocument::areGuidesVisible,
                toggleGuides),
        binding("imageEditor.action.guidesSnap", "image-editor-guides-snap", &ImageEditorDocument::isGuideSnappingEnabled,
                toggleGuideSnapping),
        binding("imageEditor.action.guidesLocked", "image-editor-guides-locked", &ImageEditorDocument::areGuidesLocked,
                toggleGuidesLocked),
        binding("imageEditor.action.selectionEdgesVisible", "image-editor-guides-selection-edges",
                &ImageEditorDocument::areSelectionEdgesVisible, toggleSelectionEdges),
        binding("imageEditor.action.transformControlsVisible", "image-editor-guides-transform-controls",
                &ImageEditorDocument::areTransformControlsVisible, toggleTransformControls),
    };
}

ImageEditorInspectorDocumentSizeBindings inspectorDocumentSizeBindings(ImageEditorView& view)
{
    ImageEditorViewModel* viewModel = &view.viewModel();
    // The closures are matched to the fields by position, image first and canvas second, and both
    // have the same shape, so swapping them would still compile.
    return {[viewModel] { resizeImageToTargets(*viewModel); }, [viewModel] { resizeCanvasToTargets(*viewModel); }};
}

} // namespace nilt
