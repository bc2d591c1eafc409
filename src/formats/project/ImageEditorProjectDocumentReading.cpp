#include "formats/project/ImageEditorProjectDocumentReading.h"

#include "formats/project/ImageEditorDecodedProject.h"
#include "formats/project/ImageEditorProjectFileIO.h"

#include "document/adjustments/ImageEditorAdjustmentSettings.h"
#include "document/filters/ImageEditorFilterSettings.h"
#include "document/project/ImageEditorProjectLayerKind.h"
#include "document/project/ImageEditorProjectLayerStyle.h"
#include "document/project/ImageEditorProjectRasterData.h"
#include "document/project/ImageEditorProjectShapeContent.h"
#include "platform/L10n.h"
#include "platform/MemoryHeadroom.h"
#include "platform/OutOfMemory.h"
#include "platform/ParallelRows.h"

#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <exception>
#include <memory>
#include <mutex>
#include <utility>

namespace nilt {
namespace {

using ImageEditorProjectRasterData::image;

// Files before this version stored groups without pass-through.
constexpr qint64 firstVersionWithPassThroughGroups = 3;

// A stored number limited to a range; a value that is not a number counts
// as absent. Infinities limit like any other value.
double limited(std::optional<double> stored, double absent, double lowest, double highest)
{
    const double value = stored && !std::isnan(*stored) ? *stored : absent;
    return std::clamp(value, lowest, highest);
}

struct BlendIfRange {
    double black = 0;
    double white = 1;
};

// Black limited to 0...1; white limited to at most 1 and raised to black.
BlendIfRange fittedBlendIf(std::optional<double> black, std::optional<double> white)
{
    BlendIfRange range;
    range.black = limited(black, 0, 0, 1);
    range.white = std::max(limited(white, 1, -HUGE_VAL, 1), range.black);
    return range;
}

// A selection whose raster mask does not hold width × height bytes cannot
// be drawn or combined; it is dropped rather than carried into the editor.
std::optional<ImageEditorSelection> readableSelection(const std::optional<ImageEditorSelection>& selection)
{
    if (selection && selection->rasterMask && !selection->rasterMask->isWellFormed())
        return std::nullopt;
    return selection;
}

// The same for channels: one whose mask is malformed is dropped.
std::vector<ImageEditorAlphaChannel> readableChannels(const std::vector<ImageEditorAlphaChannel>& channels)
{
    std::vector<ImageEditorAlphaChannel> kept;
    kept.reserve(channels.size());
    for (const ImageEditorAlphaChannel& channel : channels) {
        if (channel.mask.isWellFormed())
            kept.push_back(channel);
    }
    return kept;
}

template <typename Item>
const std::vector<Item>& itemsOrNone(const std::optional<std::vector<Item>>& items)
{
    static const std::vector<Item> none;
    return items ? *items : none;
}

// The first `maximumCount` items, each sanitised for the canvas; an item
// that sanitises to nothing is dropped without making room for a later one,
// and a kept item whose id an earlier kept item has gets a new id.
template <typename Item>
std::vector<Item> sanitizedWithUniqueIDs(const std::vector<Item>& stored, std::size_t maximumCount, QSizeF canvasSize)
{
    std::vector<Item> kept;
    std::set<QUuid> usedIDs;
    const std::size_t count = std::min(stored.size(), maximumCount);
    for (std::size_t index = 0; index < count; ++index) {
        std::optional<Item> item = stored[index].sanitized(canvasSize);
        if (!item)
            continue;
        while (!usedIDs.insert(item->id).second)
            item->id = QUuid::createUuid();
        kept.push_back(std::move(*item));
    }
    return kept;
}

// The bytes of a layer's image: its own (one left in text decoded into
// `buffer`), or its smart object's source.
std::optional<QByteArrayView> imageBytes(const ImageEditorProjectLayer& projectLayer,
                                         const ImageEditorProjectSourceTable& sources, QByteArray& buffer)
{
    if (projectLayer.imageData)
        return projectLayer.imageData->bytes(buffer);
    if (const auto* smartObject = projectLayer.kind->get<ImageEditorProjectLayerKind::SmartObject>()) {
        const auto source = sources.find(smartObject->content.sourceID);
        if (source != sources.end())
            return QByteArrayView(source->second);
    }
    return std::nullopt;
}

// Buffers that layers' images left in text are decoded into, one layer at
// a time each: the workers decode payload after payload into the same few
// buffers, whose pages are faulted in once.
class PayloadBuffers {
public:
    QByteArray take()
    {
        const std::scoped_lock guard(m_lock);
        if (m_free.empty())
            return {};
        QByteArray buffer = std::move(m_free.back());
        m_free.pop_back();
        return buffer;
    }

