#pragma once

#include "ui/inspector/ImageEditorInspectorSectionBody.h"

#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace nilt {

class ImageEditorViewModel;

// A block of rows of the layer style section. It refreshes every row once
// per event-loop turn in which the view model changed while the block shows
// (the view model already coalesces its change signal; the inspector's own
// refresh in that turn finds nothing new), once when it shows again after a
// change, plus once at build. A block told what its rows read refreshes
// only when that changed.
class ImageEditorStyleRowGroup : public QWidget, public ImageEditorInspectorSectionBody {
    Q_OBJECT
public:
    explicit ImageEditorStyleRowGroup(ImageEditorViewModel& viewModel, QWidget* parent = nullptr);

    // Adds a refresh step; rows register theirs as they are added.
    void addRefresh(std::function<void()> refresh) { refreshes_.push_back(std::move(refresh)); }
    // Whether what the rows read changed since it last answered, handed the
    // view model and the published groups (bits of ImageEditorStateGroup)
    // written since then; it remembers what it saw. With one, a turn whose
    // writes change nothing the rows read leaves them as they are.
    using InputsCheck = std::function<bool(const ImageEditorViewModel&, std::uint64_t written)>;
    void refreshOnlyWhenChanged(InputsCheck check) { inputsChanged_ = std::move(check); }
    // Every row, whatever changed: after a row's own edit, which may have
    // been refused and left the view model as it was.
    void refresh();
    // As an inspector block: shown for its kind, refreshed with the
    // inspector, where the block's own refresh of the turn went before.
    void refreshFromViewModel() override { refreshRows(false); }
    [[nodiscard]] ImageEditorViewModel& viewModel() const { return viewModel_; }

    // How many refresh steps every block has run so far (main thread), for
    // counting what an action costs the panel.
    [[nodiscard]] static std::uint64_t refreshStepsRun();

protected:
    void showEvent(QShowEvent* event) override;

private:
    // `always`, or when the view model changed since the last refresh in
    // what the rows read.
    void refreshRows(bool always);

    ImageEditorViewModel& viewModel_;
    std::vector<std::function<void()>> refreshes_;
    // A change came while the rows were out of sight.
    bool isStale_ = false;
    // Writes to the view model seen, and the count the rows last read at.
    std::uint64_t changesSeen_ = 0;
    std::optional<std::uint64_t> refreshedAt_;
    // The groups written since the rows last read.
    std::uint64_t writtenGroups_ = 0;
    InputsCheck inputsChanged_;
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
