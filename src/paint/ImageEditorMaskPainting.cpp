#include "paint/ImageEditorMaskPainting.h"

#include "document/ImageEditorAlphaChannelMasks.h"
#include "document/ImageEditorRetainedDocument.h"
#include "editor/ImageEditorEdit.h"
#include "editor/ImageEditorMemoryShortage.h"
#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/layers/ImageEditorPixelEditTargets.h"
#include "editor/work/ImageEditorWorkerPools.h"
#include "paint/ImageEditorPaintStrokeSettings.h"
#include "paint/engine/ImageEditorBrushCoverageGrid.h"
#include "paint/engine/ImageEditorBrushStrokeKernel.h"
#include "paint/ImageEditorQuickMaskPainting.h"
#include "paint/ImageEditorRetouchCommit.h"
#include "pixels/ImageEditorPixelEquality.h"
#include "pixels/ImageEditorSelectionMaskImages.h"
#include "platform/ImageLimits.h"
#include "platform/L10n.h"
#include "platform/OutOfMemory.h"
#include "render/selection/ImageEditorQuickMaskFillCompositor.h"

#include <QString>
#include <QThreadPool>

#include <algorithm>
#include <bitset>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace nilt {

bool prepareLayerMaskPaint(ImageEditorViewModel& viewModel, const ImageEditorLayer& layer)
{
    if (viewModel.document.get().isLayerLockedInHierarchy(layer)) {
        setStatus(viewModel, "imageEditor.status.layerMaskPaintLocked");
        return false;
    }
    if (!layer.mask) {
        setStatus(viewModel, "imageEditor.status.noLayerMask");
        viewModel.readouts.isEditingLayerMask = false;
        return false;
    }
    return true;
}

namespace {

// Whether a stroke on `layer`'s mask may write it in place, as far as its
// look goes (its pixels must be grayscale too): a mask whose bitmap has the
// pixels its point size rounds to, without a selection to clip to. A turn
// leaves a mask a fraction of a point larger than its pixels; what is laid
// ahead while the stroke is drawn wants exactly one pixel a point.
bool maskMayTakeStrokeInPlace(const ImageEditorDocument& document, const ImageEditorLayer& layer)
{
    if (!layer.mask || document.selection || layer.isGroup())
        return false;
    const QImage& bitmap = layer.mask->bitmap;
    return bitmap.format() == workingFormat && pixelSizeForPoints(layer.mask->size) == bitmap.size();
}

bool maskIsOnePixelAPoint(const ImageEditorLayer& layer)
{
    return layer.mask && layer.mask->size == QSizeF(layer.mask->bitmap.size());
}

// A mask bitmap looked over on a worker while a stroke on it is drawn,
// taken up by the worker or, when it has not begun by the release, by the
// release itself. Whoever takes it holds the bitmap while reading and lets
// it go before the answer is given, as the release then writes it in place.
struct MaskLookOver {
    std::mutex lock;
    std::condition_variable changed;
    QImage bitmap;
    qint64 key = 0;
    bool taken = false;
    bool answered = false;
    bool grayscale = false;
};

// The look begun for the stroke being drawn; the window's thread's alone.
std::shared_ptr<MaskLookOver> pendingMaskLookOver;

void lookOverOnWorker(MaskLookOver& look)
{
    QImage bitmap;
    {
        const std::scoped_lock held(look.lock);
        if (look.taken)
            return;
        look.taken = true;
        bitmap = std::move(look.bitmap);
    }
    look.changed.notify_all();
    const bool grayscale = isGrayscaleBitmap(bitmap);
    bitmap = QImage();
    {
        const std::scoped_lock held(look.lock);
        look.grayscale = grayscale;
        look.answered = true;
    }
    look.changed.notify_all();
}

// A look not begun, or for another bitmap: the worker has nothing left to
// do, and the bitmap goes.
void dropLookOver(MaskLookOver& look)
{
    QImage bitmap;
    const std::scoped_lock held(look.lock);
    look.taken = true;
    bitmap = std::move(look.bitmap);
}

// How long the release gives a look queued for a worker to be taken up
// before it reads the bitmap itself.
constexpr auto lookOverTakingUp = std::chrono::milliseconds(50);

// Whether the mask bitmap is grayscale, from the look begun ahead for it
// when there is one.
bool isGrayscaleMask(const QImage& bitmap)
{
    if (const std::shared_ptr<MaskLookOver> look = std::exchange(pendingMaskLookOver, nullptr)) {
        std::unique_lock held(look->lock);
        if (look->key == bitmap.cacheKey()) {
            look->changed.wait_for(held, lookOverTakingUp, [&] { return look->taken; });
            if (look->taken) {
                look->changed.wait(held, [&] { return look->answered; });
                return look->grayscale;
            }
        }
        held.unlock();
        dropLookOver(*look);
    }
    return isGrayscaleBitmap(bitmap);
}

// The tone laid on a backdrop at a coverage, as the blend gives it, worked
// out once a stroke for each backdrop met: the blend is the same for every
// pixel but in dissolve, which scatters by the pixel's place.
class MaskToneBlends {
public:
    MaskToneBlends(std::uint8_t tone, ImageEditorBlendMode mode) : tone_(tone), mode_(mode) {}

