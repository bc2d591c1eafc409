#include "formats/project/ImageEditorProjectDocument.h"

#include "document/ImageEditorLayerNesting.h"
#include "document/project/ImageEditorProjectEncoding.h"
#include "document/project/ImageEditorProjectRasterData.h"
#include "document/project/ProjectStreamedObjectReader.h"
#include "document/project/ProjectRecordFields.h"
#include "platform/JsonGeometry.h"
#include "platform/L10n.h"
#include "platform/MemoryHeadroom.h"

#include <QJsonArray>

#include <algorithm>
#include <array>

namespace nilt {
namespace {

const QLatin1String projectLayersKey("layers");

template <typename T>
QJsonArray recordsToJson(const std::vector<T>& records)
{
    // Made on a save's worker while the window paints: the value trees of
    // thousands of layers leave it its share.
    QJsonArray array;
    for (std::size_t index = 0; index < records.size(); ++index) {
        MemoryHeadroom::requireRoomBesideTheWindowFor(index);
        array.append(toJson(records[index]));
    }
    return array;
}

template <typename T>
std::expected<std::vector<T>, QString> recordsFromJson(const QJsonValue& value)
{
    return decodeArray<T>(value, [](const QJsonValue& element) { return fromJson<T>(element); });
}

std::expected<std::vector<QString>, QString> textsFromJson(const QJsonValue& value)
{
    return decodeArray<QString>(value, textFromJson);
}

} // namespace

QJsonObject toJson(const ImageEditorProjectSmartObjectSource& source)
{
    return QJsonObject{
        {QStringLiteral("sourceID"), uuidToJson(source.sourceID)},
        {QStringLiteral("imageData"), ImageEditorProjectRasterData::payloadToJson(source.imageData)},
    };
}

template <>
std::expected<ImageEditorProjectSmartObjectSource, QString>
fromJson<ImageEditorProjectSmartObjectSource>(const QJsonValue& value)
{
    if (!value.isObject())
        return std::unexpected(QStringLiteral("expected an object"));
    ImageEditorProjectSmartObjectSource source;
    JsonFieldReader reader(value.toObject());
    reader.requiredWith(QLatin1String("sourceID"), source.sourceID, idFromJson);
    reader.requiredWith(QLatin1String("imageData"), source.imageData, ImageEditorProjectRasterData::payloadFromJson);
    if (reader.hasError())
        return std::unexpected(*reader.error());
    return source;
}

namespace {

// The record's object, with or without its layers.
QJsonObject documentJson(const ImageEditorProjectDocument& document, bool withLayers)
{
    QJsonArray historyTitles;
    for (const QString& title : document.historyTitles)
        historyTitles.append(title);
    QJsonObject object{
        {QStringLiteral("formatVersion"), document.formatVersion},
        {QStringLiteral("appVersion"), document.appVersion},
        {QStringLiteral("sourceName"), document.sourceName},
        {QStringLiteral("canvasSize"), sizeToJson(document.canvasSize)},
        {QStringLiteral("selectedLayerIDs"), idsToJson(document.selectedLayerIDs)},
        {QStringLiteral("alphaChannels"), recordsToJson(document.alphaChannels)},
        {QStringLiteral("historyTitles"), historyTitles},
    };

    const auto insert = [&object](const char* key, const auto& field, const auto& convert) {
        if (field)
            object.insert(QLatin1String(key), convert(*field));
    };
    const auto plain = [](const auto& value) { return QJsonValue(value); };
    const auto record = [](const auto& value) { return QJsonValue(toJson(value)); };
    const auto records = [](const auto& values) { return QJsonValue(recordsToJson(values)); };
    const auto name = [](const auto& value) { return QJsonValue(toString(value)); };
    const auto id = [](const QUuid& value) { return uuidToJson(value); };

    insert("smartObjectSources", document.smartObjectSources, records);
    insert("selectedLayerID", document.selectedLayerID, id);
    insert("selection", document.selection, record);
    insert("savedSelection", document.savedSelection, record);
    insert("layerComps", document.layerComps, records);
    insert("selectedLayerCompID", document.selectedLayerCompID, id);
    insert("savedPaths", document.savedPaths, records);
    insert("selectedSavedPathID", document.selectedSavedPathID, id);
    insert("guides", document.guides, records);
    insert("slices", document.slices, records);
    insert("hotspots", document.hotspots, records);
    insert("areExtrasVisible", document.areExtrasVisible, plain);
    insert("areGuidesVisible", document.areGuidesVisible, plain);
    insert("areGuidesLocked", document.areGuidesLocked, plain);
    insert("areRulersVisible", document.areRulersVisible, plain);
    insert("isGuideSnappingEnabled", document.isGuideSnappingEnabled, plain);
    insert("areSelectionEdgesVisible", document.areSelectionEdgesVisible, plain);
    insert("areTransformControlsVisible", document.areTransformControlsVisible, plain);
    insert("isGridVisible", document.isGridVisible, plain);
    insert("isGridSnappingEnabled", document.isGridSnappingEnabled, plain);
    insert("gridSpacing", document.gridSpacing, plain);
    insert("designCanvasMetadata", document.designCanvasMetadata, record);
    insert("niltComponentTheme", document.niltComponentTheme, name);
    insert("niltLocalThemeTokenSnapshot", document.niltLocalThemeTokenSnapshot, record);
    insert("globalLightAngle", document.globalLightAngle, plain);
    insert("colorSamplerPoints", document.colorSamplerPoints, records);
    insert("colorSamplerReadoutMode", document.colorSamplerReadoutMode, name);
    insert("colorSamplerSampleSize", document.colorSamplerSampleSize, name);
    insert("colorSamplerSource", document.colorSamplerSource, name);
    insert("colorSamplerIgnoresAdjustmentLayers", document.colorSamplerIgnoresAdjustmentLayers, plain);
    if (withLayers)
        object.insert(projectLayersKey, recordsToJson(document.layers));
    return object;
}

} // namespace

QJsonObject toJson(const ImageEditorProjectDocument& document) { return documentJson(document, true); }

std::expected<QByteArray, QString> projectEncodingDigest(const ImageEditorProjectDocument& shell,
                                                         std::size_t layerCount,
                                                         const std::function<QJsonValue(std::size_t)>& layer,
                                                         ImageEditorProjectEncoding::Layout layout)
{
    return ImageEditorProjectEncoding::digest(documentJson(shell, false), {projectLayersKey, layerCount, layer}, layout,
                                              ImageEditorProjectEncoding::PayloadTable::current());
}

namespace {

using ProjectLayersReader =
    std::function<std::expected<std::vector<ImageEditorProjectLayer>, QString>(const QJsonValue&)>;

// The record of `object`, its layers read by `readLayers` in their turn.
std::expected<ImageEditorProjectDocument, QString> projectDocumentFromObject(const QJsonObject& object,
                                                                             const ProjectLayersReader& readLayers)
{
    ImageEditorProjectDocument document;
    JsonFieldReader reader(object);
    const auto key = [](const char* text) { return QLatin1String(text); };

    reader.required(key("formatVersion"), document.formatVersion);
    reader.required(key("appVersion"), document.appVersion);
    reader.required(key("sourceName"), document.sourceName);
    reader.requiredWith(key("canvasSize"), document.canvasSize, sizeFromJson);
    // A canvas no bitmap can be made for is refused as a malformed value,
    // before any layer is read.
    if (!reader.hasError() && !isReadableProjectCanvasSize(document.canvasSize)) {
        reader.fail(QStringLiteral("canvasSize: out of range %1 x %2")
                        .arg(document.canvasSize.width())
                        .arg(document.canvasSize.height()));
    }
    reader.requiredWith(key("layers"), document.layers, readLayers);
    reader.optionalWith(key("smartObjectSources"), document.smartObjectSources,
                        recordsFromJson<ImageEditorProjectSmartObjectSource>);
    reader.optionalWith(key("selectedLayerID"), document.selectedLayerID, idFromJson);
    reader.requiredWith(key("selectedLayerIDs"), document.selectedLayerIDs, idSetFromJson);
    reader.optionalWith(key("selection"), document.selection, fromJson<ImageEditorSelection>);
    reader.optionalWith(key("savedSelection"), document.savedSelection, fromJson<ImageEditorSelection>);
    reader.requiredWith(key("alphaChannels"), document.alphaChannels, recordsFromJson<ImageEditorAlphaChannel>);
    reader.optionalWith(key("layerComps"), document.layerComps, recordsFromJson<ImageEditorLayerComp>);
    reader.optionalWith(key("selectedLayerCompID"), document.selectedLayerCompID, idFromJson);
    reader.optionalWith(key("savedPaths"), document.savedPaths, recordsFromJson<ImageEditorSavedPath>);
    reader.optionalWith(key("selectedSavedPathID"), document.selectedSavedPathID, idFromJson);
    reader.optionalWith(key("guides"), document.guides, recordsFromJson<ImageEditorGuide>);
    reader.optionalWith(key("slices"), document.slices, recordsFromJson<ImageEditorSlice>);
    reader.optionalWith(key("hotspots"), document.hotspots, recordsFromJson<ImageEditorHotspot>);
    reader.optional(key("areExtrasVisible"), document.areExtrasVisible);
    reader.optional(key("areGuidesVisible"), document.areGuidesVisible);
    reader.optional(key("areGuidesLocked"), document.areGuidesLocked);
    reader.optional(key("areRulersVisible"), document.areRulersVisible);
    reader.optional(key("isGuideSnappingEnabled"), document.isGuideSnappingEnabled);
    reader.optional(key("areSelectionEdgesVisible"), document.areSelectionEdgesVisible);
    reader.optional(key("areTransformControlsVisible"), document.areTransformControlsVisible);
    reader.optional(key("isGridVisible"), document.isGridVisible);
    reader.optional(key("isGridSnappingEnabled"), document.isGridSnappingEnabled);
    reader.optional(key("gridSpacing"), document.gridSpacing);
    reader.optionalWith(key("designCanvasMetadata"), document.designCanvasMetadata, fromJson<NiltDesignCanvasMetadata>);
    reader.optional(key("niltComponentTheme"), document.niltComponentTheme);
    reader.optionalWith(key("niltLocalThemeTokenSnapshot"), document.niltLocalThemeTokenSnapshot,
                        fromJson<NiltComponentThemeTokenSnapshot>);
    reader.optional(key("globalLightAngle"), document.globalLightAngle);
    reader.optionalWith(key("colorSamplerPoints"), document.colorSamplerPoints,
                        recordsFromJson<ImageEditorProjectColorSamplerPoint>);
    reader.optional(key("colorSamplerReadoutMode"), document.colorSamplerReadoutMode);
    reader.optional(key("colorSamplerSampleSize"), document.colorSamplerSampleSize);
    reader.optional(key("colorSamplerSource"), document.colorSamplerSource);
    reader.optional(key("colorSamplerIgnoresAdjustmentLayers"), document.colorSamplerIgnoresAdjustmentLayers);
    reader.requiredWith(key("historyTitles"), document.historyTitles, textsFromJson);
    if (reader.hasError())
        return std::unexpected(*reader.error());
    return document;
}

} // namespace

template <>
std::expected<ImageEditorProjectDocument, QString> fromJson<ImageEditorProjectDocument>(const QJsonValue& value)
{
    if (!value.isObject())
        return std::unexpected(QStringLiteral("expected an object"));
    return projectDocumentFromObject(value.toObject(), recordsFromJson<ImageEditorProjectLayer>);
}

ImageEditorProjectDocument ImageEditorProjectDocument::withoutLayers() const
{
    // A new field is copied here too: the size stands guard over the list.
    static_assert(sizeof(ImageEditorProjectDocument) == 944, "copy the new field in withoutLayers()");
    ImageEditorProjectDocument copy;
    copy.formatVersion = formatVersion;
    copy.appVersion = appVersion;
    copy.sourceName = sourceName;
    copy.canvasSize = canvasSize;
    copy.smartObjectSources = smartObjectSources;
    copy.selectedLayerID = selectedLayerID;
    copy.selectedLayerIDs = selectedLayerIDs;
    copy.selection = selection;
    copy.savedSelection = savedSelection;
    copy.alphaChannels = alphaChannels;
    copy.layerComps = layerComps;
    copy.selectedLayerCompID = selectedLayerCompID;
    copy.savedPaths = savedPaths;
    copy.selectedSavedPathID = selectedSavedPathID;
    copy.guides = guides;
    copy.slices = slices;
    copy.hotspots = hotspots;
    copy.areExtrasVisible = areExtrasVisible;
    copy.areGuidesVisible = areGuidesVisible;
    copy.areGuidesLocked = areGuidesLocked;
    copy.areRulersVisible = areRulersVisible;
    copy.isGuideSnappingEnabled = isGuideSnappingEnabled;
    copy.areSelectionEdgesVisible = areSelectionEdgesVisible;
    copy.areTransformControlsVisible = areTransformControlsVisible;
    copy.isGridVisible = isGridVisible;
    copy.isGridSnappingEnabled = isGridSnappingEnabled;
    copy.gridSpacing = gridSpacing;
    copy.designCanvasMetadata = designCanvasMetadata;
    copy.niltComponentTheme = niltComponentTheme;
    copy.niltLocalThemeTokenSnapshot = niltLocalThemeTokenSnapshot;
    copy.globalLightAngle = globalLightAngle;
    copy.colorSamplerPoints = colorSamplerPoints;
    copy.colorSamplerReadoutMode = colorSamplerReadoutMode;
    copy.colorSamplerSampleSize = colorSamplerSampleSize;
    copy.colorSamplerSource = colorSamplerSource;
    copy.colorSamplerIgnoresAdjustmentLayers = colorSamplerIgnoresAdjustmentLayers;
    copy.historyTitles = historyTitles;
    return copy;
}

std::expected<QByteArray, QString> ImageEditorProjectDocument::encodedDigest() const
{
    ImageEditorProjectEncoding::PayloadTable payloads;
    return projectEncodingDigest(
        withoutLayers(), layers.size(), [this](std::size_t index) { return QJsonValue(toJson(layers[index])); },
        ImageEditorProjectEncoding::Layout::pretty);
}

std::expected<QByteArray, QString> ImageEditorProjectDocument::encodedData() const
{
    // Payloads go into the text straight from their bytes.
    ImageEditorProjectEncoding::PayloadTable payloads;
    const QJsonObject tree = toJson(*this);
    return ImageEditorProjectEncoding::encode(tree, ImageEditorProjectEncoding::Layout::pretty, &payloads);
}

namespace {

// What the tree check reads of one stored layer, before its record is built.
ImageEditorLayerNesting::Link storedLayerTreeLink(const QJsonObject& layer)
{
    return {uuidFromText(layer.value(QLatin1String("id")).toString()).value_or(QUuid()),
            uuidFromText(layer.value(QLatin1String("groupID")).toString()),
            layer.value(QLatin1String("kind")).toObject().value(QLatin1String("type")).toString()
                == QLatin1String("group"),
            layer.value(QLatin1String("name")).toString()};
}

// Judged from the stored layers before any record is used: every walk of a
// layer tree costs about its depth for each layer, so a project whose layers
// are no tree, or one nested too deep, is refused as a whole. An id that
// does not parse is left to the record's own reader.
std::optional<QString> layerTreeFault(const std::vector<ImageEditorLayerNesting::Link>& links)
{
    const std::optional<ImageEditorLayerNesting::TreeFault> fault = ImageEditorLayerNesting::treeFault(links);
    if (!fault)
        return std::nullopt;
    if (fault->kind == ImageEditorLayerNesting::TreeFault::Kind::tooDeep)
        return L10n::format(QStringLiteral("imageEditor.project.error.nestingTooDeep"),
                            qint64(ImageEditorLayerNesting::maximumDepth));
    return L10n::format(QStringLiteral("imageEditor.project.error.layerTree"),
                        ImageEditorLayerNesting::faultDescription(*fault, links[std::size_t(fault->index)].name));
}

// The layers of a file as its parser hands them out, last first, each
// turned into its record at once, so that one layer's value tree lives at a
// time. Records are kept in the order handed until `inFileOrder`.
struct StreamedProjectLayers {
    std::vector<ImageEditorLayerNesting::Link> links;
    std::vector<ImageEditorProjectLayer> records;
    // The first layer that does not read, as the array's reader names it:
    // the lowest index, whatever the order they come in.
    std::optional<QString> error;
    std::size_t lastIndex = 0;

