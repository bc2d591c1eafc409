#include "selection/ImageEditorWholeSelectionCommands.h"

#include "document/ImageEditorDocument.h"
#include "document/layers/BitmapBackedCopy.h"
#include "document/selection/ImageEditorSelectionCombining.h"
#include "document/selection/ImageEditorSelectionCoverage.h"
#include "document/selection/ImageEditorSelectionRasterization.h"
#include "editor/ImageEditorEdit.h"
#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/layers/ImageEditorSelectedLayerIndices.h"
#include "editor/layers/ImageEditorTransformContentFrameCache.h"
#include "editor/selection/ImageEditorSelectionMatching.h"
#include "layers/ImageEditorLayerTargetQueries.h"
#include "paint/ImageEditorRetouchCommit.h"
#include "pixels/ImageEditorPixelEquality.h"
#include "platform/L10n.h"
#include "render/ImageEditorDocumentCompositor.h"
#include "render/ImageEditorLayerRendering.h"
#include "render/selection/ImageEditorLayerPixelAlignment.h"
#include "selection/ImageEditorGroupTransparency.h"
#include "selection/ImageEditorSelectionFillTargets.h"
#include "selection/ImageEditorSelectionOperations.h"
#include "selection/ImageEditorShapeLayerTransparency.h"

#include <QPainter>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <numeric>
#include <set>