    std::uint8_t at(std::uint8_t backdrop, std::uint8_t coverage, int x, int y)
    {
        if (mode_ == ImageEditorBlendMode::dissolve)
            return ImageEditorQuickMaskFillCompositor::compositePixel(backdrop, tone_, mode_, x, y, coverage / 255.0);
        std::uint8_t* row = values_.data() + std::size_t(backdrop) * 256;
        if (!made_[backdrop]) {
            made_[backdrop] = true;
            for (int c = 0; c < 256; ++c)
                row[c] = ImageEditorQuickMaskFillCompositor::compositePixel(backdrop, tone_, mode_, 0, 0, c / 255.0);
        }
        return row[coverage];
    }

private:
    std::uint8_t tone_;
    ImageEditorBlendMode mode_;
    std::vector<std::uint8_t> values_ = std::vector<std::uint8_t>(256 * 256);
    std::bitset<256> made_;
};

// A stroke's coverage as its bytes over the rectangle it reaches.
struct MaskCoverageBytes {
    const ImageEditorMaskStrokeCoverage& coverage;
    bool reaches(int, int) const { return true; }
    std::uint8_t at(int x, int y) const
    {
        const QRect& rect = coverage.rect;
        return coverage.bytes[std::size_t(y - rect.top()) * std::size_t(rect.width()) + std::size_t(x - rect.left())];
    }
};

// A stroke's coverage as laid in its tiles, quantised as the grid's bytes
// are: the tiles no dab reached are not visited.
struct MaskCoverageTiles {
    using Grid = ImageEditorBrushCoverageGrid;
    const Grid& grid;
    bool reaches(int tileX, int tileY) const { return grid.existingTile(tileX, tileY) != nullptr; }
    std::uint8_t at(int x, int y) const
    {
        const double* tile = grid.existingTile(x >> Grid::tileShift, y >> Grid::tileShift);
        return std::uint8_t(std::round(tile[(y & Grid::tileMask) * Grid::tileSize + (x & Grid::tileMask)] * 255));
    }
};

constexpr int maskPatchTile = ImageEditorBrushCoverageGrid::tileSize;

// The stroke's tone laid through its coverage (over `rect`) on a grayscale
// mask bitmap, as the patches it changes: in each row of 32 x 32 tiles on
// the bitmap's grid, one for each run of neighbouring tiles where a pixel
// changes, cut to the rectangle. The bytes are those the whole mask made
// again gives, and none elsewhere differs from the bitmap's.
template <typename Coverage>
std::vector<ImageEditorBitmapPatch> maskStrokePatches(const QImage& bitmap, const QRect& rect, const Coverage& coverage,
                                                      std::uint8_t tone, ImageEditorBlendMode mode)
{
    std::vector<ImageEditorBitmapPatch> patches;
    if (rect.isEmpty())
        return patches;
    MaskToneBlends blends(tone, mode);
    const int firstColumn = rect.left() / maskPatchTile;
    const int lastColumn = rect.right() / maskPatchTile;
    std::vector<char> changed;
    for (int tileY = rect.top() / maskPatchTile; tileY <= rect.bottom() / maskPatchTile; ++tileY) {
        int first = firstColumn;
        while (first <= lastColumn && !coverage.reaches(first, tileY))
            ++first;
        int last = lastColumn;
        while (last >= first && !coverage.reaches(last, tileY))
            --last;
        if (first > last)
            continue;
        // The row's tiles the stroke reaches, worked on in a copy of theirs.
        const QRect band =
            QRect(QPoint(first * maskPatchTile, tileY * maskPatchTile),
                  QPoint(last * maskPatchTile + maskPatchTile - 1, tileY * maskPatchTile + maskPatchTile - 1))
                .intersected(rect);
        QImage pixels = bitmap.copy(band);
        changed.assign(std::size_t(last - first + 1), 0);
        for (int column = first; column <= last; ++column) {
            if (!coverage.reaches(column, tileY))
                continue;
            const int left = std::max(column * maskPatchTile, band.left());
            const int right = std::min(column * maskPatchTile + maskPatchTile - 1, band.right());
            char& tileChanged = changed[std::size_t(column - first)];
            for (int y = band.top(); y <= band.bottom(); ++y) {
                auto* row = reinterpret_cast<quint32*>(pixels.scanLine(y - band.top())) - band.left();
                for (int x = left; x <= right; ++x) {
                    const std::uint8_t covered = coverage.at(x, y);
                    if (covered == 0)
                        continue;
                    const quint32 grey = blends.at(std::uint8_t(row[x] >> 24), covered, x, y) * 0x01010101u;
                    if (grey != row[x]) {
                        tileChanged = 1;
                        row[x] = grey;
                    }
                }
            }
        }
        for (int column = first; column <= last;) {
            if (!changed[std::size_t(column - first)]) {
                ++column;
                continue;
            }
            int end = column;
            while (end <= last && changed[std::size_t(end - first)])
                ++end;
            const QRect patch =
                QRect(QPoint(column * maskPatchTile, band.top()), QPoint(end * maskPatchTile - 1, band.bottom()))
                    .intersected(band);
            patches.push_back({patch, pixels.copy(patch.translated(-band.topLeft()))});
            column = end;
        }
    }
    return patches;
}

ImageEditorBrushStrokeSettings
maskStrokeSettings(const ImageEditorViewModel& viewModel, const ImageEditorLayer& layer, const QRectF& frame,
                   ImageEditorBrushEdgeStyle edgeStyle,
                   const std::optional<ImageEditorBrushStrokeSettings>& tip = std::nullopt)
{
    ImageEditorBrushStrokeSettings settings = tip.value_or(paintStrokeSettings(viewModel.brush, edgeStyle));
    settings.diameter *= brushScaleFactor(layer.mask->size, frame);
    return settings;
}

// The settings maskStrokeCoverage lays a stroke in over a mask of one pixel
// a point, for a raster laid ahead to lay it in too: its placement uses
// them as they are, so they must be their own clamped values.
ImageEditorBrushStrokeSettings laidAheadMaskSettings(ImageEditorBrushStrokeSettings settings)
{
    settings.diameter = std::max(settings.diameter, 1.0);
    return settings;
}

bool placesAsLaidAhead(const ImageEditorBrushStrokeSettings& settings)
{
    const ImageEditorBrushStrokeSettings clamped = settings.clamped();
    return clamped.diameter == settings.diameter && clamped.spacing == settings.spacing
           && clamped.smoothing == settings.smoothing;
}

// NOTE: painting a layer mask made the whole mask's bytes, the stroke's
// coverage over them, the mask's grey bitmap again and a comparison of it
// with the old one: four passes over a 64 MiB bitmap on a 4096 x 4096
// layer for a stroke of a few thousand pixels, about a quarter of a second
// on the window's thread. A mask whose pixels are plain grey, at one pixel
// a point and without a selection to clip to, is written in place in the
// tiles the stroke changes, with the very bytes the whole path gives; the
// composite is made again there alone. Whether its pixels are plain grey is
// known from its maker or its last such write, or was looked over on a
// worker while the stroke was drawn. True when painted or found unchanged
// (the status said), false when the stroke fails, nothing when the mask
// does not qualify.
std::optional<bool> paintMaskInPlace(ImageEditorViewModel& viewModel, std::size_t at,
                                     const std::vector<ImageEditorBrushStrokeSample>& samples,
                                     const std::vector<ImageEditorBrushStrokeSample>& extraSamples,
                                     const ImageEditorBrushStrokeSettings& settings, std::uint8_t tone,
                                     ImageEditorBlendMode mode, const char* historyKey,
                                     const ImageEditorMaskStrokeLaidAhead& laidAhead)
{
    const ImageEditorDocument& document = viewModel.document.get();
    const ImageEditorLayer& layer = document.layers[at];
    if (!maskMayTakeStrokeInPlace(document, layer) || !isGrayscaleMask(layer.mask->bitmap))
        return std::nullopt;
    const PlatformImage& maskImage = *layer.mask;
    const QImage& bitmap = maskImage.bitmap;
    const std::vector<ImageEditorBrushStrokeSample> maskSamples =
        layerSpaceStrokeSamples(maskImage.size, layer.frame, samples);
    const std::vector<ImageEditorBrushStrokeSample> maskExtras =
        layerSpaceStrokeSamples(maskImage.size, layer.frame, extraSamples);
    // What was laid while the stroke was drawn, when it was laid as the
    // coverage below lays it.
    ImageEditorBrushStrokeKernel::StrokeRaster* raster =
        laidAhead && !maskSamples.empty() && maskIsOnePixelAPoint(layer)
            ? laidAhead(layer, laidAheadMaskSettings(settings))
            : nullptr;
    const ImageEditorBrushCoverageGrid* laid = raster ? raster->finish(maskSamples, maskExtras) : nullptr;
    std::vector<ImageEditorBitmapPatch> patches;
    if (laid) {
        patches = maskStrokePatches(bitmap, laid->dirtyRect(), MaskCoverageTiles{*laid}, tone, mode);
    } else {
        const std::optional<ImageEditorMaskStrokeCoverage> coverage =
            maskStrokeCoverage(bitmap.width(), bitmap.height(), maskSamples, maskExtras, settings, maskImage.size);
        if (!coverage)
            return false;
        patches = maskStrokePatches(bitmap, coverage->rect, MaskCoverageBytes{*coverage}, tone, mode);
    }
    const QUuid layerID = layer.id;
    if (patches.empty()) {
        setStatus(viewModel, "imageEditor.status.selectionUnchanged");
        return true;
    }
    ImageEditorEdit edit(viewModel);
    QImage written = writeLayerPatchesInPlace(viewModel, at, patches, ImageEditorLayerBitmap::mask);
    // Written plain grey, as it was.
    noteGrayscaleBitmap(written);
    std::vector<QRect> rects;
    rects.reserve(patches.size());
    for (const ImageEditorBitmapPatch& patch : patches)
        rects.push_back(patch.rect);
    // The composite is then made again where the stroke changed the mask
    // alone, when the layers allow.
    viewModel.nextDocumentMutationChangesLayerPixels =
        ImageEditorViewModel::LayerPixelsChange{{layerID, written.cacheKey(), std::move(rects)}};
    edit.document().layers.edit(at).mask->bitmap = std::move(written);
    edit.commit(L10n::string(QString::fromLatin1(historyKey)));
    return true;
}

} // namespace