    void take(std::size_t index, const QJsonValue& value)
    {
        if (links.empty() || index >= lastIndex) {
            *this = StreamedProjectLayers();
            // Reserved, not grown: a grown vector holds its old and new
            // storage at once, and untouched storage costs no memory.
            links.reserve(index + 1);
            records.reserve(index + 1);
        }
        lastIndex = index;
        // Read on the open's worker while the window paints: the records of
        // thousands of layers leave it its share.
        MemoryHeadroom::requireRoomBesideTheWindowFor(index);
        links.push_back(storedLayerTreeLink(value.toObject()));
        std::expected<ImageEditorProjectLayer, QString> record = fromJson<ImageEditorProjectLayer>(value);
        if (!record) {
            error = QStringLiteral("[%1]: %2").arg(index).arg(record.error());
            records = {};
        } else if (!error) {
            records.push_back(std::move(*record));
        }
    }

    void inFileOrder()
    {
        std::ranges::reverse(links);
        std::ranges::reverse(records);
    }

    // The same for layers handed first to last: the first that does not
    // read is the lowest, and no record is made after it. `watch` is told
    // of each record made.
    void takeNext(std::size_t index, const QJsonValue& value, const ImageEditorProjectDocument::LayerWatch& watch)
    {
        MemoryHeadroom::requireRoomBesideTheWindowFor(index);
        links.push_back(storedLayerTreeLink(value.toObject()));
        if (error)
            return;
        std::expected<ImageEditorProjectLayer, QString> record = fromJson<ImageEditorProjectLayer>(value);
        if (!record) {
            error = QStringLiteral("[%1]: %2").arg(index).arg(record.error());
            records = {};
            return;
        }
        if (watch.read)
            watch.read(index, *record);
        records.push_back(std::move(*record));
    }
};

// The record of a file's object whose layers were read apart, into `layers`.
std::expected<ImageEditorProjectDocument, QString> documentOfStreamedLayers(const QJsonObject& object,
                                                                            StreamedProjectLayers& layers)
{
    if (std::optional<QString> fault = layerTreeFault(layers.links))
        return std::unexpected(std::move(*fault));
    // A value of the layers that is no array stays in the object for the
    // array reader to refuse.
    return projectDocumentFromObject(
        object, [&layers](const QJsonValue& value) -> std::expected<std::vector<ImageEditorProjectLayer>, QString> {
            if (!value.isArray())
                return recordsFromJson<ImageEditorProjectLayer>(value);
            if (layers.error)
                return std::unexpected(*layers.error);
            return std::move(layers.records);
        });
}

} // namespace

namespace {

std::expected<ImageEditorProjectDocument, QString>
decodedWithPayloads(QByteArray bytes, ImageEditorProjectEncoding::PayloadTable& payloads)
{
    StreamedProjectLayers layers;
    const auto object = ImageEditorProjectEncoding::decodeObject(
        std::move(bytes), ImageEditorProjectRasterData::payloadKeys(), payloads, projectLayersKey,
        [&layers](std::size_t index, const QJsonValue& value) { layers.take(index, value); });
    // Where the parser stopped means nothing to the user (after a zeroed
    // tail it lies past the file's end); what does is that the text broke.
    if (!object)
        return std::unexpected(L10n::string(QStringLiteral("imageEditor.project.error.damaged")));
    layers.inFileOrder();
    return documentOfStreamedLayers(*object, layers);
}

} // namespace

std::expected<ImageEditorProjectDocument, QString> ImageEditorProjectDocument::decoded(QByteArray bytes)
{
    // Payloads come out of the text straight into their bytes.
    ImageEditorProjectEncoding::PayloadTable payloads;
    return decodedWithPayloads(std::move(bytes), payloads);
}

namespace {

// The payloads an open leaves in the text: those of the layers' images.
constexpr std::array imageKeys{QLatin1String("imageData")};

} // namespace

std::expected<ImageEditorProjectDocument, QString>
ImageEditorProjectDocument::decodedLeavingImagesInText(QByteArray bytes)
{
    ImageEditorProjectEncoding::PayloadTable payloads(imageKeys);
    return decodedWithPayloads(std::move(bytes), payloads);
}

std::expected<std::expected<ImageEditorProjectDocument, QString>, QString>
ImageEditorProjectDocument::decodedWhileRead(const TextRead& read, const LayerWatch& watch)
{
    std::optional<QByteArray> whole;
    {
        // Each layer's image stays in its text, checked, for its worker to
        // decode as the layer is built; the reading thread only reads.
        ImageEditorProjectEncoding::PayloadTable payloads(imageKeys);
        StreamedProjectLayers layers;
        ProjectStreamedObjectReader reader(
            ImageEditorProjectRasterData::payloadKeys(), payloads, projectLayersKey,
            [&layers, &watch](std::size_t index, const QJsonValue& value) { layers.takeNext(index, value, watch); });
        std::expected<QByteArray, QString> text = read([&reader](QByteArray& kept) { reader.read(kept); });
        if (!text)
            return std::unexpected(std::move(text.error()));
        if (!reader.hasCut()) {
            // Nothing was cut: what was kept is the whole text.
            whole = std::move(*text);
        } else if (std::optional<QJsonObject> object = reader.finish(std::move(*text))) {
            return documentOfStreamedLayers(*object, layers);
        }
    }
    if (watch.forgotten)
        watch.forgotten();
    if (!whole) {
        std::expected<QByteArray, QString> text = read([](QByteArray&) {});
        if (!text)
            return std::unexpected(std::move(text.error()));
        whole = std::move(*text);
    }
    return decodedLeavingImagesInText(std::move(*whole));
}

} // namespace nilt