    void giveBack(QByteArray buffer)
    {
        const std::scoped_lock guard(m_lock);
        m_free.push_back(std::move(buffer));
    }

private:
    std::mutex m_lock;
    std::vector<QByteArray> m_free;
};

// The bitmaps of one layer record, decoded. Decoding is the costly part of
// opening and touches nothing shared, so it alone runs in parallel; the
// rest of a layer is built on the calling thread.
struct DecodedLayerImages {
    PlatformImage image;
    std::optional<PlatformImage> mask;
    std::optional<PlatformImage> cutoutMask;
    std::optional<PlatformImage> figmaImageFillSource;
};

// The point size kept beside a payload, when it is one its pixels stand for
// (anything else is a damaged value, and the pixel size stays).
void restorePointSize(std::optional<PlatformImage>& image, const std::optional<QSizeF>& stored)
{
    if (image && stored && pixelSizeForPoints(*stored) == image->bitmap.size())
        image->size = *stored;
}

// Image, then mask, then cutout mask: the first that does not read fails.
// An unreadable Figma fill source only loses the source, not the layer.
std::expected<DecodedLayerImages, ImageEditorProjectDocumentError>
decodeLayerImages(const ImageEditorProjectLayer& projectLayer, const ImageEditorProjectSourceTable& sources,
                  QByteArray& buffer)
{
    const auto decodingFailed = [&projectLayer] {
        return std::unexpected(ImageEditorProjectDocumentError::imageDecodingFailed(projectLayer.name));
    };
    const std::optional<QByteArrayView> bytes = imageBytes(projectLayer, sources, buffer);
    if (!bytes)
        return decodingFailed();
    std::optional<PlatformImage> layerImage = image(*bytes);
    if (!layerImage)
        return decodingFailed();
    restorePointSize(layerImage, projectLayer.imageSize);
    DecodedLayerImages decoded;
    decoded.image = std::move(*layerImage);
    if (projectLayer.maskData) {
        decoded.mask = image(*projectLayer.maskData);
        if (!decoded.mask)
            return decodingFailed();
        restorePointSize(decoded.mask, projectLayer.maskSize);
    }
    if (projectLayer.postFilterCutoutMaskData) {
        decoded.cutoutMask = image(*projectLayer.postFilterCutoutMaskData);
        if (!decoded.cutoutMask)
            return decodingFailed();
        restorePointSize(decoded.cutoutMask, projectLayer.postFilterCutoutMaskSize);
    }
    if (projectLayer.niltFigmaImageFillSourceImageData)
        decoded.figmaImageFillSource = image(*projectLayer.niltFigmaImageFillSourceImageData);
    return decoded;
}

// The images of large layers decoded while the rest of the file is still
// being read: as soon as such a layer's record is read, its payloads go to
// a decode queued on the pool, and building the document takes each
// result, running itself a decode no worker has begun, so that it never
// waits on work nobody runs. A layer's result stands in for decoding it
// then; which layer fails first is still judged in layer order.
class LayerImagesAhead {
public:
    LayerImagesAhead() = default;
    LayerImagesAhead(const LayerImagesAhead&) = delete;
    LayerImagesAhead& operator=(const LayerImagesAhead&) = delete;
    ~LayerImagesAhead() { forget(); }

