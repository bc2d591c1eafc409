#pragma once

#include "ui/inspector/ImageEditorInspectorSectionContent.h"

#include <QWidget>

#include <functional>
#include <vector>

namespace nilt {

class ImageEditorViewModel;

// A block of rows of the layer style section. It refreshes every row once
// per event-loop turn in which the view model changed while the block shows
// (the view model already coalesces its change signal), once when it shows
// again after a change, plus once at build.
class ImageEditorStyleRowGroup : public QWidget, public ImageEditorInspectorSectionBody {
    Q_OBJECT
public:
    explicit ImageEditorStyleRowGroup(ImageEditorViewModel& viewModel, QWidget* parent = nullptr);

    // Adds a refresh step; rows register theirs as they are added.
    void addRefresh(std::function<void()> refresh) { refreshes_.push_back(std::move(refresh)); }
    void refresh();
    // As an inspector block: shown for its kind, refreshed with the inspector.
    void refreshFromViewModel() override { refresh(); }
    [[nodiscard]] ImageEditorViewModel& viewModel() const { return viewModel_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    ImageEditorViewModel& viewModel_;
    std::vector<std::function<void()>> refreshes_;
    // A change came while the rows were out of sight.
    bool isStale_ = false;
};

// The section's builders, in the order the inspector stacks them: the
// section head (header, preset menu, effects visibility and scale, stroke
// rows, the drop shadow opacity row), then one builder per effect group.
ImageEditorStyleRowGroup* buildLayerStyleSectionHead(ImageEditorViewModel& viewModel);
ImageEditorStyleRowGroup* buildDropShadowRows(ImageEditorViewModel& viewModel);
ImageEditorStyleRowGroup* buildInnerShadowRows(ImageEditorViewModel& viewModel);
ImageEditorStyleRowGroup* buildGlowRows(ImageEditorViewModel& viewModel);
ImageEditorStyleRowGroup* buildOverlayRows(ImageEditorViewModel& viewModel);
ImageEditorStyleRowGroup* buildSatinRows(ImageEditorViewModel& viewModel);
ImageEditorStyleRowGroup* buildBevelRows(ImageEditorViewModel& viewModel);

// The whole section in one column: every builder above, in order.
QWidget* buildLayerStyleSection(ImageEditorViewModel& viewModel);

} // namespace nilt
