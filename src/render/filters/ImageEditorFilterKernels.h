#pragma once

#include "document/filters/ImageEditorFilterSettings.h"
#include "platform/PlatformImage.h"

#include <QImage>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QSize>

#include <cstdint>
#include <optional>
#include <vector>

// The pixel kernels behind the filter dispatcher. Each decodes its input into
// the premultiplied RGBA8 working buffer, reads only that, writes a copy and
// returns a new image of the input's point size; some return their input
// itself where they say so; nothing when the input has no bitmap. `t` is the
// intensity already clamped to 0...1. Kernels taking `settings` normalise
// them themselves; those taking `n` expect them normalised.
namespace nilt::ImageEditorFilterKernels {

using Settings = ImageEditorFilterSettings;
using Result = std::optional<PlatformImage>;

// A hash of a position and a stream in −1...1, the source of all noise.
double noiseHash(uint64_t a, uint64_t b, uint64_t k);
// The element at index count / 2 of the sorted values (the upper middle one
// for an even count); 0 for none.
double medianValue(std::vector<double> values);

// Noise and sharpening.
Result applyAddNoise(const PlatformImage& image, const Settings& settings, double t);
// The noise of the part of a larger image whose top left pixel is `origin`
// there: the grain follows the larger image's pixels.
Result applyAddNoiseAt(const PlatformImage& image, const Settings& settings, double t, QPoint origin);
Result applyUnsharpMask(const PlatformImage& image, const Settings& settings, double t);
Result applyHighPass(const PlatformImage& image, const Settings& settings, double t);

// Relief, edges and vignette.
Result applyEmboss(const PlatformImage& image, const Settings& settings, double t);
Result applyFindEdges(const PlatformImage& image, double t, double renderingScale);
Result applyVignette(const PlatformImage& image, const Settings& settings, double t);

// Rank filters.
Result applyMinimumMaximum(const PlatformImage& image, const Settings& settings, double t, bool isMaximum);
Result applyMedian(const PlatformImage& image, double t, double renderingScale);

Result applyOilPaint(const PlatformImage& image, const Settings& settings, double t);

// Displacements: every distortion samples the unchanged source bilinearly,
// the four channels alike, edges repeating unless a kernel says otherwise.
Result applyOffset(const PlatformImage& image, const Settings& n, double t);
Result applyWave(const PlatformImage& image, const Settings& settings, double t);
Result applyRipple(const PlatformImage& image, const Settings& settings, double t);
Result applyPinch(const PlatformImage& image, const Settings& settings, double t);
Result applySpherize(const PlatformImage& image, const Settings& settings, double t);
Result applyLensCorrection(const PlatformImage& image, const Settings& settings, double t);
Result applyLiquifyPush(const PlatformImage& image, const Settings& n, double t);
Result applyLiquifyTwirl(const PlatformImage& image, const Settings& settings, double t);
Result applyLiquifyPuckerBloat(const PlatformImage& image, const Settings& settings, double t);

// Our own forms of two filters other systems leave to the platform.
// Square cells of `cellSize` pixels aligned on `center` (in pixels), each
// the mean premultiplied colour of its pixels inside the image.
Result applyPixelate(const PlatformImage& image, double cellSize, QPointF center);
// A box blur along a line of `radius` pixels each side at `angle` radians
// (counter-clockwise, y up), edge pixels repeating outwards.
Result applyMotionBlur(const PlatformImage& image, double radius, double angle);
// The pixels the two give inside `area` of `source` (a working bitmap,
// the area inside it) alone, as an area-sized bitmap: the same bytes, at a
// cost that follows the area (and the cells it meets). Nothing when no
// bitmap can be made.
std::optional<QImage> pixelatedInside(const QImage& source, double cellSize, QPointF center, const QRect& area);
std::optional<QImage> motionBlurredInside(const QImage& source, double radius, double angle, const QRect& area);

// How far, in pixels along a row or a column, a kernel's output at a pixel
// reads around it on an image of `pixels`, for the kernels whose output
// depends on nothing else but the pixel's own position: a part of the image
// grown by that much (cut at the image's edges) gives the image's output
// over the part. Nothing where the output also hangs on where the part
// starts (samples between pixels).
//
// NOTE: a side of the grown part no longer than the reach was cut at both
// ends, so it is the image's whole side. The caps a kernel puts on a radius
// at its image's extent bind only past the reach, so on a part they bind
// only where the part is the whole image.
int unsharpMaskReach(const Settings& settings, double t, QSize pixels);
int highPassReach(const Settings& settings, double t, QSize pixels);
std::optional<int> embossReach(const Settings& settings, QSize pixels);
int findEdgesReach(double renderingScale, QSize pixels);
int minimumMaximumReach(const Settings& settings, double t, QSize pixels);
int medianReach(double t, double renderingScale, QSize pixels);
std::optional<int> oilPaintReach(const Settings& settings, double t, QSize pixels);

} // namespace nilt::ImageEditorFilterKernels