namespace {

// What stops a mask stroke that got past its checks is an image that could
// not be made; said through setStatus, it is noted as a shortage and the
// stroke is tried again as the history makes room.
constexpr const char* maskPaintRefused = "imageEditor.status.maskPaintOutOfMemory";

void paintLayerMaskOnce(ImageEditorViewModel& viewModel, const std::vector<ImageEditorBrushStrokeSample>& samples,
                        bool paintsWithBackground, ImageEditorBrushEdgeStyle edgeStyle, ImageEditorBlendMode mode,
                        const std::vector<ImageEditorBrushStrokeSample>& extraSamples,
                        const ImageEditorMaskStrokeLaidAhead& laidAhead,
                        const std::optional<ImageEditorBrushStrokeSettings>& tip)
{
    const ImageEditorDocument& document = viewModel.document.get();
    const std::optional<qsizetype> index = document.selectedLayerIndex();
    if (!index)
        return;
    if (!prepareLayerMaskPaint(viewModel, document.layers[std::size_t(*index)]))
        return;
    const auto settingsFor = [&](const ImageEditorLayer& layer, const QRectF& frame) {
        return maskStrokeSettings(viewModel, layer, frame, edgeStyle, tip);
    };
    const std::uint8_t tone = paintsWithBackground ? 255 : 0;
    const char* historyKey =
        paintsWithBackground ? "imageEditor.history.layerMaskReveal" : "imageEditor.history.layerMaskHide";
    // Before the layer is copied below: a copy would share the mask's bitmap.
    if (const ImageEditorLayer& current = document.layers[std::size_t(*index)]; !current.isGroup()) {
        if (const std::optional<bool> painted =
                paintMaskInPlace(viewModel, std::size_t(*index), samples, extraSamples,
                                 settingsFor(current, current.frame), tone, mode, historyKey, laidAhead)) {
            if (!*painted)
                setStatus(viewModel, maskPaintRefused);
            return;
        }
    }
    const ImageEditorLayer layer = document.layers[std::size_t(*index)];
    const PlatformImage& maskImage = *layer.mask;
    const QRectF frame = layer.isGroup() ? QRectF(QPointF(0, 0), document.canvasSize) : layer.frame;
    const std::optional<QSize> pixels = pixelSizeForPoints(maskImage.size);
    const std::optional<ImageEditorSelectionMask> bytes =
        pixels ? maskFromImageAlpha(pixels->width(), pixels->height(), maskImage) : std::nullopt;
    if (!bytes) {
        setStatus(viewModel, maskPaintRefused);
        return;
    }
    const ImageEditorBrushStrokeSettings settings = settingsFor(layer, frame);
    const std::optional<ImageEditorSelectionMask> painted = maskApplyingBrushStroke(
        *bytes, layerSpaceStrokeSamples(maskImage.size, frame, samples),
        layerSpaceStrokeSamples(maskImage.size, frame, extraSamples), settings, maskImage.size, tone, mode);
    if (!painted) {
        setStatus(viewModel, maskPaintRefused);
        return;
    }
    std::optional<PlatformImage> grey = grayscaleImage(painted->width, painted->height, painted->alpha.span());
    if (!grey) {
        setStatus(viewModel, maskPaintRefused);
        return;
    }
    grey->size = maskImage.size;
    const PlatformImage result = clipEditToSelection(viewModel, maskImage, *grey, frame);
    if (!differsNotingWhere(result, maskImage)) {
        setStatus(viewModel, "imageEditor.status.selectionUnchanged");
        return;
    }
    ImageEditorEdit edit(viewModel);
    edit.document().layers.edit(std::size_t(*index)).mask = result;
    edit.commit(L10n::string(QString::fromLatin1(historyKey)));
}

} // namespace