namespace nilt {
namespace {

bool coversCanvas(const std::optional<ImageEditorSelection>& selection, QSizeF canvasSize)
{
    return selection && boundsInCanvas(*selection, canvasSize).has_value();
}

// The shared tail of Select All, Reselect and Restore.
void replaceSelection(ImageEditorViewModel& viewModel, const ImageEditorSelection& candidate, const char* historyKey,
                      const char* statusKey)
{
    const ImageEditorDocument& document = viewModel.document.get();
    if (selectionsMatch(candidate, document.selection, document.canvasSize)) {
        setStatus(viewModel, "imageEditor.status.selectionUnchanged");
        return;
    }
    ImageEditorEdit edit(viewModel);
    edit.document().selection = candidate;
    edit.commit(L10n::string(QString::fromLatin1(historyKey)));
    setStatus(viewModel, statusKey);
}

} // namespace

void selectAll(ImageEditorViewModel& viewModel)
{
    replaceSelection(viewModel, fullCanvasSelection(viewModel.document.get().canvasSize),
                     "imageEditor.history.selectionAll", "imageEditor.status.selectionAll");
}

void saveSelection(ImageEditorViewModel& viewModel)
{
    const ImageEditorDocument& document = viewModel.document.get();
    if (!coversCanvas(document.selection, document.canvasSize)) {
        setStatus(viewModel, "imageEditor.status.noSelection");
        return;
    }
    if (selectionsMatch(document.selection, document.savedSelection, document.canvasSize)) {
        setStatus(viewModel, "imageEditor.status.selectionUnchanged");
        return;
    }
    ImageEditorEdit edit(viewModel);
    ImageEditorDocument& changed = edit.document();
    changed.savedSelection = changed.selection;
    edit.commit(L10n::string(QStringLiteral("imageEditor.history.selectionSaved")),
                L10n::string(QStringLiteral("imageEditor.status.selectionSaved")));
}

void reselect(ImageEditorViewModel& viewModel)
{
    const std::optional<ImageEditorSelection> remembered = viewModel.colors.reselectableSelection.get();
    if (!coversCanvas(remembered, viewModel.document.get().canvasSize)) {
        setStatus(viewModel, "imageEditor.status.noReselectSelection");
        return;
    }
    replaceSelection(viewModel, *remembered, "imageEditor.history.selectionReselected",
                     "imageEditor.status.selectionReselected");
}

void restoreSavedSelection(ImageEditorViewModel& viewModel)
{
    const std::optional<ImageEditorSelection> saved = viewModel.document.get().savedSelection;
    if (!coversCanvas(saved, viewModel.document.get().canvasSize)) {
        setStatus(viewModel, "imageEditor.status.noSavedSelection");
        return;
    }
    replaceSelection(viewModel, *saved, "imageEditor.history.selectionRestored",
                     "imageEditor.status.selectionRestored");
}

bool hasSelection(const ImageEditorViewModel& viewModel)
{
    const ImageEditorDocument& document = viewModel.document.get();
    return coversCanvas(document.selection, document.canvasSize);
}

bool hasSavedSelection(const ImageEditorViewModel& viewModel)
{
    const ImageEditorDocument& document = viewModel.document.get();
    return coversCanvas(document.savedSelection, document.canvasSize);
}

bool canReselect(const ImageEditorViewModel& viewModel)
{
    const ImageEditorDocument& document = viewModel.document.get();
    return !document.selection && coversCanvas(viewModel.colors.reselectableSelection.get(), document.canvasSize);
}

int transparencySelectionThreshold(std::optional<int> threshold)
{
    return threshold ? std::clamp(*threshold, 0, 255) : 8;
}

std::optional<ImageEditorSelection> fromImageTransparency(int threshold, const PlatformImage& image)
{
    if (!image.hasBitmap())
        return std::nullopt;
    const QImage bitmap = toWorkingFormat(image.bitmap);
    const qint64 width = std::max(bitmap.width(), 1);
    const qint64 height = std::max(bitmap.height(), 1);
    std::vector<std::uint8_t> bytes(std::size_t(width * height), 0);
    qint64 minX = width, minY = height, maxX = -1, maxY = -1;
    const int rows = bitmap.height();
    const int columns = bitmap.width();
    for (int y = 0; y < rows; ++y) {
        const uchar* row = bitmap.constScanLine(y);
        std::uint8_t* out = bytes.data() + y * width;
        for (int x = 0; x < columns; ++x) {
            if (row[4 * x + 3] > threshold) {
                out[x] = 255;
                minX = std::min<qint64>(minX, x);
                maxX = std::max<qint64>(maxX, x);
                minY = std::min<qint64>(minY, y);
                maxY = y;
            }
        }
    }
    if (maxX < 0)
        return std::nullopt;
    const double sx = image.size.width() / double(width);
    const double sy = image.size.height() / double(height);
    const QRectF bounds(double(minX) * sx, double(minY) * sy, double(maxX - minX + 1) * sx,
                        double(maxY - minY + 1) * sy);
    return ImageEditorSelection::fromRasterMask(ImageEditorSelectionMask{width, height, SharedBytes(std::move(bytes))},
                                                bounds);
}

namespace {

std::atomic<std::uint64_t> transparencySourcesDrawnCount = 0;

// The layer at `index` as the transparency selection sees it: drawn at
// canvas size, with what clips it.
std::optional<PlatformImage> layerTransparencySource(const ImageEditorViewModel& viewModel, qsizetype index)
{
    const ImageEditorDocument& document = viewModel.document.get();
    if (index < 0 || index >= qsizetype(document.layers.size()))
        return std::nullopt;
    const ImageEditorLayer& layer = document.layers[std::size_t(index)];
    transparencySourcesDrawnCount.fetch_add(1, std::memory_order_relaxed);
    std::optional<PlatformImage> source;
    if (layer.isGroup()) {
        source = renderedImageLimitedTo(document, {layer.id});
    } else {
        const QSizeF canvas = document.canvasSize;
        source = ImageEditorViewModel::renderImage(canvas, [&](QPainter& painter, const QRectF&) {
            if (layer.isClippingMask) {
                if (const std::optional<PlatformImage> clipped = clippedLayerImage(document, index)) {
                    if (clipped->hasBitmap())
                        painter.drawImage(QRectF(QPointF(0, 0), canvas), clipped->bitmap,
                                          QRectF(QPointF(0, 0), QSizeF(clipped->bitmap.size())));
                    return;
                }
            }
            const PlatformImage rendered = renderedImage(layer, document.globalLightAngle);
            if (rendered.hasBitmap())
                painter.drawImage(renderedBounds(layer, document.globalLightAngle), rendered.bitmap);
        });
    }
    return source;
}

std::atomic<std::uint64_t> transparencyPixelsReadCount = 0;

// Whether a working-format bitmap has, within `part`, one pixel whose alpha
// passes `threshold`. Two pixels a word: each alpha brought to the foot of
// its half and raised by 255 - threshold carries into bit 8 of that half
// exactly when it passes, and never reaches the other half; a row is read
// without a branch, which the empty layer's whole scan is made of.
bool hasAlphaAbove(int threshold, const QImage& bitmap, const QRect& part)
{
    if (part.isEmpty())
        return false;
    constexpr std::uint64_t alphas = 0x000000FF000000FFULL;
    constexpr std::uint64_t carries = 0x0000010000000100ULL;
    const std::uint64_t raise = std::uint64_t(255 - threshold) * 0x0000000100000001ULL;
    const int pairs = part.width() / 2;
    for (int y = part.top(); y <= part.bottom(); ++y) {
        transparencyPixelsReadCount.fetch_add(std::uint64_t(part.width()), std::memory_order_relaxed);
        const uchar* row = bitmap.constScanLine(y) + 4 * std::ptrdiff_t(part.left());
        if constexpr (std::endian::native != std::endian::little) {
            for (int x = 0; x < part.width(); ++x)
                if (row[4 * x + 3] > threshold)
                    return true;
            continue;
        }
        std::uint64_t seen = 0;
        for (int i = 0; i < pairs; ++i) {
            std::uint64_t word = 0;
            std::memcpy(&word, row + 8 * std::ptrdiff_t(i), sizeof word);
            seen |= ((word >> 24) & alphas) + raise;
        }
        if (part.width() % 2 != 0)
            seen |= std::uint64_t(row[8 * std::ptrdiff_t(pairs) + 3]) + (raise & 0xFF);
        if ((seen & carries) != 0)
            return true;
    }
    return false;
}

// Whether `image` has one pixel whose alpha passes `threshold`: what
// fromImageTransparency finds something in, without tracing it.
bool hasPixelAbove(int threshold, const PlatformImage& image)
{
    if (!image.hasBitmap())
        return false;
    const QImage bitmap = toWorkingFormat(image.bitmap);
    return hasAlphaAbove(threshold, bitmap, bitmap.rect());
}

// Whether the layer's drawing leaves its pixels as they are: fill opacity
// thins them and blend-if hides some, as the drawn selection shows.
bool drawsItsPixelsAsTheyAre(const ImageEditorLayer& layer)
{
    const double fill = layer.fillOpacity;
    return (std::isnan(fill) || fill >= 1) && layer.blendIfSourceBlack == 0 && layer.blendIfSourceWhite == 1;
}

// Whether the layer's pixels are read where they lie on the canvas: its
// bitmap alone then answers.
bool readsPlainLayerInPlace(const ImageEditorDocument& document, const ImageEditorLayer& layer)
{
    return isPlainPixelLayer(layer) && drawsItsPixelsAsTheyAre(layer) && layer.image.bitmap.format() == workingFormat
           && QSizeF(document.canvasSize.toSize()) == document.canvasSize;
}

// Whether a pixel layer whose one difference from a plain layer is its
// raster mask is read where it lies: its content and its mask, pixel for
// pixel, give what drawing one through the other would (the mask is of the
// content's own pixels, neither feathered, thinned nor finer).
bool readsMaskedLayerInPlace(const ImageEditorDocument& document, const ImageEditorLayer& layer)
{
    const QRectF frame = layer.frame;
    const QImage& bitmap = layer.image.bitmap;
    if (!layer.kind.get<ImageEditorLayerKind::Pixel>() || !layer.mask || layer.isClippingMask
        || layer.postFilterCutoutMask || layer.vectorMask || !layer.smartFilters.empty()
        || hasEnabledEffect(layer.style) || layer.stackLayout || layer.niltFigma->niltFigmaImageFill
        || bitmap.format() != workingFormat || std::floor(frame.x()) != frame.x() || std::floor(frame.y()) != frame.y()
        || frame.size() != QSizeF(bitmap.size()) || layer.image.size != frame.size()
        || QSizeF(document.canvasSize.toSize()) != document.canvasSize)
        return false;
    if (!drawsItsPixelsAsTheyAre(layer))
        return false;
    if (!layer.isMaskEnabled)
        return true;
    const PlatformImage& mask = *layer.mask;
    const double density = layer.maskDensity;
    return mask.bitmap.format() == workingFormat && mask.bitmap.size() == bitmap.size() && mask.size == layer.image.size
           && layer.maskFeather == 0 && (std::isnan(density) || density >= 1);
}

// Whether, within `part`, one pixel's alpha drawn through the mask's (the
// painter's rounded product of the two) passes `threshold`.
bool hasMaskedAlphaAbove(int threshold, const QImage& bitmap, const QImage& mask, const QRect& part)
{
    for (int y = part.top(); y <= part.bottom(); ++y) {
        transparencyPixelsReadCount.fetch_add(std::uint64_t(part.width()), std::memory_order_relaxed);
        const uchar* row = bitmap.constScanLine(y) + 4 * std::ptrdiff_t(part.left());
        const uchar* shown = mask.constScanLine(y) + 4 * std::ptrdiff_t(part.left());
        bool passes = false;
        for (int x = 0; x < part.width(); ++x) {
            const unsigned product = unsigned(row[4 * x + 3]) * unsigned(shown[4 * x + 3]);
            passes |= int((product + (product >> 8) + 0x80) >> 8) > threshold;
        }
        if (passes)
            return true;
    }
    return false;
}

// Whether a plain or masked layer read where its pixels lie on the canvas
// has a pixel past `threshold`, rather than drawn onto a canvas of its own
// first (64 MiB made and drawn for a 4096 × 4096 canvas after every
// stroke), and only within its visible pixels' box, which the transform
// rows of the same menu measure and keep anyway; nothing for another layer.
std::optional<bool> layerHasPixelAboveInPlace(int threshold, const ImageEditorViewModel& viewModel,
                                              const ImageEditorLayer& layer)
{
    const ImageEditorDocument& document = viewModel.document.get();
    const bool plain = readsPlainLayerInPlace(document, layer);
    if (!plain && !readsMaskedLayerInPlace(document, layer))
        return std::nullopt;
    // The layer's image points are its pixels.
    const std::optional<QRectF> visible = ImageEditorTransformContentFrameCache::of(viewModel).visibleImageRect(layer);
    if (!visible)
        return false;
    const QSize canvas = document.canvasSize.toSize();
    const QPoint origin = layer.frame.topLeft().toPoint();
    const QRect part = QRect(QPoint(0, 0), canvas).translated(-origin).intersected(visible->toAlignedRect());
    if (part.isEmpty())
        return false;
    if (plain || !layer.isMaskEnabled)
        return hasAlphaAbove(threshold, layer.image.bitmap, part);
    return hasMaskedAlphaAbove(threshold, layer.image.bitmap, layer.mask->bitmap, part);
}

} // namespace

std::optional<ImageEditorSelection> layerTransparencySelection(ImageEditorViewModel& viewModel, qsizetype index,
                                                               std::optional<int> threshold)
{
    const std::optional<PlatformImage> source = layerTransparencySource(viewModel, index);
    if (!source)
        return std::nullopt;
    return fromImageTransparency(transparencySelectionThreshold(threshold), *source);
}

namespace {

// Hands the transparency selections of the selected layers, bottom first, to
// `visit` until it answers false.
template <typename Visit>
void visitLayerTransparencySelections(ImageEditorViewModel& viewModel, std::optional<int> threshold, Visit visit)
{
    const std::set<QUuid> targets = selectedOrActiveLayerIDs(viewModel.document.get());
    for (const std::size_t targetIndex : viewModel.document.get().layers.indicesOf(targets)) {
        const qsizetype index = qsizetype(targetIndex);
        const ImageEditorLayer& layer = viewModel.document.get().layers[targetIndex];
        if (layer.isAdjustmentLayer() || layer.isFilterLayer())
            continue;
        if (std::optional<ImageEditorSelection> selection = layerTransparencySelection(viewModel, index, threshold)) {
            if (!visit(std::move(*selection)))
                return;
        }
    }
}

} // namespace

std::vector<ImageEditorSelection> layerTransparencySelections(ImageEditorViewModel& viewModel,
                                                              std::optional<int> threshold)
{
    std::vector<ImageEditorSelection> selections;
    visitLayerTransparencySelections(viewModel, threshold, [&selections](ImageEditorSelection selection) {
        selections.push_back(std::move(selection));
        return true;
    });
    return selections;
}

void selectionFromSelectedLayers(ImageEditorViewModel& viewModel, std::optional<int> threshold)
{
    const std::vector<ImageEditorSelection> selections = layerTransparencySelections(viewModel, threshold);
    const QSizeF canvas = viewModel.document.get().canvasSize;
    std::optional<ImageEditorSelection> united;
    for (const ImageEditorSelection& selection : selections)
        united = combined(united, selection, ImageEditorSelectionMode::add, canvas);
    if (!united) {
        setStatus(viewModel, "imageEditor.status.selectionFromLayerFailed");
        return;
    }
    const std::size_t count = selections.size();
    const bool changed = applySelection(viewModel, *united,
                                        count == 1 ? QStringLiteral("imageEditor.history.selectionFromLayer")
                                                   : QStringLiteral("imageEditor.history.selectionFromSelectedLayers"));
    if (changed && viewModel.document.get().selection && count >= 2)
        setStatusText(viewModel,
                      L10n::format(QStringLiteral("imageEditor.status.selectionFromSelectedLayers"), qint64(count)));
}

bool selectionFromLayer(ImageEditorViewModel& viewModel, const QUuid& layerID,
                        std::optional<ImageEditorSelectionMode> mode, std::optional<int> threshold)
{
    const ImageEditorDocumentLayers& layers = viewModel.document.get().layers;
    const auto found = std::ranges::find(layers, layerID, &ImageEditorLayer::id);
    std::optional<ImageEditorSelection> selection;
    if (found != layers.end())
        selection = layerTransparencySelection(viewModel, found - layers.begin(), threshold);
    if (!selection) {
        setStatus(viewModel, "imageEditor.status.selectionFromLayerFailed");
        return false;
    }
    return applySelection(viewModel, *selection, QStringLiteral("imageEditor.history.selectionFromLayer"), mode);
}

namespace {

void appendBasisDouble(std::vector<std::uint64_t>& basis, double value)
{
    basis.push_back(std::bit_cast<std::uint64_t>(value));
}

// Every record of `indices`, in order, by serial; nothing when one may still
// be written in place, which a serial would not show.
bool appendFrozenSerials(std::vector<std::uint64_t>& basis, const ImageEditorDocumentLayers& layers,
                         const std::vector<std::size_t>& indices)
{
    for (const std::size_t i : indices) {
        const ImageEditorDocumentLayers::Record& record = layers.record(i);
        if (!record->isFrozen.load(std::memory_order_relaxed))
            return false;
        basis.push_back(record->serial);
    }
    return true;
}

// The group at `groupIndex` and every layer it encloses, in order: all its
// composite limited to it draws, unless one of them is clipped (a base may
// lie outside), when nothing.
std::optional<std::vector<std::size_t>> transparencyGroupMembers(const ImageEditorDocument& document,
                                                                 std::size_t groupIndex)
{
    std::vector<std::size_t> members = groupAndEnclosedLayerIndices(document.layers, groupIndex);
    std::ranges::sort(members);
    if (std::ranges::any_of(members, [&](std::size_t i) { return document.layers[i].isClippingMask; }))
        return std::nullopt;
    return members;
}

// What the availability of the layer at `index` is read from, exactly: a
// plain layer's bitmap (its key changes with every write) where it lies;
// another layer's frozen record, or a group's and its members', with the
// canvas and the light its render uses; every layer's when it is clipped.
// Nothing when no such basis is known.
std::optional<std::vector<std::uint64_t>> layerTransparencyBasis(int threshold, const ImageEditorDocument& document,
                                                                 std::size_t index)
{
    const ImageEditorLayer& layer = document.layers[index];
    const bool inPlace = readsPlainLayerInPlace(document, layer);
    // The first word tells a bitmap's basis from records', whatever they hold.
    std::vector<std::uint64_t> basis{inPlace ? 1U : 2U, std::uint64_t(threshold)};
    appendBasisDouble(basis, document.canvasSize.width());
    appendBasisDouble(basis, document.canvasSize.height());
    if (inPlace) {
        basis.push_back(std::uint64_t(layer.image.bitmap.cacheKey()));
        appendBasisDouble(basis, layer.frame.x());
        appendBasisDouble(basis, layer.frame.y());
        return basis;
    }
    appendBasisDouble(basis, document.globalLightAngle);
    std::optional<std::vector<std::size_t>> records;
    if (layer.isClippingMask) {
        records.emplace(document.layers.size());
        std::iota(records->begin(), records->end(), std::size_t(0));
    } else if (layer.isGroup()) {
        records = transparencyGroupMembers(document, index);
    } else {
        records = std::vector<std::size_t>{index};
    }
    if (!records || !appendFrozenSerials(basis, document.layers, *records))
        return std::nullopt;
    return basis;
}

// Answers found before, by what they were read from: a basis names its
// pixels for the process's life, so an answer stands for any document and
// window that shows the same ones. The few last asked are kept.
class LayerTransparencyAnswers {
public:
    std::optional<bool> find(const std::vector<std::uint64_t>& basis)
    {
        const std::scoped_lock lock(mutex_);
        const auto found = std::ranges::find(answers_, basis, &Answer::basis);
        return found == answers_.end() ? std::nullopt : std::optional(found->found);
    }
    void remember(std::vector<std::uint64_t> basis, bool found)
    {
        const std::scoped_lock lock(mutex_);
        if (answers_.size() == capacity)
            answers_.erase(answers_.begin());
        answers_.push_back({std::move(basis), found});
    }

private:
    static constexpr std::size_t capacity = 32;
    struct Answer {
        std::vector<std::uint64_t> basis;
        bool found = false;
    };
    std::mutex mutex_;
    std::vector<Answer> answers_;
};

LayerTransparencyAnswers& layerTransparencyAnswers()
{
    static LayerTransparencyAnswers answers;
    return answers;
}

std::atomic<std::uint64_t> transparencyPixelsDrawnCount = 0;
std::atomic<std::uint64_t> transparencyLayersRenderedCount = 0;

PlatformImage renderedForTransparency(const ImageEditorDocument& document, const ImageEditorLayer& layer)
{
    transparencyLayersRenderedCount.fetch_add(1, std::memory_order_relaxed);
    return renderedImage(layer, document.globalLightAngle);
}

// Whether the first rows of the canvas the layer's drawing reaches have a
// pixel past `threshold`, drawn as layerTransparencySource draws the whole
// layer but into a band of those rows alone: the painter steps through the
// layer's pixels from the same first row either way, so the band holds the
// very pixels of the whole drawing's first rows. A layer drawn scaled (each
// of them after an image size) or with effects mostly answers there, for a
// sixteenth or less of drawing it over a 4096 × 4096 canvas. Nothing when
// the band finds none, or for a group or a clipped layer, which the whole
// drawing answers.
std::optional<bool> layerHasPixelAboveInItsFirstRows(int threshold, const ImageEditorDocument& document,
                                                     const ImageEditorLayer& layer)
{
    const QSizeF canvas = document.canvasSize;
    if (layer.isGroup() || layer.isClippingMask || QSizeF(canvas.toSize()) != canvas || canvas.isEmpty())
        return std::nullopt;
    const PlatformImage rendered = renderedForTransparency(document, layer);
    if (!rendered.hasBitmap())
        return false;
    const QRectF bounds = renderedBounds(layer, document.globalLightAngle);
    const QRect reached = bounds.toAlignedRect().intersected(QRect(QPoint(0, 0), canvas.toSize()));
    if (reached.isEmpty())
        return false;
    constexpr qint64 bandPixels = qint64(1) << 18;
    const int width = reached.right() + 1;
    const int rows = int(std::clamp<qint64>(bandPixels / width, 1, reached.height()));
    if (rows == reached.height())
        return std::nullopt;
    QImage band(width, rows, workingFormat);
    if (band.isNull())
        return std::nullopt;
    band.fill(Qt::transparent);
    QPainter painter(&band);
    painter.translate(0, -reached.top());
    painter.drawImage(bounds, rendered.bitmap);
    painter.end();
    transparencyPixelsDrawnCount.fetch_add(std::uint64_t(width) * std::uint64_t(rows), std::memory_order_relaxed);
    if (hasAlphaAbove(threshold, band, band.rect()))
        return true;
    return std::nullopt;
}

// Whether a layer that is neither a group nor clipped has a pixel past
// `threshold` drawn as its transparency source draws it, over the whole
// pixels its render covers on the canvas alone (elsewhere that canvas stays
// clear), a band of rows at a time into one small image: a shape dragged on
// a 4096 × 4096 canvas was drawn onto 64 MiB of fresh memory of its own at
// every refresh of the Properties panel. Nothing for another layer, a
// canvas that is not whole pixels, or a render drawn scaled: a band begun
// at another row than the whole drawing's may step through the scaled
// pixels otherwise than it does (the first rows answer those below).
std::optional<bool> renderedLayerHasPixelAbove(int threshold, const ImageEditorDocument& document,
                                               const ImageEditorLayer& layer)
{
    if (layer.isGroup() || layer.isClippingMask || QSizeF(document.canvasSize.toSize()) != document.canvasSize)
        return std::nullopt;
    const PlatformImage rendered = renderedForTransparency(document, layer);
    if (!rendered.hasBitmap())
        return false;
    const QRectF bounds = renderedBounds(layer, document.globalLightAngle);
    if (QSizeF(rendered.bitmap.size()) != bounds.size())
        return std::nullopt;
    constexpr double reach = 1e8;
    if (!(std::abs(bounds.left()) < reach) || !(std::abs(bounds.top()) < reach) || !(bounds.width() < reach)
        || !(bounds.height() < reach))
        return std::nullopt;
    const QRect covered = bounds.toAlignedRect().intersected(QRect(QPoint(0, 0), document.canvasSize.toSize()));
    if (covered.isEmpty())
        return false;
    constexpr int bandRows = 64;
    std::optional<QImage> band = makeWorkingBitmap(QSize(covered.width(), std::min(bandRows, covered.height())));
    if (!band)
        return std::nullopt;
    for (int top = covered.top(); top <= covered.bottom(); top += bandRows) {
        if (top != covered.top())
            band->fill(Qt::transparent);
        // Moved by whole pixels, the drawing lands on the same pixels as it
        // would on the canvas.
        QPainter painter(&*band);
        painter.translate(-QPointF(covered.left(), top));
        painter.drawImage(bounds, rendered.bitmap);
        painter.end();
        const int rows = std::min(bandRows, covered.bottom() + 1 - top);
        if (hasAlphaAbove(threshold, *band, QRect(0, 0, covered.width(), rows)))
            return true;
    }
    return false;
}

bool layerHasPixelAbove(int threshold, ImageEditorViewModel& viewModel, std::size_t index)
{
    const ImageEditorDocument& document = viewModel.document.get();
    if (const std::optional<bool> inPlace = layerHasPixelAboveInPlace(threshold, viewModel, document.layers[index]))
        return *inPlace;
    // A shape dragged on a large canvas mostly answers at its middle, and a
    // text at its first line's glyphs, drawn there alone, rather than drawn
    // whole at its own size at every refresh of the Properties panel.
    if (shapeLayerSurelyHasPixelAbove(threshold, document, document.layers[index])
        || textLayerSurelyHasPixelAbove(threshold, document, document.layers[index]))
        return true;
    if (const std::optional<bool> drawn = renderedLayerHasPixelAbove(threshold, document, document.layers[index]))
        return *drawn;
    if (const std::optional<bool> inBand =
            layerHasPixelAboveInItsFirstRows(threshold, document, document.layers[index]))
        return *inBand;
    // A large group's composite, made only to find one pixel, cost the
    // Layer menu's opening more than all its other checks.
    if (const std::optional<bool> known = groupSurelyHasPixelAbove(threshold, document, index))
        return *known;
    const std::optional<PlatformImage> source = layerTransparencySource(viewModel, qsizetype(index));
    return source && hasPixelAbove(threshold, *source);
}

} // namespace

bool isLayerTransparencySelectionAvailable(ImageEditorViewModel& viewModel)
{
    if (!viewModel.cachedLayerTransparencySelectionAvailability) {
        // One layer with selectable pixels is enough, and finding one needs
        // no outline: the first pixel past the threshold answers.
        const ImageEditorDocument& document = viewModel.document.get();
        const int threshold = transparencySelectionThreshold(std::nullopt);
        bool found = false;
        const auto held = keptTargetLayerIndices(viewModel);
        for (const std::size_t index : *held) {
            const ImageEditorLayer& layer = document.layers[index];
            if (layer.isAdjustmentLayer() || layer.isFilterLayer())
                continue;
            std::optional<std::vector<std::uint64_t>> basis = layerTransparencyBasis(threshold, document, index);
            if (const std::optional<bool> known = basis ? layerTransparencyAnswers().find(*basis) : std::nullopt) {
                found = *known;
            } else {
                found = layerHasPixelAbove(threshold, viewModel, index);
                if (basis)
                    layerTransparencyAnswers().remember(std::move(*basis), found);
            }
            if (found)
                break;
        }
        viewModel.cachedLayerTransparencySelectionAvailability = found;
    }
    return *viewModel.cachedLayerTransparencySelectionAvailability;
}

std::uint64_t layerTransparencyPixelsRead() { return transparencyPixelsReadCount.load(std::memory_order_relaxed); }

std::uint64_t layerTransparencySourcesDrawn() { return transparencySourcesDrawnCount.load(std::memory_order_relaxed); }

std::uint64_t layerTransparencyPixelsDrawn() { return transparencyPixelsDrawnCount.load(std::memory_order_relaxed); }

std::uint64_t layerTransparencyLayersRendered()
{
    return transparencyLayersRenderedCount.load(std::memory_order_relaxed);
}

void applySelectionPixelEdit(ImageEditorViewModel& viewModel, const std::vector<qsizetype>& indices,
                             const ImageEditorSelectionPixelEdit& edit)
{
    std::vector<std::pair<qsizetype, ImageEditorLayer>> changes;
    const ImageEditorDocumentLayers& layers = viewModel.document.get().layers;
    for (const qsizetype index : indices) {
        if (index < 0 || index >= qsizetype(layers.size())) {
            setStatus(viewModel, "imageEditor.status.operationFailed");
            return;
        }
        std::optional<ImageEditorLayer> aligned = pixelAlignedForEditing(layers[std::size_t(index)]);
        std::optional<PlatformImage> edited = aligned ? edit(*aligned) : std::nullopt;
        if (!edited) {
            setStatus(viewModel, "imageEditor.status.selectedPixelsOutOfMemory");
            return;
        }
        PlatformImage copy = bitmapBackedCopy(*edited);
        if (haveSamePixels(copy, bitmapBackedCopy(aligned->image)))
            continue;
        aligned->image = std::move(copy);
        changes.emplace_back(index, std::move(*aligned));
    }
    if (changes.empty()) {
        setStatus(viewModel, "imageEditor.status.selectionEmpty");
        return;
    }
    ImageEditorEdit clearing(viewModel);
    ImageEditorDocumentLayers& cleared = clearing.document().layers;
    for (auto& [index, layer] : changes)
        cleared.edit(std::size_t(index)) = std::move(layer);
    if (changes.size() == 1)
        clearing.commit(L10n::string(QStringLiteral("imageEditor.history.selectionClearPixels")),
                        L10n::string(QStringLiteral("imageEditor.status.selectionPixelsCleared")));
    else
        clearing.commit(
            L10n::string(QStringLiteral("imageEditor.history.selectionClearPixelsSelected")),
            L10n::format(QStringLiteral("imageEditor.status.selectionPixelsClearedSelected"), qint64(changes.size())));
}

void clearSelectionPixels(ImageEditorViewModel& viewModel)
{
    const std::optional<ImageEditorSelection> selection = viewModel.document.get().selection;
    if (!selection) {
        setStatus(viewModel, "imageEditor.status.noSelection");
        return;
    }
    const std::vector<qsizetype> targets = selectionClearTargetLayerIndices(viewModel);
    if (targets.empty()) {
        reportSelectedPixelsRefusal(viewModel, ImageEditorSelectedPixelUse::clear);
        return;
    }
    const ImageEditorDocument& document = viewModel.document.get();
    const double feather = viewModel.selectionSettings.feather.get();
    std::vector<qsizetype> kept;
    for (const qsizetype index : targets)
        if (selection->intersectsRect(document.layers[std::size_t(index)].frame, document.canvasSize, feather))
            kept.push_back(index);
    if (kept.empty()) {
        setStatus(viewModel, "imageEditor.status.selectionEmpty");
        return;
    }
    applySelectionPixelEdit(viewModel, kept, [&viewModel, &selection](const ImageEditorLayer& layer) {
        return layerImageClearingSelection(viewModel, layer, *selection);
    });
}

std::optional<PlatformImage> layerImageClearingSelection(const ImageEditorViewModel& viewModel,
                                                         const ImageEditorLayer& layer,
                                                         const ImageEditorSelection& selection)
{
    const QSizeF imageSize = layer.image.size;
    if (!(imageSize.width() > 0) || !(imageSize.height() > 0) || !(layer.frame.width() > 0)
        || !(layer.frame.height() > 0) || !layer.image.hasBitmap())
        return std::nullopt;
    const std::optional<PlatformImage> coverage =
        maskRegionImage(selection, false, layer.frame, imageSize, viewModel.document.get().canvasSize,
                        viewModel.selectionSettings.feather.get());
    if (!coverage || !coverage->hasBitmap())
        return std::nullopt;
    return ImageEditorViewModel::renderImage(imageSize, [&](QPainter& painter, const QRectF& rect) {
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(rect, layer.image.bitmap);
        painter.setCompositionMode(QPainter::CompositionMode_DestinationOut);
        painter.drawImage(rect, coverage->bitmap);
    });
}

} // namespace nilt
