#pragma once

#include "document/ImageEditorRetainedBitmapWriting.h"
#include "document/styles/ImageEditorBlendMode.h"
#include "editor/paint/ImageEditorBrushRenderedStamp.h"
#include "editor/paint/ImageEditorBrushStrokeSample.h"
#include "editor/paint/ImageEditorBrushStrokeSettings.h"
#include "editor/paint/ImageEditorStylusTilt.h"
#include "platform/PlatformImage.h"
#include "platform/RGBAColor.h"

#include <QPointF>
#include <QRect>
#include <QSize>
#include <QSizeF>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace nilt {

class ImageEditorBrushCompositedStroke;
class ImageEditorBrushCoverageGrid;
class ImageEditorBrushTileCopies;

// The brush engine: pointer samples become evenly spaced dabs, the dabs a
// coverage mask, and the mask is laid onto premultiplied RGBA8 pixels. The
// brush, the pencil (aliased edges) and the eraser share this one pipeline.
// There is no random state: every per-dab draw is a SplitMix64 output keyed
// by the stamp's index, so a stroke always renders the same bytes.
namespace ImageEditorBrushStrokeKernel {

inline constexpr int bytesPerPixel = 4;

// ---- Dynamics -----------------------------------------------------------

// The independent random streams of a dab.
enum class JitterChannel { size, opacity, flow, roundness, angle, count, noise };

// The constant XORed into the stamp index for a channel (0 for size).
std::uint64_t channelConstant(JitterChannel channel);
// A draw in [0, 1) from the index and channel: the first SplitMix64 output
// of (index XOR constant), its low 53 bits scaled down.
double jitterUnit(std::int64_t index, JitterChannel channel);

// The size factor of a pressure (0...1) at a sensitivity (0...1), always in
// 0.05...1: sensitivity 0 squares the pressure, 0.5 is linear, 1 and above
// take its square root.
double pressureFactor(double pressure, double sensitivity);
// The factor raised to a floor, both held to 0...1.
double flooredPressureFactor(double factor, double floor);

// 1 without jitter, else 1 - u × min(j, 1) with u the channel's draw.
double sizeJitterFactor(std::int64_t index, double jitter);
double opacityJitterFactor(std::int64_t index, double jitter);
double flowJitterFactor(std::int64_t index, double jitter);

// The dab's diameter as a fraction of the brush's, never below the minimum.
double sizeFactor(bool pressureControlsSize, std::int64_t index, double pressureFactor, double sizeJitter,
                  double minimumDiameter);
// Jitter only ever flattens the tip, toward the minimum roundness.
double jitteredRoundness(std::int64_t index, double roundness, double jitter, double minimumRoundness);
// In [-180 j, 180 j).
double angleJitterDegrees(std::int64_t index, double jitter);
// The dabs laid at one placed position: 1...count, never 0.
int jitteredScatterCount(std::int64_t index, int count, double jitter);
// Grain in [0.5, 1), different for every pixel of every dab.
double noiseFactor(std::int64_t index, std::int64_t column, std::int64_t row);
// noiseFactor's pieces, for the kernels that make the grain of four pixels
// at once: its state is the row's for the dab with the column's product by
// `noiseColumnFactor` mixed in, and the grain SplitMix64's first output of
// it, the low 53 bits as a draw in [0, 1), halved onto a half.
std::uint64_t noiseRowState(std::int64_t index, std::int64_t row);
inline constexpr std::uint64_t noiseColumnFactor = 73856093ULL;
struct SplitMix64 {
    static constexpr std::uint64_t increment = 0x9E3779B97F4A7C15ULL;
    static constexpr std::uint64_t firstFactor = 0xBF58476D1CE4E5B9ULL;
    static constexpr std::uint64_t secondFactor = 0x94D049BB133111EBULL;
};

// How round a tilted tip stays: a pen laid flat flattens it to a quarter.
double tiltRoundnessFactor(const std::optional<ImageEditorStylusTilt>& tilt, bool tiltControlsShape);
// The roundness the cursor outline shows: the flatter of tilt and tip.
double shapeRoundness(const std::optional<ImageEditorStylusTilt>& tilt, bool tiltControlsShape, double tipRoundness);
// The tilt's azimuth while it steers the tip, else the tip's own angle.
double shapeAngleDegrees(const std::optional<ImageEditorStylusTilt>& tilt, bool tiltControlsShape,
                         double tipAngleDegrees);

// One dab as the rasteriser lays it.
struct Dab {
    double centerX = 0;
    double centerY = 0;
    double radius = 0.5;
    double hardRadius = 0;
    double opacityLimit = 1;
    double flow = 1;
    double roundness = 1;
    double sine = 0; // of the tip angle
    double cosine = 1;
    std::int64_t dynamicIndex = 0;
};

// The dab of a stamp under already clamped settings. `pressureExponent` is
// the stroke's once-computed exponent (pressureExponentFor).
double pressureExponentFor(double sensitivity);
Dab dab(const ImageEditorBrushRenderedStamp& stamp, const ImageEditorBrushStrokeSettings& clampedSettings,
        double pressureExponent);

// ---- Placement ----------------------------------------------------------

// A triangle-weighted moving average of the points, of the same length;
// the ends stay put and pressure and tilt are untouched.
std::vector<ImageEditorBrushStrokeSample> smoothSamples(const std::vector<ImageEditorBrushStrokeSample>& samples,
                                                        double smoothing);
// Evenly spaced samples along the (clamped, smoothed) path, every one with
// a pressure. Without a canvas size the points are taken as they are.
std::vector<ImageEditorBrushStrokeSample> placeStamps(const std::vector<ImageEditorBrushStrokeSample>& samples,
                                                      std::optional<QSizeF> canvasSize, double diameter, double spacing,
                                                      double smoothing);
// placeStamps a few samples at a time, for a stroke still being drawn: each
// advance places what the samples so far settle (smoothing still moves the
// last few), and finish the rest, so that the stamps are those placeStamps
// gives for all the samples at once.
class StampPlacer {
public:
    StampPlacer(std::optional<QSizeF> canvasSize, double diameter, double spacing, double smoothing);