void applyLayerMaskPaintStroke(ImageEditorViewModel& viewModel,
                               const std::vector<ImageEditorBrushStrokeSample>& samples, bool paintsWithBackground,
                               ImageEditorBrushEdgeStyle edgeStyle, ImageEditorBlendMode mode,
                               const std::vector<ImageEditorBrushStrokeSample>& extraSamples,
                               const ImageEditorMaskStrokeLaidAhead& laidAhead,
                               const std::optional<ImageEditorBrushStrokeSettings>& tip)
{
    ImageEditorMemoryShortage::triedAsRoomIsMade(viewModel, [&] {
        paintLayerMaskOnce(viewModel, samples, paintsWithBackground, edgeStyle, mode, extraSamples, laidAhead, tip);
    });
}

std::optional<ImageEditorBrushStrokeSettings> layerMaskStrokeLaidAhead(const ImageEditorViewModel& viewModel,
                                                                       ImageEditorBrushEdgeStyle edgeStyle)
{
    if (viewModel.selectionSettings.isQuickMaskMode.get() || viewModel.readouts.editingSmartFilterMaskID.get()
        || !viewModel.readouts.isEditingLayerMask.get())
        return std::nullopt;
    const ImageEditorDocument& document = viewModel.document.get();
    const std::optional<qsizetype> index = document.selectedLayerIndex();
    if (!index)
        return std::nullopt;
    const ImageEditorLayer& layer = document.layers[std::size_t(*index)];
    if (!maskMayTakeStrokeInPlace(document, layer) || !maskIsOnePixelAPoint(layer)
        || document.isLayerLockedInHierarchy(layer))
        return std::nullopt;
    // As large a mask as maskStrokeCoverage takes.
    const QImage& bitmap = layer.mask->bitmap;
    if (bitmap.width() > 30'000 || bitmap.height() > 30'000 || !ImageLimits::allows(bitmap.width(), bitmap.height()))
        return std::nullopt;
    const ImageEditorBrushStrokeSettings settings =
        laidAheadMaskSettings(maskStrokeSettings(viewModel, layer, layer.frame, edgeStyle));
    if (!placesAsLaidAhead(settings))
        return std::nullopt;
    return settings;
}

