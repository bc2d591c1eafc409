/*
 * Builds two inspector pieces: a column of check boxes over boolean view flags of the document,
 * and a flat button that resizes the canvas. A table ties each flag to the function that flips it,
 * so a single loop can make the rows. Boxes read the document again at every refresh, while clicks
 * go through the toggle functions.
 */
#include "ui/inspector/sections/ImageEditorDocumentBindings.h"

#include "document/ImageEditorDocument.h"
#include "editor/ImageEditorViewModel.h"
#include "import/ImageEditorCanvasCropCommands.h"
#include "platform/L10n.h"
#include "pointer/ImageEditorCanvasAidToggles.h"
#include "ui/inspector/sections/ImageEditorAdjustmentRows.h"
#include "ui/inspector/sections/ImageEditorLayerStyleSection.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace nilt {

namespace {

// The member pointer is the read side and the function pointer the write side. Both must concern
// the same flag: nothing checks the pairing, and a mismatch would leave a box showing a state its
// click does not change.
struct GuideFlag {
    const char* labelKey;
    const char* identifier;
    bool ImageEditorDocument::*flag;
    void (*toggle)(ImageEditorViewModel&);
};

constexpr GuideFlag guideFlags[] = {
    {"imageEditor.action.extrasVisible", "image-editor-guides-extras", &ImageEditorDocument::areExtrasVisible, toggleExtras},
    {"imageEditor.action.rulersVisible", "image-editor-guides-rulers", &ImageEditorDocument::areRulersVisible, toggleRulers},
    {"imageEditor.action.guidesVisible", "image-editor-guides-visible", &ImageEditorDocument::areGuidesVisible, toggleGuides},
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

QWidget* buildGuideCheckBoxes(ImageEditorViewModel& viewModel)
{
    // Made without a parent, so the caller must place the returned widget in a layout or own it.
    auto* group = new ImageEditorStyleRowGroup(viewModel);
    group->setObjectName(QStringLiteral("image-editor-guides-check-boxes"));
    auto* layout = new QVBoxLayout(group);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    for (const GuideFlag& guide : guideFlags) {
        // The write side ignores the box's new state and flips the flag, so
        // box and document cannot drift apart.
        auto* row = new ImageEditorAdjustmentCheckBoxRow(
            QString::fromLatin1(guide.labelKey), [&viewModel, flag = guide.flag] { return viewModel.document.get().*flag; },
            [&viewModel, toggle = guide.toggle](bool) { toggle(viewModel); });
        row->setObjectName(QString::fromLatin1(guide.identifier));
        layout->addWidget(row);
        // The raw pointer stays valid because adding the row to the group's layout made the group
        // its parent.
        group->addRefresh([row] { row->refresh(); });
    }
    group->refresh();
    return group;
}

QWidget* buildDocumentSizeButtons(ImageEditorViewModel& viewModel)
{
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("image-editor-document-size-buttons"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* canvas = new QPushButton(L10n::string(QStringLiteral("imageEditor.action.canvasResize")), row);
    canvas->setObjectName(QStringLiteral("image-editor-canvas-resize"));
    canvas->setFlat(true);
    canvas->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(canvas);
    layout->addStretch(1);
    // With `row` as context the connection ends when the row is destroyed; the view model is held
    // by reference and must outlive it.
    QObject::connect(canvas, &QPushButton::clicked, row, [&viewModel] { resizeCanvasToTargets(viewModel); });
    return row;
}

} // namespace nilt