    // `samples` are the stroke so far, the ones given before included; the
    // newly placed stamps are appended to `placed`.
    void advance(std::span<const ImageEditorBrushStrokeSample> samples,
                 std::vector<ImageEditorBrushStrokeSample>& placed);
    void finish(std::span<const ImageEditorBrushStrokeSample> samples,
                std::vector<ImageEditorBrushStrokeSample>& placed);
    // A stylus reading came after samples were placed without one: the
    // stamps placed so far are not the stroke's any more.
    [[nodiscard]] bool hasMoved() const { return hasMoved_; }

private:
    void take(std::span<const ImageEditorBrushStrokeSample> samples);
    void place(std::size_t index, QPointF point, std::vector<ImageEditorBrushStrokeSample>& placed);

    std::optional<QSizeF> canvasSize_;
    double strength_;
    std::ptrdiff_t reach_;
    double step_ = 1;
    double next_ = 1;
    std::vector<ImageEditorBrushStrokeSample> clamped_;
    std::size_t placedCount_ = 0;
    std::optional<double> firstPressure_;
    std::optional<ImageEditorStylusTilt> firstTilt_;
    double pressure_ = 1;
    std::optional<ImageEditorStylusTilt> tilt_;
    std::optional<ImageEditorBrushStrokeSample> last_;
    std::optional<ImageEditorBrushStrokeSample> lastPlaced_;
    bool hasMoved_ = false;
};
// The first point after `index`, walking by `step` (+1 or -1), more than
// 0.0001 away from the sample at `index`; nothing when the walk leaves.
std::optional<QPointF> nextDistinctSample(std::size_t index, int step,
                                          const std::vector<ImageEditorBrushStrokeSample>& samples);
// Each placed sample's stamps: its direction, its scatter copies and the
// index that keys their draws.
std::vector<ImageEditorBrushRenderedStamp> scatterStamps(const std::vector<ImageEditorBrushStrokeSample>& samples,
                                                         const ImageEditorBrushStrokeSettings& settings);

// ---- Rasterisation ------------------------------------------------------

// A stroke's coverage kept only over its dirty rectangle (the union of its
// dabs' pixel boxes, clipped to the bitmap): `bytes` holds rect.width() ×
// rect.height() bytes, row by row. An empty rect means no dab touched the
// bitmap.
struct StrokeCoverage {
    QRect rect;
    std::vector<std::uint8_t> bytes;
};

// The coverage of the samples over a width × height bitmap, one byte per
// pixel; empty for a size of 0 or less or no usable sample.
std::vector<std::uint8_t> rasterizeStamps(int width, int height,
                                          const std::vector<ImageEditorBrushStrokeSample>& samples,
                                          const ImageEditorBrushStrokeSettings& settings);
// The same coverage over its dirty rectangle only.
StrokeCoverage rasterizeStampsInDirtyRect(int width, int height,
                                          const std::vector<ImageEditorBrushStrokeSample>& samples,
                                          const ImageEditorBrushStrokeSettings& settings);
// Wet edges: flat interiors drop to 45 %, falling rims keep their value.
// Neighbours outside the bitmap count as 0. A list of the wrong length
// comes back unchanged.
std::vector<double> erodeCoverage(const std::vector<double>& coverage, int width, int height);

// ---- Compositing and rendering ------------------------------------------

// The pixels with the colour laid on through the coverage in the blend
// mode, or erased by it. A coverage not of one byte per pixel leaves the
// pixels unchanged.
std::vector<std::uint8_t> compositeCoverage(std::span<const std::uint8_t> pixels,
                                            std::span<const std::uint8_t> coverage, const RGBAColor& color, bool erases,
                                            ImageEditorBlendMode blendMode);

// A new image of the stroke painted (or erased) onto `image`; the extra
// samples (airbrush pulses) are rasterised as they are, without placement.
// Nothing when there are no samples at all or the image has no bitmap.
std::optional<PlatformImage> renderStroke(const PlatformImage& image,
                                          const std::vector<ImageEditorBrushStrokeSample>& samples,
                                          const RGBAColor& color, const ImageEditorBrushStrokeSettings& settings,
                                          bool erases, ImageEditorBlendMode blendMode,
                                          const std::vector<ImageEditorBrushStrokeSample>& extraSamples = {});
// The pixels a stroke written in place replaced: one block for each run of
// neighbouring coverage tiles it reached in a row of tiles, in the bitmap's
// pixels.
struct ReplacedPixels {
    std::vector<WrittenBlock> blocks;
    QRect bounds; // every block
};

// renderStroke into `bitmap` itself, a premultiplied RGBA bitmap of the
// pixel size (the same bytes): the blocks the stroke reaches are copied
// before it writes them, and nothing else is. Writing detaches a bitmap
// someone else still shares. Nothing, and the bitmap untouched, when no dab
// lands or the bitmap is of another format, or when it throws.
std::optional<ReplacedPixels> paintStrokeInPlace(QImage& bitmap,
                                                 const std::vector<ImageEditorBrushStrokeSample>& samples,
                                                 const RGBAColor& color, const ImageEditorBrushStrokeSettings& settings,
                                                 bool erases, ImageEditorBlendMode blendMode,
                                                 const std::vector<ImageEditorBrushStrokeSample>& extraSamples = {});
// A stroke's coverage laid while it is drawn, over a width × height bitmap
// in the settings it was begun with: the release then lays only the dabs
// the last samples place. Only a stroke whose stamps are its placed samples
// (no scatter, no tip following the path) is laid ahead; any other is laid
// whole at the release, as paintStrokeInPlace lays it.
class StrokeRaster {
public:
    StrokeRaster(int width, int height, const ImageEditorBrushStrokeSettings& settings);
    ~StrokeRaster();
    StrokeRaster(const StrokeRaster&) = delete;
    StrokeRaster& operator=(const StrokeRaster&) = delete;
    // Laid on a worker, it is handed to the stroke that lands it.
    StrokeRaster(StrokeRaster&&) noexcept;
    StrokeRaster& operator=(StrokeRaster&&) noexcept;

