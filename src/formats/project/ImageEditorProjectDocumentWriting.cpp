/*
 * Turns an open document, or parts of it, into the records a project file stores. The work runs in
 * three steps: the bitmaps to encode are gathered as jobs, the whole batch is encoded in parallel,
 * and the records are then assembled by moving the bytes out of the jobs. Indices into the job
 * list tie a source or a layer to its bytes, so gathering and assembling must agree on the order.
 * Jobs only point at the document's images, which must therefore stay in place and unchanged until
 * the encoding is done.
 */
#include "formats/project/ImageEditorProjectDocumentWriting.h"

#include "document/import/ImagePNGData.h"
#include "document/project/ImageEditorProjectLayerKind.h"
#include "document/project/ImageEditorProjectLayerStyle.h"
#include "document/project/ImageEditorProjectShapeContent.h"
#include "platform/AppVersion.h"
#include "platform/MemoryHeadroom.h"
#include "platform/ParallelRows.h"

#include <cstddef>

namespace nilt {
namespace {

// One bitmap to encode and where its bytes go. Encoding dominates the cost
// of a save, so every bitmap of a build is gathered first and the whole
// batch is encoded in parallel; errors are then reported in the order a
// sequential walk would meet them.
struct EncodingJob {
    // Borrowed from the layer that holds the image; the job neither owns nor copies it.
    const PlatformImage* image = nullptr;
    // Empty before the encoding and still empty after it when the encoder gave nothing, which the
    // assembling functions read as a failure.
    std::optional<QByteArray> bytes;
};

void encodeAll(std::vector<EncodingJob>& jobs, const ImageEditorProjectImageEncoder& imageEncoder)
{
    // Each index writes to its own job and the vector does not change size meanwhile, so the
    // threads need no lock between them. A failed bitmap does not stop the others: the failure
    // shows only as missing bytes.
    parallelRows(int(jobs.size()), 1, [&jobs, &imageEncoder](int first, int end) {
        for (int index = first; index < end; ++index) {
            // On a save's worker while the window paints: the many small
            // bitmaps of a document of thousands of layers leave it its
            // share, as they are encoded and as the records are made.
            MemoryHeadroom::requireRoomBesideTheWindowFor(std::size_t(index));
            jobs[std::size_t(index)].bytes = imageEncoder(*jobs[std::size_t(index)].image);
        }
    });
}

// The smart-object layers that give each source its image: the lowest layer
// of every source id, bottom up.
struct SourcePlan {
    QUuid sourceID;
    // An index into the very layer list the plan was made from; it means nothing once that list is
    // reordered.
    std::size_t layerIndex = 0;
};

std::vector<SourcePlan> planSources(const ImageEditorDocumentLayers& layers)
{
    std::vector<SourcePlan> plan;
    std::set<QUuid> seen;
    for (std::size_t index = 0; index < layers.size(); ++index) {
        const auto* smartObject = layers[index].kind.get<ImageEditorLayerKind::SmartObject>();
        // The insertion reports true only the first time an id is met, and the walk goes upwards
        // from index 0, so the lowest layer wins. Smart objects with ids A, B, A at indices 0, 1,
        // 2 give the plan A from 0 and B from 1.
        if (smartObject && seen.insert(smartObject->content.sourceID).second)
            plan.push_back({smartObject->content.sourceID, index});
    }
    return plan;
}

// The indices into a job list of one layer's bitmaps; -1 when not encoded.
struct LayerJobs {
    // A negative image index is no error: it marks a layer whose image is stored among the
    // sources.
    std::ptrdiff_t image = -1;
    std::ptrdiff_t mask = -1;
    std::ptrdiff_t cutoutMask = -1;
    std::ptrdiff_t figmaImageFillSource = -1;
};

std::ptrdiff_t addJob(std::vector<EncodingJob>& jobs, const PlatformImage& image)
{
    // The address of the image is kept, so the argument must not be a temporary. The index handed
    // back stays valid while the list grows, which a pointer to the job would not.
    jobs.push_back({&image, std::nullopt});
    return std::ptrdiff_t(jobs.size()) - 1;
}

bool storesImageAsSource(const ImageEditorLayer& layer, const std::set<QUuid>& storedSourceIDs)
{
    // With an empty set this is false for every layer, smart objects included, so each then keeps
    // its own image.
    const auto* smartObject = layer.kind.get<ImageEditorLayerKind::SmartObject>();
    return smartObject && storedSourceIDs.contains(smartObject->content.sourceID);
}

LayerJobs addLayerJobs(std::vector<EncodingJob>& jobs, const ImageEditorLayer& layer,
                       const std::set<QUuid>& storedSourceIDs)
{
    LayerJobs layerJobs;
    // Only the image can be left to a source; the masks and the fill source belong to the layer
    // and are encoded for it regardless. With two jobs already in the list, a plain layer with a
    // mask gets image 2 and mask 3, while the other two indices stay -1.
    if (!storesImageAsSource(layer, storedSourceIDs))
        layerJobs.image = addJob(jobs, layer.image);
    if (layer.mask)
        layerJobs.mask = addJob(jobs, *layer.mask);
    if (layer.postFilterCutoutMask)
        layerJobs.cutoutMask = addJob(jobs, *layer.postFilterCutoutMask);
    if (layer.niltFigma->niltFigmaImageFillSourceImage)
        layerJobs.figmaImageFillSource = addJob(jobs, *layer.niltFigma->niltFigmaImageFillSourceImage);
    return layerJobs;
}

// A bitmap's point size, when the pixels of its payload do not tell it.
std::optional<QSizeF> pointSizeBesidePayload(const PlatformImage& image)
{
    // A bitmap of 200 by 100 pixels shown at 100 by 50 points gives 100 by 50; shown at 200 by 100
    // points it gives nothing, as the pixel count already tells the size. An image without a
    // bitmap gives nothing either.
    if (!image.hasBitmap() || image.size == QSizeF(image.bitmap.size()))
        return std::nullopt;
    return image.size;
}

// Every field but the payloads, which come from the encoded jobs.
ImageEditorProjectLayer projectLayerFields(const ImageEditorLayer& layer)
{
    ImageEditorProjectLayer record;
    record.id = layer.id;
    record.name = layer.name;
    // Recorded from the layer's own image even when the payload goes to a source, so layers
    // sharing one source can each keep their own point size.
    record.imageSize = pointSizeBesidePayload(layer.image);
    if (layer.mask)
        record.maskSize = pointSizeBesidePayload(*layer.mask);
    if (layer.postFilterCutoutMask)
        record.postFilterCutoutMaskSize = pointSizeBesidePayload(*layer.postFilterCutoutMask);
    record.isMaskEnabled = layer.isMaskEnabled;
    record.isMaskLinked = layer.isMaskLinked;
    record.maskDensity = layer.maskDensity;
    record.maskFeather = layer.maskFeather;
    record.maskFeatherSamplingScale = layer.maskFeatherSamplingScale;
    // The vector mask, like the style and the kind further down, is converted to its project form;
    // most other fields are assigned as they are.
    if (layer.vectorMask)
        record.vectorMask = ImageEditorProjectShapeContent::make(*layer.vectorMask);
    record.isVectorMaskEnabled = layer.isVectorMaskEnabled;
    record.isVectorMaskInverted = layer.isVectorMaskInverted;
    record.linkedLayerIDs = layer.linkedLayerIDs;
    record.frame = layer.frame;
    record.isVisible = layer.isVisible;
    record.opacity = layer.opacity;
    record.fillOpacity = layer.fillOpacity;
    record.blendIfSourceBlack = layer.blendIfSourceBlack;
    record.blendIfSourceWhite = layer.blendIfSourceWhite;
    record.blendIfUnderlyingBlack = layer.blendIfUnderlyingBlack;
    record.blendIfUnderlyingWhite = layer.blendIfUnderlyingWhite;
    record.blendMode = layer.blendMode;
    record.isLocked = layer.isLocked;
    record.locksPixels = layer.locksPixels;
    record.locksPosition = layer.locksPosition;
    record.locksTransparentPixels = layer.locksTransparentPixels;
    record.style = decltype(record.style)::sharedIfEqual(ImageEditorProjectLayerStyle::make(layer.style),
                                                         defaultProjectLayerStyle());
    record.kind = decltype(record.kind)::sharedUnlessDefault(ImageEditorProjectLayerKind::make(layer.kind));
    record.smartFilters = layer.smartFilters;
    record.adjustmentSettings = layer.adjustmentSettings;
    record.filterSettings = layer.filterSettings;
    record.groupID = layer.groupID;
    record.isGroupExpanded = layer.isGroupExpanded;
    record.stackLayout = layer.stackLayout;
    record.stackChildLayout = layer.stackChildLayout;
    record.isStackLayoutExcluded = layer.isStackLayoutExcluded;
    record.isStackLayoutBackground = layer.isStackLayoutBackground;
    record.isClippingMask = layer.isClippingMask;
    record.labelColor = layer.labelColor;
    record.niltComponentInstance = layer.niltComponentInstance;
    record.isNiltThemeOverride = layer.isNiltThemeOverride;
    // The record writes the three Figma lists only when they are not empty.
    record.niltFigmaVariableBindings = layer.niltFigma->niltFigmaVariableBindings;
    record.niltFigmaSizeConstraints = layer.niltFigma->niltFigmaSizeConstraints;
    record.niltFigmaSizeConstraintDefaults = layer.niltFigma->niltFigmaSizeConstraintDefaults;
    record.niltFigmaSourceID = layer.niltFigma->niltFigmaSourceID;
    record.niltFigmaNodeType = layer.niltFigma->niltFigmaNodeType;
    record.niltFigmaComponentRole = layer.niltFigma->niltFigmaComponentRole;
    record.niltFigmaComponentProperties = layer.niltFigma->niltFigmaComponentProperties;
    record.niltFigmaComponentPropertyDefaults = layer.niltFigma->niltFigmaComponentPropertyDefaults;
    record.niltFigmaImageFill = layer.niltFigma->niltFigmaImageFill;
    record.niltFigmaImageFillFiltersEnabled = layer.niltFigma->niltFigmaImageFillFiltersEnabled;
    record.niltFigmaSourceURL = layer.niltFigma->niltFigmaSourceURL;
    return record;
}

std::expected<ImageEditorProjectLayer, ImageEditorProjectDocumentError>
projectDocumentWritingAssembleLayer(const ImageEditorLayer& layer, const LayerJobs& layerJobs,
                                    std::vector<EncodingJob>& jobs)
{
    // A required payload that did not encode fails in the order image, mask,
    // cutout mask; the Figma fill source is only left out.
    const auto take = [&jobs](std::ptrdiff_t index) -> std::optional<QByteArray> {
        // Take each index once. Moving out leaves the optional set but its bytes gone, so a second
        // take would look like a successful encoding with no content.
        return std::move(jobs[std::size_t(index)].bytes);
    };
    ImageEditorProjectLayer record = projectLayerFields(layer);
    // When the index is negative, the record's image data stays as the record was created, and
    // nothing is reported.
    if (layerJobs.image >= 0) {
        std::optional<QByteArray> image = take(layerJobs.image);
        if (!image)
            return std::unexpected(ImageEditorProjectDocumentError::imageEncodingFailed(layer.name));
        record.imageData = std::move(*image);
    }
    // Both masks follow the same steps, so each job index is paired with the address of the record
    // field it fills. The order of the pairs decides which failure is met first.
    for (const auto& [index, payload] : {std::pair{layerJobs.mask, &record.maskData},
                                         std::pair{layerJobs.cutoutMask, &record.postFilterCutoutMaskData}}) {
        if (index < 0)
            continue;
        *payload = take(index);
        if (!*payload)
            return std::unexpected(ImageEditorProjectDocumentError::imageEncodingFailed(layer.name));
    }
    if (layerJobs.figmaImageFillSource >= 0)
        record.niltFigmaImageFillSourceImageData = take(layerJobs.figmaImageFillSource);
    return record;
}

// The sources of `plan` from the encoded jobs starting at `firstJob`.
std::expected<std::optional<std::vector<ImageEditorProjectSmartObjectSource>>, ImageEditorProjectDocumentError>
assembleSources(const ImageEditorDocumentLayers& layers, const std::vector<SourcePlan>& plan,
                std::vector<EncodingJob>& jobs, std::size_t firstJob)
{
    // No smart objects is a success without a list, which callers can tell apart from an encoding
    // error.
    if (plan.empty())
        return std::nullopt;
    std::vector<ImageEditorProjectSmartObjectSource> sources;
    sources.reserve(plan.size());
    for (std::size_t index = 0; index < plan.size(); ++index) {
        // Relies on the caller having added one job per plan entry, in plan order and without
        // gaps, from firstJob on. With firstJob 0 the second source reads job 1.
        std::optional<QByteArray>& bytes = jobs[firstJob + index].bytes;
        // The error names the layer that lent its image, since a source has no name of its own.
        if (!bytes)
            return std::unexpected(
                ImageEditorProjectDocumentError::imageEncodingFailed(layers[plan[index].layerIndex].name));
        // The bytes are moved rather than copied, so the job is spent afterwards.
        sources.push_back({plan[index].sourceID, std::move(*bytes)});
    }
    return sources;
}

} // namespace

ImageEditorProjectImageEncoder defaultProjectImageEncoder()
{
    // An image that cannot be turned into PNG data comes back as an empty optional, which surfaces
    // later as an encoding error for its layer.
    return [](const PlatformImage& image) { return pngData(image); };
}

std::expected<ImageEditorProjectDocument, ImageEditorProjectDocumentError>
makeProjectDocument(const ImageEditorDocument& document, NiltComponentTheme componentTheme,
                    const std::optional<NiltComponentThemeTokenSnapshot>& localThemeTokenSnapshot,
                    const std::vector<ImageEditorColorSamplerPoint>& colorSamplerPoints,
                    ImageEditorColorSamplerReadoutMode readoutMode, ImageEditorColorSamplerSampleSize sampleSize,
                    ImageEditorColorSamplerSource samplerSource, bool samplersIgnoreAdjustmentLayers,
                    const ImageEditorProjectImageEncoder& imageEncoder)
{
    const ImageEditorDocumentLayers& layers = document.layers;

    // One batch: the source images first, then every layer's bitmaps.
    const std::vector<SourcePlan> sourcePlan = planSources(layers);
    // This set must be complete before the first layer's jobs are added, because it decides which
    // layers skip their own image.
    std::set<QUuid> storedSourceIDs;
    std::vector<EncodingJob> jobs;
    // Sources take the jobs from 0 on. For a plain layer P, a smart object A and a second A with a
    // mask, job 0 is A's image from the lower of its layers, job 1 is P's image and job 2 the
    // mask; the lower A has no job of its own.
    for (const SourcePlan& source : sourcePlan) {
        storedSourceIDs.insert(source.sourceID);
        addJob(jobs, layers[source.layerIndex].image);
    }
    // Runs parallel to the layers: entry i belongs to layer i, which the assembling loop below
    // depends on.
    std::vector<LayerJobs> layerJobs;
    layerJobs.reserve(layers.size());
    for (const ImageEditorLayer& layer : layers)
        layerJobs.push_back(addLayerJobs(jobs, layer, storedSourceIDs));
    encodeAll(jobs, imageEncoder);

    // Sources are assembled before any layer so that a source that failed to encode is the error
    // reported, even if a layer below it failed too.
    auto sources = assembleSources(layers, sourcePlan, jobs, 0);
    if (!sources)
        return std::unexpected(sources.error());

    ImageEditorProjectDocument project;
    project.formatVersion = ImageEditorProjectDocument::currentFormatVersion;
    project.appVersion = AppVersion::current();
    project.sourceName = document.sourceName;
    project.canvasSize = document.canvasSize;
    // Carries no list at all when the document has no smart objects.
    project.smartObjectSources = std::move(*sources);
    project.layers.reserve(layers.size());
    // Layers are assembled one after another, bottom up, so the first failure met is that of the
    // lowest failing layer. The partly filled project is dropped on return.
    for (std::size_t index = 0; index < layers.size(); ++index) {
        MemoryHeadroom::requireRoomBesideTheWindowFor(index);
        auto layer = projectDocumentWritingAssembleLayer(layers[index], layerJobs[index], jobs);
        if (!layer)
            return std::unexpected(layer.error());
        project.layers.push_back(std::move(*layer));
    }

    project.selectedLayerID = document.selectedLayerID;
    project.selectedLayerIDs = document.selectedLayerIDs;
    project.selection = document.selection;
    project.savedSelection = document.savedSelection;
    project.alphaChannels = document.alphaChannels;
    project.layerComps = document.layerComps.get();
    project.selectedLayerCompID = document.selectedLayerCompID;
    project.savedPaths = document.savedPaths;
    project.selectedSavedPathID = document.selectedSavedPathID;
    project.guides = document.guides;
    project.slices = document.slices;
    project.hotspots = document.hotspots;
    project.areExtrasVisible = document.areExtrasVisible;
    project.areGuidesVisible = document.areGuidesVisible;
    project.areGuidesLocked = document.areGuidesLocked;
    project.areRulersVisible = document.areRulersVisible;
    project.isGuideSnappingEnabled = document.isGuideSnappingEnabled;
    project.areSelectionEdgesVisible = document.areSelectionEdgesVisible;
    project.areTransformControlsVisible = document.areTransformControlsVisible;
    project.isGridVisible = document.isGridVisible;
    project.isGridSnappingEnabled = document.isGridSnappingEnabled;
    project.gridSpacing = document.gridSpacing;
    project.designCanvasMetadata = document.designCanvasMetadata;
    project.globalLightAngle = document.globalLightAngle;

    project.niltComponentTheme = componentTheme;
    project.niltLocalThemeTokenSnapshot = localThemeTokenSnapshot;
    // Without sampler points the field is left as the project was created instead of being given
    // an empty list.
    if (!colorSamplerPoints.empty()) {
        std::vector<ImageEditorProjectColorSamplerPoint> points;
        points.reserve(colorSamplerPoints.size());
        for (const ImageEditorColorSamplerPoint& point : colorSamplerPoints)
            points.push_back(makeProjectColorSamplerPoint(point));
        project.colorSamplerPoints = std::move(points);
    }
    project.colorSamplerReadoutMode = readoutMode;
    project.colorSamplerSampleSize = sampleSize;
    project.colorSamplerSource = samplerSource;
    project.colorSamplerIgnoresAdjustmentLayers = samplersIgnoreAdjustmentLayers;

    // Only the titles of the history entries go into the project, in the document's order.
    project.historyTitles.reserve(document.history.size());
    for (const ImageEditorHistoryEntry& entry : document.history)
        project.historyTitles.push_back(entry.title);
    return project;
}

std::expected<std::optional<std::vector<ImageEditorProjectSmartObjectSource>>, ImageEditorProjectDocumentError>
collectSmartObjectSources(const ImageEditorDocumentLayers& layers, const ImageEditorProjectImageEncoder& imageEncoder)
{
    // Does the source half of makeProjectDocument by itself: same plan, same failure rule, but no
    // layer bitmaps in the batch, so plan index and job index are equal.
    const std::vector<SourcePlan> plan = planSources(layers);
    std::vector<EncodingJob> jobs;
    jobs.reserve(plan.size());
    for (const SourcePlan& source : plan)
        addJob(jobs, layers[source.layerIndex].image);
    // With an empty plan this encodes nothing, and the result below is a success without a list.
    encodeAll(jobs, imageEncoder);
    return assembleSources(layers, plan, jobs, 0);
}

std::expected<ImageEditorProjectLayer, ImageEditorProjectDocumentError>
makeProjectLayer(const ImageEditorLayer& layer, const std::set<QUuid>& storedSourceIDs,
                 const ImageEditorProjectImageEncoder& imageEncoder)
{
    // The job list is local to this one layer and holds at most four bitmaps: image, mask, cutout
    // mask and Figma fill source. The indices in layerJobs are valid for this list alone.
    std::vector<EncodingJob> jobs;
    const LayerJobs layerJobs = addLayerJobs(jobs, layer, storedSourceIDs);
    encodeAll(jobs, imageEncoder);
    return projectDocumentWritingAssembleLayer(layer, layerJobs, jobs);
}

ImageEditorProjectColorSamplerPoint makeProjectColorSamplerPoint(const ImageEditorColorSamplerPoint& samplerPoint)
{
    return {samplerPoint.id, samplerPoint.point};
}

} // namespace nilt
