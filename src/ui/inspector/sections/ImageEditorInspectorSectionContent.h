#pragma once

// The blocks of the properties inspector that the layer properties rows
// build: the inspector lays them out in its sections and refreshes them;
// what they hold is built behind these functions.

#include "document/ImageEditorAdjustment.h"
#include "document/ImageEditorLayerKind.h"

#include <QString>

#include <functional>
#include <vector>

class QWidget;

namespace nilt {

class ImageEditorView;

// The layer style sections, in the inspector's order (14 to 20).
enum class ImageEditorInspectorStyleSection { layerStyle, dropShadow, innerShadow, glow, overlay, satin, bevel };

// One layer style section (the layer style block with the stroke, or one
// effect's block); nullptr while it has no content.
[[nodiscard]] QWidget* makeInspectorLayerStyleSection(ImageEditorView& view, ImageEditorInspectorStyleSection section,
                                                      QWidget* parent);
// The document rotate and flip buttons of the last section; nullptr while it has no content.
[[nodiscard]] QWidget* makeInspectorQuickTransformButtons(ImageEditorView& view, QWidget* parent);
// The editor of one adjustment kind's settings, under the adjustment picker; nullptr for a kind without one.
[[nodiscard]] QWidget* makeInspectorAdjustmentEditor(ImageEditorView& view, ImageEditorAdjustment adjustment,
                                                     QWidget* parent);
// The editor of one fill kind's settings (solidColorFill, patternFill or gradientFill); nullptr for other kinds.
[[nodiscard]] QWidget* makeInspectorFillEditor(ImageEditorView& view, ImageEditorLayerKind::Case fillKind,
                                               QWidget* parent);

// One check box of the guides block: its title, what it shows and what a click does.
struct ImageEditorInspectorToggleBinding {
    QString titleKey;
    QString identifier;
    std::function<bool()> isOn;
    // Flips the flag whatever the box shows.
    std::function<void()> toggle;
};
// The guides block's check boxes, in their order.
[[nodiscard]] std::vector<ImageEditorInspectorToggleBinding> inspectorGuideToggleBindings(ImageEditorView& view);

// What the document size block's two buttons call.
struct ImageEditorInspectorDocumentSizeBindings {
    std::function<void()> resizeImage;
    std::function<void()> resizeCanvas;
};
// The document size block's buttons, reading the pending sizes at the moment of the click.
[[nodiscard]] ImageEditorInspectorDocumentSizeBindings inspectorDocumentSizeBindings(ImageEditorView& view);

} // namespace nilt