    // More samples of the stroke (bitmap pixels), after those given before.
    // With the bitmap the stroke will be written into, the pixels under the
    // tiles the new dabs reach are copied from it now, so that the release
    // copies only those of the last dabs, when that bitmap is unchanged.
    void append(std::span<const ImageEditorBrushStrokeSample> samples, const QImage* under = nullptr);
    [[nodiscard]] QSize size() const;
    [[nodiscard]] const ImageEditorBrushStrokeSettings& settings() const;
    // The dabs laid so far.
    [[nodiscard]] std::int64_t laidDabs() const;
    // The tiles whose pixels were copied from the bitmap so far, the
    // release's included.
    [[nodiscard]] std::int64_t copiedTiles() const;
    // The copies behind copiedTiles.
    [[nodiscard]] ImageEditorBrushTileCopies& tileCopies();

    // The whole stroke's coverage once `samples` and then `extraSamples`
    // are laid, or null when `samples` do not begin with those given before
    // (or a stylus reading came after samples placed without one).
    [[nodiscard]] const ImageEditorBrushCoverageGrid*
    finish(const std::vector<ImageEditorBrushStrokeSample>& samples,
           const std::vector<ImageEditorBrushStrokeSample>& extraSamples);

    // For a stroke given whole, on a worker: `samples` laid to the end (a
    // stroke not laid ahead is laid whole) and composited in the paint over
    // `under`, the bitmap the stroke will be written into, read and not
    // written, into pixels of their own, with the pixels they replace; the
    // release of the same stroke in the same paint over that bitmap, still
    // unchanged, then only copies them in. False when no dab lands or memory
    // ran short: the release then composites what was laid.
    bool compositeAhead(const std::vector<ImageEditorBrushStrokeSample>& samples, const QImage& under,
                        const RGBAColor& color, bool erases, ImageEditorBlendMode blendMode);

private:
    friend std::optional<ReplacedPixels> paintStrokeInPlace(QImage&, StrokeRaster&,
                                                            const std::vector<ImageEditorBrushStrokeSample>&,
                                                            const RGBAColor&, bool, ImageEditorBlendMode,
                                                            const std::vector<ImageEditorBrushStrokeSample>&);