    // Takes the payloads of `record`, the layer at `index`, when its image
    // was left in the text (a large one), and queues their decode.
    void start(std::size_t index, ImageEditorProjectLayer& record)
    {
        if (!record.imageData || !record.imageData->isInText())
            return;
        auto decode = std::make_shared<Decode>();
        ImageEditorProjectLayer& images = decode->images;
        images.name = record.name;
        images.imageData = std::exchange(record.imageData, std::nullopt);
        images.imageSize = record.imageSize;
        images.maskData = std::exchange(record.maskData, std::nullopt);
        images.maskSize = record.maskSize;
        images.postFilterCutoutMaskData = std::exchange(record.postFilterCutoutMaskData, std::nullopt);
        images.postFilterCutoutMaskSize = record.postFilterCutoutMaskSize;
        images.niltFigmaImageFillSourceImageData =
            std::exchange(record.niltFigmaImageFillSourceImageData, std::nullopt);
        if (m_decodes.size() <= index)
            m_decodes.resize(index + 1);
        m_decodes[index] = decode;
        (void)OutOfMemory::run(*QThreadPool::globalInstance(),
                               [decode, buffers = m_buffers] { decode->runUnlessBegun(*buffers); });
    }

    // Whether the layer at `index` had its payloads taken.
    [[nodiscard]] bool holds(std::size_t index) const
    {
        return index < m_decodes.size() && m_decodes[index] != nullptr;
    }

    // The images of the layer at `index`, which it holds; what its decode
    // threw is thrown here.
    std::expected<DecodedLayerImages, ImageEditorProjectDocumentError> take(std::size_t index)
    {
        Decode& decode = *m_decodes[index];
        if (!decode.runUnlessBegun(*m_buffers))
            decode.waitUntilDone();
        if (decode.failure)
            std::rethrow_exception(decode.failure);
        return std::move(*decode.result);
    }

    // Lets every decode go: those not begun never run, those running are
    // waited for.
    void forget()
    {
        for (const std::shared_ptr<Decode>& decode : m_decodes) {
            if (decode && !decode->dropUnlessBegun())
                decode->waitUntilDone();
        }
        m_decodes.clear();
    }

private:
    struct Decode {
        enum State { queued, running, done, dropped };
        std::atomic<int> state{queued};
        ImageEditorProjectLayer images;
        std::optional<std::expected<DecodedLayerImages, ImageEditorProjectDocumentError>> result;
        std::exception_ptr failure;

        // Runs the decode unless another thread began it or it was dropped;
        // whether it ran here.
        bool runUnlessBegun(PayloadBuffers& buffers)
        {
            int expected = queued;
            if (!state.compare_exchange_strong(expected, running))
                return false;
            QByteArray buffer = buffers.take();
            try {
                result = decodeLayerImages(images, {}, buffer);
            } catch (...) {
                failure = std::current_exception();
            }
            // The payloads' text goes with them.
            images = ImageEditorProjectLayer();
            // A buffer the free list has no room for is freed instead; the
            // decode is done either way, and whoever waits for it must hear.
            try {
                buffers.giveBack(std::move(buffer));
            } catch (const std::bad_alloc&) {}
            state.store(done);
            state.notify_all();
            return true;
        }

        // Drops the decode unless another thread began it; whether it is
        // dropped. Its payloads go at once: the pool may hold the decode a
        // while longer, until it gets to it.
        bool dropUnlessBegun()
        {
            int expected = queued;
            if (state.compare_exchange_strong(expected, dropped)) {
                images = ImageEditorProjectLayer();
                return true;
            }
            return expected == dropped;
        }

        void waitUntilDone()
        {
            for (int seen = state.load(); seen != done; seen = state.load())
                state.wait(seen);
        }
    };