void lookOverLayerMaskAhead(const ImageEditorViewModel& viewModel)
{
    if (viewModel.selectionSettings.isQuickMaskMode.get() || viewModel.readouts.editingSmartFilterMaskID.get()
        || !viewModel.readouts.isEditingLayerMask.get())
        return;
    const ImageEditorDocument& document = viewModel.document.get();
    const std::optional<qsizetype> index = document.selectedLayerIndex();
    if (!index || !maskMayTakeStrokeInPlace(document, document.layers[std::size_t(*index)]))
        return;
    const QImage& bitmap = document.layers[std::size_t(*index)].mask->bitmap;
    if (isKnownGrayscaleBitmap(bitmap) || (pendingMaskLookOver && pendingMaskLookOver->key == bitmap.cacheKey()))
        return;
    if (pendingMaskLookOver)
        dropLookOver(*pendingMaskLookOver);
    auto look = std::make_shared<MaskLookOver>();
    look->bitmap = bitmap;
    look->key = bitmap.cacheKey();
    pendingMaskLookOver = look;
    (void)OutOfMemory::run(ImageEditorWorkerPools::strokeLookAheads(), [look] { lookOverOnWorker(*look); });
}

namespace {

void paintSmartFilterMaskOnce(ImageEditorViewModel& viewModel, const std::vector<ImageEditorBrushStrokeSample>& samples,
                              bool paintsWithBackground, ImageEditorBrushEdgeStyle edgeStyle, ImageEditorBlendMode mode,
                              const std::vector<ImageEditorBrushStrokeSample>& extraSamples,
                              const std::optional<ImageEditorBrushStrokeSettings>& tip)
{
    // The mask edited went away or is not one the stroke can paint: the
    // panels offer no such mask to edit, so this is no user's doing.
    const auto giveUp = [&] {
        viewModel.readouts.editingSmartFilterMaskID = std::nullopt;
        setStatus(viewModel, "imageEditor.status.operationFailed");
    };
    const std::optional<QUuid> id = viewModel.readouts.editingSmartFilterMaskID.get();
    const std::optional<ImageEditorSmartFilterLocation> location =
        id ? activeLayerSmartFilterLocation(viewModel, *id) : std::nullopt;
    if (!location) {
        giveUp();
        return;
    }
    const ImageEditorDocument& document = viewModel.document.get();
    const ImageEditorLayer layer = document.layers[std::size_t(location->layerIndex)];
    if (layer.isGroup() || layer.isAdjustmentLayer() || layer.isFilterLayer()) {
        giveUp();
        return;
    }
    if (document.arePixelsLockedInHierarchy(layer)) {
        reportPaintTargetRefusal(viewModel, "imageEditor.status.layerPixelsLocked");
        return;
    }
    const ImageEditorSmartFilter& filter = layer.smartFilters[std::size_t(location->smartFilterIndex)];
    const QSizeF imageSize = layer.image.size;
    if (filter.appliesToBackdrop || !filter.mask || filter.mask->width < 1 || filter.mask->height < 1
        || double(filter.mask->width) != std::round(imageSize.width())
        || double(filter.mask->height) != std::round(imageSize.height()) || !filter.mask->isWellFormed()) {
        giveUp();
        return;
    }
    ImageEditorBrushStrokeSettings settings = tip.value_or(paintStrokeSettings(viewModel.brush, edgeStyle));
    settings.diameter *= brushScaleFactor(layer);
    const std::optional<ImageEditorSelectionMask> painted = maskApplyingBrushStroke(
        *filter.mask, layerSpaceStrokeSamples(layer, samples), layerSpaceStrokeSamples(layer, extraSamples), settings,
        imageSize, paintsWithBackground ? 255 : 0, mode);
    if (!painted) {
        setStatus(viewModel, maskPaintRefused);
        return;
    }
    const QString unchanged = QStringLiteral("imageEditor.status.smartFilterMaskUnchanged");
    if (*painted == *filter.mask) {
        setStatusText(viewModel, L10n::string(unchanged));
        return;
    }
    const std::optional<ImageEditorSelectionMask> clipped =
        viewModel.clipMaskEditToSelection(*painted, *filter.mask, layer);
    if (!clipped) {
        setStatus(viewModel, maskPaintRefused);
        return;
    }
    // Where the stroke wrote, found in the pass that looks for a change, so
    // the history compares only there.
    const std::optional<QRect> changed =
        clipped->width == filter.mask->width && clipped->height == filter.mask->height
            ? differingByteBounds(clipped->alpha.span(), filter.mask->alpha.span(), clipped->width, clipped->height)
            : std::nullopt;
    if (changed ? changed->isEmpty() : *clipped == *filter.mask) {
        setStatusText(viewModel, L10n::string(unchanged));
        return;
    }
    ImageEditorEdit edit(viewModel);
    if (changed)
        noteMaskChangedOnlyIn(*clipped, *filter.mask, *changed);
    ImageEditorDocument& current = edit.document();
    current.layers.edit(std::size_t(location->layerIndex)).smartFilters[std::size_t(location->smartFilterIndex)].mask =
        *clipped;
    edit.commit(L10n::string(QStringLiteral("imageEditor.history.smartFilterMaskPaint")));
}

} // namespace

void applySmartFilterMaskPaintStroke(ImageEditorViewModel& viewModel,
                                     const std::vector<ImageEditorBrushStrokeSample>& samples,
                                     bool paintsWithBackground, ImageEditorBrushEdgeStyle edgeStyle,
                                     ImageEditorBlendMode mode,
                                     const std::vector<ImageEditorBrushStrokeSample>& extraSamples,
                                     const std::optional<ImageEditorBrushStrokeSettings>& tip)
{
    ImageEditorMemoryShortage::triedAsRoomIsMade(viewModel, [&] {
        paintSmartFilterMaskOnce(viewModel, samples, paintsWithBackground, edgeStyle, mode, extraSamples, tip);
    });
}

} // namespace nilt