    struct State;
    std::unique_ptr<State> state_;
    std::shared_ptr<ImageEditorBrushCompositedStroke> composited_;
};

// paintStrokeInPlace for a stroke `raster` has laid so far: when `samples`
// begin with the samples it was given and the bitmap is of the raster's
// size, only the rest is laid, to the same bytes; otherwise the stroke is
// laid whole in the raster's settings.
std::optional<ReplacedPixels> paintStrokeInPlace(QImage& bitmap, StrokeRaster& raster,
                                                 const std::vector<ImageEditorBrushStrokeSample>& samples,
                                                 const RGBAColor& color, bool erases, ImageEditorBlendMode blendMode,
                                                 const std::vector<ImageEditorBrushStrokeSample>& extraSamples = {});
// The 32 × 32 tiles of pixels writes in place have copied as they wrote, in
// the process, before writing them: a stroke laid ahead has copied most of
// its own while it was drawn, and those are not counted.
[[nodiscard]] std::int64_t tilesCopiedWhileWriting();
// The 32 × 32 tiles of coverage writes in place have composited into their
// bitmap, in the process: a stroke composited ahead composites none there.
[[nodiscard]] std::int64_t tilesCompositedWhileWriting();
// Strokes written in place that found their bitmap shared with another
// holder and so copied it whole first, in the process.
[[nodiscard]] std::int64_t sharedBitmapsCopiedForWriting();
// renderStroke for plain points without stylus data.
std::optional<PlatformImage> renderPointStroke(const PlatformImage& image, const std::vector<QPointF>& points,
                                               const RGBAColor& color, const ImageEditorBrushStrokeSettings& settings,
                                               bool erases, ImageEditorBlendMode blendMode,
                                               const std::vector<ImageEditorBrushStrokeSample>& extraSamples = {});

} // namespace ImageEditorBrushStrokeKernel

} // namespace nilt