    std::vector<std::shared_ptr<Decode>> m_decodes;
    std::shared_ptr<PayloadBuffers> m_buffers = std::make_shared<PayloadBuffers>();
};

// A record holding the default style opens to one style most layers share:
// opening clamps and derives values, so that style is not the editor's
// default but the one a default record opens to, made once.
ImageEditorSharedSection<ImageEditorLayerStyle>
openedLayerStyle(const ImageEditorSharedSection<ImageEditorProjectLayerStyle>& stored)
{
    // Never destroyed: documents may be opened during static destruction.
    static const auto& openedDefault =
        *new ImageEditorSharedSection<ImageEditorLayerStyle>(layerStyle(defaultProjectLayerStyle().get()));
    if (&stored.get() == &defaultProjectLayerStyle().get())
        return openedDefault;
    return ImageEditorSharedSection<ImageEditorLayerStyle>::sharedIfEqual(layerStyle(stored.get()), openedDefault);
}

ImageEditorLayer assembleLayer(const ImageEditorProjectLayer& projectLayer, DecodedLayerImages decoded)
{
    ImageEditorLayer layer;
    layer.id = projectLayer.id;
    layer.name = projectLayer.name;
    layer.image = std::move(decoded.image);
    layer.isMaskEnabled = projectLayer.isMaskEnabled;
    layer.isMaskLinked = projectLayer.isMaskLinked;
    layer.maskDensity = projectLayer.maskDensity;
    layer.maskFeather = projectLayer.maskFeather;
    layer.maskFeatherSamplingScale = projectLayer.maskFeatherSamplingScale;
    // Through the setter, so that a sampling scale never outlives its mask.
    layer.setMask(std::move(decoded.mask));
    layer.postFilterCutoutMask = std::move(decoded.cutoutMask);
    if (projectLayer.vectorMask)
        layer.vectorMask = shapeContent(*projectLayer.vectorMask);
    layer.isVectorMaskEnabled = projectLayer.isVectorMaskEnabled;
    layer.isVectorMaskInverted = projectLayer.isVectorMaskInverted.value_or(false);
    layer.linkedLayerIDs = projectLayer.linkedLayerIDs;
    layer.frame = projectLayer.frame;
    layer.isVisible = projectLayer.isVisible;
    layer.opacity = projectLayer.opacity;
    layer.fillOpacity = projectLayer.fillOpacity;
    const BlendIfRange source = fittedBlendIf(projectLayer.blendIfSourceBlack, projectLayer.blendIfSourceWhite);
    const BlendIfRange underlying =
        fittedBlendIf(projectLayer.blendIfUnderlyingBlack, projectLayer.blendIfUnderlyingWhite);
    layer.blendIfSourceBlack = source.black;
    layer.blendIfSourceWhite = source.white;
    layer.blendIfUnderlyingBlack = underlying.black;
    layer.blendIfUnderlyingWhite = underlying.white;
    layer.blendMode = projectLayer.blendMode;
    layer.isLocked = projectLayer.isLocked;
    layer.locksPixels = projectLayer.locksPixels;
    layer.locksPosition = projectLayer.locksPosition;
    layer.locksTransparentPixels = projectLayer.locksTransparentPixels;
    layer.style = openedLayerStyle(projectLayer.style);
    layer.kind = layerKind(projectLayer.kind.get());
    layer.smartFilters = projectLayer.smartFilters;
    // Normalising clamps read values, which gives no zero a sign either: a
    // layer at the defaults holds none of its own.
    layer.adjustmentSettings =
        decltype(layer.adjustmentSettings)::sharedUnlessDefault(normalized(projectLayer.adjustmentSettings.get()));
    layer.filterSettings =
        decltype(layer.filterSettings)::sharedUnlessDefault(normalized(projectLayer.filterSettings.get()));
    layer.groupID = projectLayer.groupID;
    layer.isGroupExpanded = projectLayer.isGroupExpanded;
    layer.stackLayout = projectLayer.stackLayout;
    layer.stackChildLayout = projectLayer.stackChildLayout;
    layer.isStackLayoutExcluded = projectLayer.isStackLayoutExcluded.value_or(false);
    layer.isStackLayoutBackground = projectLayer.isStackLayoutBackground.value_or(false);
    layer.isClippingMask = projectLayer.isClippingMask;
    layer.labelColor = projectLayer.labelColor;
    layer.niltComponentInstance = projectLayer.niltComponentInstance;
    layer.isNiltThemeOverride = projectLayer.isNiltThemeOverride.value_or(false);
    // Most layers were never imported: those hold no section of their own.
    NiltFigmaLayerImport figma;
    figma.niltFigmaVariableBindings = projectLayer.niltFigmaVariableBindings;
    figma.niltFigmaSizeConstraints = projectLayer.niltFigmaSizeConstraints;
    figma.niltFigmaSizeConstraintDefaults = projectLayer.niltFigmaSizeConstraintDefaults;
    figma.niltFigmaSourceID = projectLayer.niltFigmaSourceID;
    figma.niltFigmaNodeType = projectLayer.niltFigmaNodeType;
    figma.niltFigmaComponentRole = projectLayer.niltFigmaComponentRole;
    figma.niltFigmaComponentProperties = projectLayer.niltFigmaComponentProperties;
    figma.niltFigmaComponentPropertyDefaults = projectLayer.niltFigmaComponentPropertyDefaults;
    figma.niltFigmaImageFill = projectLayer.niltFigmaImageFill;
    figma.niltFigmaImageFillSourceImage = std::move(decoded.figmaImageFillSource);
    figma.niltFigmaImageFillFiltersEnabled = projectLayer.niltFigmaImageFillFiltersEnabled.value_or(true);
    figma.niltFigmaSourceURL = projectLayer.niltFigmaSourceURL;
    layer.niltFigma = ImageEditorSharedSection<NiltFigmaLayerImport>::sharedUnlessDefault(std::move(figma));
    return layer;
}

} // namespace

std::expected<ImageEditorLayer, ImageEditorProjectDocumentError>
layerFromProject(const ImageEditorProjectLayer& projectLayer, const ImageEditorProjectSourceTable& sources)
{
    QByteArray buffer;
    auto decoded = decodeLayerImages(projectLayer, sources, buffer);
    if (!decoded)
        return std::unexpected(decoded.error());
    return assembleLayer(projectLayer, std::move(*decoded));
}

namespace {

void releasePayloads(ImageEditorProjectLayer& layer)
{
    layer.imageData.reset();
    layer.maskData.reset();
    layer.postFilterCutoutMaskData.reset();
    layer.niltFigmaImageFillSourceImageData.reset();
}

// `releasing`, when given, is `project` itself, whose payloads go as soon
// as they are decoded. The layers `ahead` holds take their images from it.
std::expected<ImageEditorDocument, ImageEditorProjectDocumentError>
documentFrom(const ImageEditorProjectDocument& project, ImageEditorProjectDocument* releasing,
             LayerImagesAhead* ahead = nullptr)
{
    // A record with a repeated source id is never written; the first one
    // counts.
    ImageEditorProjectSourceTable sources;
    for (const ImageEditorProjectSmartObjectSource& source : itemsOrNone(project.smartObjectSources))
        sources.try_emplace(source.sourceID, source.imageData);

    // The bitmaps of every layer are decoded in parallel; the error reported
    // is still the one of the lowest failing layer.
    const std::vector<ImageEditorProjectLayer>& projectLayers = project.layers;
    std::vector<std::optional<std::expected<DecodedLayerImages, ImageEditorProjectDocumentError>>> decoded(
        projectLayers.size());
    PayloadBuffers buffers;
    parallelRows(int(projectLayers.size()), 1, [&](int first, int end) {
        QByteArray buffer = buffers.take();
        for (int index = first; index < end; ++index) {
            // On the open's worker while the window paints: thousands of
            // small layers leave it its share, as they are decoded and as
            // they are built below.
            MemoryHeadroom::requireRoomBesideTheWindowFor(std::size_t(index));
            decoded[std::size_t(index)] = ahead && ahead->holds(std::size_t(index))
                                              ? ahead->take(std::size_t(index))
                                              : decodeLayerImages(projectLayers[std::size_t(index)], sources, buffer);
            if (releasing)
                releasePayloads(releasing->layers[std::size_t(index)]);
        }
        buffers.giveBack(std::move(buffer));
    });
    if (releasing) {
        sources.clear();
        if (releasing->smartObjectSources) {
            for (ImageEditorProjectSmartObjectSource& source : *releasing->smartObjectSources)
                source.imageData = QByteArray();
        }
    }

    ImageEditorDocument document;
    document.layers.reserve(projectLayers.size());
    for (std::size_t index = 0; index < projectLayers.size(); ++index) {
        MemoryHeadroom::requireRoomBesideTheWindowFor(index);
        auto& images = *decoded[index];
        if (!images)
            return std::unexpected(images.error());
        document.layers.push_back(assembleLayer(projectLayers[index], std::move(*images)));
    }
    if (project.formatVersion < firstVersionWithPassThroughGroups) {
        for (ImageEditorLayer& layer : document.layers.editAll()) {
            if (layer.isGroup() && layer.blendMode == ImageEditorBlendMode::normal)
                layer.blendMode = ImageEditorBlendMode::passThrough;
        }
    }
    if (document.layers.empty())
        return std::unexpected(ImageEditorProjectDocumentError::emptyDocument());

    document.sourceName = project.sourceName;
    document.canvasSize = project.canvasSize;
    const QSizeF canvasSize = project.canvasSize;

    std::set<QUuid> validLayerIDs;
    for (const ImageEditorLayer& layer : document.layers)
        validLayerIDs.insert(layer.id);
    document.selectedLayerID = project.selectedLayerID && validLayerIDs.contains(*project.selectedLayerID)
                                   ? *project.selectedLayerID
                                   : document.layers.back().id;
    for (const QUuid& id : project.selectedLayerIDs) {
        if (validLayerIDs.contains(id))
            document.selectedLayerIDs.insert(id);
    }
    document.selectedLayerIDs.insert(*document.selectedLayerID);

    document.selection = readableSelection(project.selection);
    document.savedSelection = readableSelection(project.savedSelection);
    document.alphaChannels = readableChannels(project.alphaChannels);

    for (const ImageEditorLayerComp& comp : itemsOrNone(project.layerComps))
        document.layerComps.push_back(sanitized(comp, validLayerIDs));
    const auto namesComp = [&document](const QUuid& id) {
        return std::ranges::any_of(document.layerComps,
                                   [&id](const ImageEditorLayerComp& comp) { return comp.id == id; });
    };
    if (project.selectedLayerCompID && namesComp(*project.selectedLayerCompID))
        document.selectedLayerCompID = project.selectedLayerCompID;
    else if (!document.layerComps.empty())
        document.selectedLayerCompID = document.layerComps.back().id;

    document.savedPaths = sanitizedWithUniqueIDs(itemsOrNone(project.savedPaths),
                                                 std::size_t(ImageEditorSavedPath::maximumCount), canvasSize);
    if (project.selectedSavedPathID
        && std::ranges::any_of(document.savedPaths, [&project](const ImageEditorSavedPath& path) {
               return path.id == *project.selectedSavedPathID;
           }))
        document.selectedSavedPathID = project.selectedSavedPathID;

    // Repeated guide ids are harmless and stay.
    for (const ImageEditorGuide& guide : itemsOrNone(project.guides)) {
        if (isGuideOnCanvas(guide, canvasSize))
            document.guides.push_back(guide);
    }
    document.slices =
        sanitizedWithUniqueIDs(itemsOrNone(project.slices), std::size_t(ImageEditorSlice::maximumCount), canvasSize);
    document.hotspots = sanitizedWithUniqueIDs(itemsOrNone(project.hotspots),
                                               std::size_t(ImageEditorHotspot::maximumCount), canvasSize);

    document.areExtrasVisible = project.areExtrasVisible.value_or(true);
    document.areGuidesVisible = project.areGuidesVisible.value_or(true);
    document.areGuidesLocked = project.areGuidesLocked.value_or(false);
    document.areRulersVisible = project.areRulersVisible.value_or(true);
    document.isGuideSnappingEnabled = project.isGuideSnappingEnabled.value_or(true);
    document.areSelectionEdgesVisible = project.areSelectionEdgesVisible.value_or(true);
    document.areTransformControlsVisible = project.areTransformControlsVisible.value_or(true);
    document.isGridVisible = project.isGridVisible.value_or(false);
    document.isGridSnappingEnabled = project.isGridSnappingEnabled.value_or(false);
    document.gridSpacing = limited(project.gridSpacing, 32, 4, 512);
    document.designCanvasMetadata = project.designCanvasMetadata;
    document.globalLightAngle = limited(project.globalLightAngle, -45, -180, 180);

    if (project.historyTitles.empty()) {
        document.history.emplace_back(L10n::string(QStringLiteral("imageEditor.history.projectOpen")));
    } else {
        document.history.reserve(project.historyTitles.size());
        for (const QString& title : project.historyTitles)
            document.history.emplace_back(title);
    }
    return document;
}

} // namespace

std::expected<ImageEditorDocument, ImageEditorProjectDocumentError>
documentFromProject(const ImageEditorProjectDocument& project)
{
    return documentFrom(project, nullptr);
}

std::expected<ImageEditorDocument, ImageEditorProjectDocumentError>
documentFromProjectReleasingPayloads(ImageEditorProjectDocument& project)
{
    return documentFrom(project, &project);
}

namespace {

std::expected<ImageEditorDecodedProject, QString>
decodedProject(std::expected<ImageEditorProjectDocument, QString> project, LayerImagesAhead* ahead = nullptr)
{
    if (!project)
        return std::unexpected(project.error());
    std::expected<ImageEditorDocument, ImageEditorProjectDocumentError> document =
        documentFrom(*project, &*project, ahead);
    if (!document)
        return std::unexpected(document.error().errorDescription());
    return ImageEditorDecodedProject{
        .document = std::move(*document),
        .componentTheme = project->niltComponentTheme.value_or(NiltComponentTheme::native),
        .localThemeTokenSnapshot = std::move(project->niltLocalThemeTokenSnapshot),
        .colorSamplerPoints =
            std::move(project->colorSamplerPoints).value_or(std::vector<ImageEditorProjectColorSamplerPoint>()),
        .colorSamplerReadoutMode = project->colorSamplerReadoutMode.value_or(ImageEditorColorSamplerReadoutMode::rgb),
        .colorSamplerSampleSize =
            project->colorSamplerSampleSize.value_or(ImageEditorColorSamplerSampleSize::threeByThree),
        .colorSamplerSource = project->colorSamplerSource.value_or(ImageEditorColorSamplerSource::composite),
        .colorSamplerIgnoresAdjustmentLayers = project->colorSamplerIgnoresAdjustmentLayers.value_or(false),
    };
}

} // namespace

std::expected<ImageEditorDecodedProject, QString> decodeProject(QByteArray data)
{
    // Each layer's image is decoded from the text just before its bitmap.
    return decodedProject(ImageEditorProjectDocument::decodedLeavingImagesInText(std::move(data)));
}

std::expected<std::expected<ImageEditorDecodedProject, QString>, QString> readDecodedProject(const QUrl& url,
                                                                                             qint64 maximumSize)
{
    // Large layers' images are decoded on the pool while the reading
    // thread reads on.
    LayerImagesAhead ahead;
    auto project = ImageEditorProjectDocument::decodedWhileRead(
        [&url, maximumSize](const std::function<void(QByteArray&)>& kept) {
            return ImageEditorProjectFileIO::readProjectFile(url, maximumSize, kept);
        },
        {.read = [&ahead](std::size_t index, ImageEditorProjectLayer& record) { ahead.start(index, record); },
         .forgotten = [&ahead] { ahead.forget(); }});
    if (!project)
        return std::unexpected(std::move(project.error()));
    return decodedProject(std::move(*project), &ahead);
}

ImageEditorLayerComp sanitized(const ImageEditorLayerComp& comp, const std::set<QUuid>& validLayerIDs)
{
    ImageEditorLayerComp pruned = comp;
    std::erase_if(pruned.layerStates, [&validLayerIDs](const ImageEditorLayerCompLayerState& state) {
        return !validLayerIDs.contains(state.layerID);
    });
    std::erase_if(pruned.layerOrder, [&validLayerIDs](const QUuid& id) { return !validLayerIDs.contains(id); });
    if (pruned.layerOrder.empty()) {
        for (const ImageEditorLayerCompLayerState& state : pruned.layerStates)
            pruned.layerOrder.push_back(state.layerID);
    }
    std::erase_if(pruned.selectedLayerIDs, [&validLayerIDs](const QUuid& id) { return !validLayerIDs.contains(id); });
    if (pruned.selectedLayerID && !validLayerIDs.contains(*pruned.selectedLayerID))
        pruned.selectedLayerID.reset();
    return pruned;
}

} // namespace nilt
