#pragma once

#include "editor/paint/ImageEditorBrushStrokeSample.h"

#include <QImage>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QString>

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace nilt {

class ImageEditorViewModel;
struct ImageEditorLayer;
struct ImageEditorBrushStrokeSettings;

// The commits of a painting stroke on the selected pixel layer: one undo
// step and history entry per stroke, inside the selection when there is
// one. Samples are canvas points; the airbrush pulses of a brush stroke
// are laid down as extra dabs at the same size. A stroke on a locked layer,
// on a layer that is not a pixel layer, or of no samples changes nothing
// and says why in the status line.
enum class ImageEditorPaintStrokeTool { brush, pencil, eraser };

namespace ImageEditorBrushStrokeKernel {
class StrokeRaster;
}

// A stroke on the selected layer laid into its coverage while it is drawn,
// so that the release lays only its last dabs. What the layer or the brush
// became meanwhile is checked at the release: a stroke that no longer fits
// is laid whole then, to the same bytes.
class ImageEditorLiveStroke {
public:
    explicit ImageEditorLiveStroke(ImageEditorPaintStrokeTool tool);
    ~ImageEditorLiveStroke();
    ImageEditorLiveStroke(const ImageEditorLiveStroke&) = delete;
    ImageEditorLiveStroke& operator=(const ImageEditorLiveStroke&) = delete;

    // More samples of the stroke (canvas points), after those given before:
    // lays the dabs they settle. A stroke that will not be written into the
    // bitmap it paints (a layer's own, or a layer mask's) lays nothing ahead.
    void append(const ImageEditorViewModel& viewModel, std::span<const ImageEditorBrushStrokeSample> samples);
    // At the press, before any sample: what the stroke will write is taken
    // back from the workers reading it from now on.
    void press(const ImageEditorViewModel& viewModel);
    [[nodiscard]] ImageEditorPaintStrokeTool tool() const { return tool_; }
    [[nodiscard]] bool wasFed() const { return fed_; }

    // What was laid ahead, when the stroke is still on `layer` and in
    // `settings` (over the layer's own pixels, or its mask's for a stroke
    // begun on the mask): null otherwise.
    [[nodiscard]] ImageEditorBrushStrokeKernel::StrokeRaster* rasterFor(const ImageEditorLayer& layer,
                                                                        const ImageEditorBrushStrokeSettings& settings);

    struct Target;

private:
    friend bool startPaintStrokeLaidOnAWorker(ImageEditorViewModel&, const std::vector<ImageEditorBrushStrokeSample>&,
                                              ImageEditorPaintStrokeTool);
    void start(const ImageEditorViewModel& viewModel);

    ImageEditorPaintStrokeTool tool_;
    bool started_ = false;
    bool fed_ = false;
    std::unique_ptr<Target> target_;
};

void commitPaintStroke(ImageEditorViewModel& viewModel, const std::vector<ImageEditorBrushStrokeSample>& samples,
                       ImageEditorPaintStrokeTool tool,
                       const std::vector<ImageEditorBrushStrokeSample>& airbrushSamples = {},
                       ImageEditorLiveStroke* live = nullptr);
void commitPencilStroke(ImageEditorViewModel& viewModel, const std::vector<ImageEditorBrushStrokeSample>& samples,
                        ImageEditorLiveStroke* live = nullptr);
// A stroke given whole (a script's), laid where a drag's is laid while it is
// drawn rather than all at once on the window's thread: where the view model
// runs its work in the background and the stroke is written into the
// selected layer's own pixels, its dabs are laid on a worker and it lands as
// commitPaintStroke's step once laid, unless the document changed
// meanwhile. True then; false, with nothing started, otherwise.
bool startPaintStrokeLaidOnAWorker(ImageEditorViewModel& viewModel,
                                   const std::vector<ImageEditorBrushStrokeSample>& samples,
                                   ImageEditorPaintStrokeTool tool);

namespace ImageEditorBrushStrokeKernel {
struct ReplacedPixels;
}
// An edit of the layer `at`, a pixel layer that is its own working bitmap,
// written into its bitmap in place by `write`, which gives back the blocks
// it wrote with their pixels as they were (nothing when it wrote nothing):
// limited to the selection and kept under the transparency lock there, as
// a new image of the layer would be; one undo step and a history entry
// titled `historyTitle`, or, when no pixel changed, `unchangedStatusKey`
// said and nothing recorded. True when committed.
bool commitLayerWriteInPlace(
    ImageEditorViewModel& viewModel, std::size_t at,
    const std::function<std::optional<ImageEditorBrushStrokeKernel::ReplacedPixels>(QImage&)>& write,
    const QString& historyTitle, const QString& unchangedStatusKey);
// The same for `box` of the layer written with `pixels` (working format),
// whose pixel at `from` goes to the box's top left.
bool commitLayerRectInPlace(ImageEditorViewModel& viewModel, std::size_t at, const QRect& box, const QImage& pixels,
                            QPoint from, const QString& historyTitle, const QString& unchangedStatusKey);

// The selected layer's index, once live edits are settled, when it can take
// paint and is its own working bitmap (the working format, one pixel a
// point), as an edit written in place needs it; nothing otherwise.
[[nodiscard]] std::optional<std::size_t> selectedWorkingBitmapLayer(ImageEditorViewModel& viewModel);
// The pixels dabs of `diameter` at `samples` (layer pixels) can reach, with
// a pixel or two to spare.
[[nodiscard]] QRect strokeReach(const std::vector<ImageEditorBrushStrokeSample>& samples, double diameter);

} // namespace nilt
