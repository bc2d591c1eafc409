/*
 * Packs selected layers, with everything nested in them, into a versioned JSON archive and
 * rebuilds layers with fresh ids from such an archive. Writing widens the selection to whole
 * subtrees, copies those layers in document order and cuts references that lead out of the copied
 * set. Reading decodes and checks all the records first, then converts them, gives each a new id
 * and rewires parents, links, component masters and roots through one table from old ids to new.
 * Both directions return nothing instead of a partial result, and both judge clipping masks by the
 * parents the layers had before any rewiring.
 */
#include "layers/NiltLayerClipboardArchive.h"

#include "layers/ImageEditorLayerCompositeHierarchy.h"

#include "document/ImageEditorLayerNesting.h"
#include "document/layers/ImageEditorLayerLookup.h"
#include "formats/project/ImageEditorProjectDocumentReading.h"
#include "formats/project/ImageEditorProjectDocumentWriting.h"
#include "formats/project/ImageEditorProjectLayer.h"
#include "layers/ImageEditorLayerHierarchyDuplication.h"
#include "platform/JsonFields.h"
#include "platform/JsonParsing.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMimeData>

#include <cmath>
#include <unordered_map>

namespace nilt::NiltLayerClipboardArchive {
namespace {

// Read accepts this number only, so raising it makes archives written with the earlier one
// unreadable.
constexpr int archiveVersion = 1;

struct UuidHash {
    std::size_t operator()(const QUuid& id) const noexcept { return qHash(id); }
};
using LayerLookup = std::unordered_map<QUuid, const ImageEditorLayer*, UuidHash>;

// The table points into `layers`, so that container must outlive it and keep its elements in
// place. Of layers sharing an id, the first is kept.
LayerLookup lookupOf(const Layers& layers)
{
    LayerLookup lookup;
    lookup.reserve(layers.size());
    for (const ImageEditorLayer& layer : layers)
        lookup.emplace(layer.id, &layer);
    return lookup;
}

bool isFiniteFrame(const QRectF& frame)
{
    const QRectF r = frame.normalized();
    return std::isfinite(r.x()) && std::isfinite(r.y()) && std::isfinite(r.width()) && std::isfinite(r.height());
}

// Normalizing first lets a frame drawn backwards pass: x 10 with width -4 becomes x 6 with width
// 4. A width or height of zero fails.
bool isUsableFrame(const QRectF& frame)
{
    const QRectF r = frame.normalized();
    return isFiniteFrame(frame) && r.width() > 0 && r.height() > 0;
}

// Clipping bases among `layers` with the parents as given in `groupIDs`
// (the copied layers keep their document parents for this test).
std::optional<QUuid> clippingBaseIn(const Layers& layers, const std::vector<std::optional<QUuid>>& groupIDs,
                                    std::size_t position)
{
    if (position >= layers.size() || position == 0 || !layers[position].isClippingMask)
        return std::nullopt;
    // `groupIDs` runs parallel to `layers`, entry for entry, and is indexed without a check of its
    // length.
    const std::optional<QUuid>& parent = groupIDs[position];
    // Looks downwards from the entry just below, so position 3 tries 2, 1 and 0; testing before
    // the decrement keeps the unsigned index from wrapping. Other clipping masks are passed over,
    // which gives a run of masks the same base, and a candidate with another parent does not end
    // the search.
    for (std::size_t i = position; i-- > 0;) {
        const ImageEditorLayer& candidate = layers[i];
        if (candidate.isGroup() || candidate.isAdjustmentLayer() || candidate.isFilterLayer()
            || candidate.isClippingMask)
            continue;
        if (groupIDs[i] == parent)
            return candidate.id;
    }
    return std::nullopt;
}

std::vector<std::optional<QUuid>> groupIDsOf(const Layers& layers)
{
    std::vector<std::optional<QUuid>> ids;
    ids.reserve(layers.size());
    for (const ImageEditorLayer& layer : layers)
        ids.push_back(layer.groupID);
    return ids;
}

std::optional<QUuid> uuidFrom(const QJsonValue& value)
{
    return value.isString() ? uuidFromText(value.toString()) : std::nullopt;
}

} // namespace

std::set<QUuid> subtreeLayerIDs(const std::set<QUuid>& rootIDs, const Layers& layers)
{
    std::set<QUuid> result;
    // Overlapping subtrees collapse in the set, so a root nested in another root adds nothing
    // twice.
    for (const QUuid& root : rootIDs)
        result.merge(ImageEditorLayerCompositeHierarchy::subtreeLayerIDs(root, layers));
    return result;
}

// Climbs from the layer through its enclosing groups and returns the first id found among the
// roots, which may be the layer itself.
std::optional<QUuid> rootContaining(const std::optional<QUuid>& layerID, const std::set<QUuid>& rootIDs,
                                    const Layers& layers)
{
    if (!layerID)
        return std::nullopt;
    const LayerLookup lookup = lookupOf(layers);
    // Ends the climb when parents form a ring: with A in B and B in A, the second arrival at A
    // gives nothing instead of looping forever.
    std::set<QUuid> visited{*layerID};
    QUuid current = *layerID;
    while (true) {
        if (rootIDs.contains(current))
            return current;
        const auto found = lookup.find(current);
        if (found == lookup.end() || !found->second->groupID)
            return std::nullopt;
        current = *found->second->groupID;
        if (!visited.insert(current).second)
            return std::nullopt;
    }
}

std::optional<QUuid> clippingBaseID(const Layers& layers, std::size_t position)
{
    return clippingBaseIn(layers, groupIDsOf(layers), position);
}

std::optional<QByteArray> write(const Layers& layers, const std::set<QUuid>& selectedLayerIDs,
                                const std::optional<QUuid>& selectedLayerID)
{
    const std::set<QUuid> roots = ImageEditorLayerHierarchyDuplication::selectedRootLayerIDs(layers, selectedLayerIDs);
    if (roots.empty())
        return std::nullopt;
    const std::set<QUuid> included = subtreeLayerIDs(roots, layers);
    // The limit counts the nested layers too, not just the selected roots.
    if (included.size() > maxLayers)
        return std::nullopt;
    Layers copied;
    // Going through the document, not the id set, keeps the stacking order that the search for
    // clipping bases depends on.
    for (const ImageEditorLayer& layer : layers) {
        if (included.contains(layer.id))
            copied.push_back(layer);
    }
    const LayerLookup copiedByID = lookupOf(copied);
    // Taken before the records lose parents that were not copied. A mask and its base copied out
    // of group G without G itself still share G here, so the mask keeps its clipping although both
    // records end up at the top level.
    const std::vector<std::optional<QUuid>> documentParents = groupIDsOf(copied);

    QJsonArray records;
    for (std::size_t i = 0; i < copied.size(); ++i) {
        const ImageEditorLayer& layer = copied[i];
        std::expected<ImageEditorProjectLayer, ImageEditorProjectDocumentError> record = makeProjectLayer(layer);
        if (!record)
            return std::nullopt;
        if (record->groupID) {
            const auto parent = copiedByID.find(*record->groupID);
            if (parent == copiedByID.end() || !parent->second->isGroup())
                record->groupID.reset();
        }
        // Keeps only links to other copied layers, so the archive names no layer it does not hold.
        std::set<QUuid> links;
        for (const QUuid& linked : layer.linkedLayerIDs) {
            if (linked != layer.id && included.contains(linked))
                links.insert(linked);
        }
        record->linkedLayerIDs = std::move(links);
        if (record->niltComponentInstance && record->niltComponentInstance->masterID
            && !included.contains(*record->niltComponentInstance->masterID))
            record->niltComponentInstance->masterID.reset();
        // A mask whose base was left behind is stored as an ordinary layer.
        if (layer.isClippingMask && !clippingBaseIn(copied, documentParents, i))
            record->isClippingMask = false;
        records.append(toJson(*record));
    }

    // Listed in document order, not in the order of the set, so the last entry is the topmost
    // root. The fallback below relies on that, and on at least one root being in `layers`.
    QJsonArray rootIDs;
    for (const ImageEditorLayer& layer : layers) {
        if (roots.contains(layer.id))
            rootIDs.append(uuidToJson(layer.id));
    }
    std::optional<QUuid> primary = rootContaining(selectedLayerID, roots, layers);
    if (!primary)
        primary = uuidFromText(rootIDs.last().toString());

    QJsonObject archive;
    archive.insert(QStringLiteral("version"), archiveVersion);
    archive.insert(QStringLiteral("layers"), records);
    archive.insert(QStringLiteral("rootIDs"), rootIDs);
    if (primary)
        archive.insert(QStringLiteral("primaryRootID"), uuidToJson(*primary));
    QByteArray data = QJsonDocument(archive).toJson(QJsonDocument::Compact);
    // The same size limit applies when reading, so an archive that passes here is not refused for
    // its length later.
    if (data.isEmpty() || data.size() > maxBytes)
        return std::nullopt;
    return data;
}

// Looks at the format and the size only; read can still return nothing for data accepted here.
bool canRead(const QMimeData* mimeData)
{
    const QString type = QString::fromLatin1(pasteboardType);
    if (!mimeData || !mimeData->hasFormat(type))
        return false;
    const qsizetype size = mimeData->data(type).size();
    return size > 0 && size <= maxBytes;
}

std::optional<NiltRestoredLayerClipboardArchive> read(const QMimeData* mimeData, double dx, double dy)
{
    if (!std::isfinite(dx) || !std::isfinite(dy) || !canRead(mimeData))
        return std::nullopt;
    return read(mimeData->data(QString::fromLatin1(pasteboardType)), dx, dy);
}

std::optional<NiltRestoredLayerClipboardArchive> read(const QByteArray& data, double dx, double dy)
{
    if (!std::isfinite(dx) || !std::isfinite(dy) || data.isEmpty() || data.size() > maxBytes)
        return std::nullopt;
    const QJsonDocument document = JsonParsing::parse(data);
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject archive = document.object();
    const std::optional<qint64> version = integerFromJson(archive.value(QStringLiteral("version")));
    if (!version || *version != archiveVersion)
        return std::nullopt;
    const QJsonValue layersValue = archive.value(QStringLiteral("layers"));
    const QJsonValue rootsValue = archive.value(QStringLiteral("rootIDs"));
    if (!layersValue.isArray() || !rootsValue.isArray())
        return std::nullopt;
    const QJsonArray records = layersValue.toArray();
    const QJsonArray rootTexts = rootsValue.toArray();
    if (records.isEmpty() || std::size_t(records.size()) > maxLayers || rootTexts.isEmpty())
        return std::nullopt;

    // Decode every record first: the id checks need them all, and a record
    // the project reader refuses fails the whole archive.
    std::vector<ImageEditorProjectLayer> projectLayers;
    projectLayers.reserve(std::size_t(records.size()));
    std::set<QUuid> recordIDs;
    for (const QJsonValue& value : records) {
        std::expected<ImageEditorProjectLayer, QString> record = fromJson<ImageEditorProjectLayer>(value);
        // A repeated id fails the archive, because the tables below can hold just one layer per
        // id.
        if (!record || !recordIDs.insert(record->id).second)
            return std::nullopt;
        projectLayers.push_back(std::move(*record));
    }
    std::vector<QUuid> roots;
    std::set<QUuid> rootSet;
    for (const QJsonValue& value : rootTexts) {
        const std::optional<QUuid> id = uuidFrom(value);
        if (!id || !recordIDs.contains(*id) || !rootSet.insert(*id).second)
            return std::nullopt;
        roots.push_back(*id);
    }
    std::optional<QUuid> primary;
    // An absent or null value is allowed and leaves the choice to the end of the function; any
    // other value must be the id of a record.
    if (const QJsonValue value = archive.value(QStringLiteral("primaryRootID"));
        !value.isUndefined() && !value.isNull()) {
        primary = uuidFrom(value);
        if (!primary || !recordIDs.contains(*primary))
            return std::nullopt;
    }

    Layers converted;
    converted.reserve(projectLayers.size());
    for (ImageEditorProjectLayer& record : projectLayers) {
        std::expected<ImageEditorLayer, ImageEditorProjectDocumentError> layer = layerFromProject(record);
        if (!layer || !isUsableFrame(layer->frame))
            return std::nullopt;
        // The converted layer keeps the record's id, which the rewiring
        // below relies on; a reader that renewed ids would break it.
        if (layer->id != record.id)
            return std::nullopt;
        converted.push_back(std::move(*layer));
        // Releases each decoded record once converted, so the whole stack is not held in both
        // forms. The id comparison has to come before this.
        record = {};
    }

    // All new ids are made before any rewiring, since a layer may refer to one that comes later in
    // the list.
    std::unordered_map<QUuid, QUuid, UuidHash> renewed;
    for (const ImageEditorLayer& layer : converted)
        renewed.emplace(layer.id, QUuid::createUuid());
    const LayerLookup byOldID = lookupOf(converted);
    const std::vector<std::optional<QUuid>> oldParents = groupIDsOf(converted);
    // Gives nothing for an id outside the archive, which is how links and masters pointing
    // elsewhere get dropped.
    auto newID = [&](const QUuid& old) -> std::optional<QUuid> {
        const auto found = renewed.find(old);
        return found == renewed.end() ? std::nullopt : std::optional<QUuid>(found->second);
    };

    NiltRestoredLayerClipboardArchive restored;
    restored.layers.reserve(converted.size());
    for (std::size_t i = 0; i < converted.size(); ++i) {
        // A copy, not a move: `byOldID` points into `converted`, and the base search for later
        // layers still reads the earlier ones.
        ImageEditorLayer layer = converted[i];
        layer.id = *newID(converted[i].id);
        layer.frame.translate(dx, dy);
        // Finite inputs can still overflow: x at 1e308 moved by 1e308 becomes infinite.
        if (!isFiniteFrame(layer.frame))
            return std::nullopt;
        std::optional<QUuid> parent;
        if (oldParents[i]) {
            const auto found = byOldID.find(*oldParents[i]);
            if (found != byOldID.end() && found->second->isGroup())
                parent = newID(*oldParents[i]);
        }
        layer.groupID = parent;
        std::set<QUuid> links;
        for (const QUuid& linked : converted[i].linkedLayerIDs) {
            if (const std::optional<QUuid> id = newID(linked); id && *id != layer.id)
                links.insert(*id);
        }
        layer.linkedLayerIDs = std::move(links);
        if (layer.niltComponentInstance && layer.niltComponentInstance->masterID)
            layer.niltComponentInstance.edit().masterID = newID(*layer.niltComponentInstance->masterID);
        // Asks the unchanged layers and their old parents, because `restored` is only partly
        // filled at this point.
        if (layer.isClippingMask && !clippingBaseIn(converted, oldParents, i))
            layer.isClippingMask = false;
        restored.layers.push_back(std::move(layer));
    }
    // Links are mutual in a document; a crafted archive may list them one way.
    std::unordered_map<QUuid, std::size_t, UuidHash> indexByNewID;
    for (std::size_t i = 0; i < restored.layers.size(); ++i)
        indexByNewID.emplace(restored.layers[i].id, i);
    for (std::size_t i = 0; i < restored.layers.size(); ++i) {
        // Iterates over a copy, so the inserts below cannot disturb the loop. If A lists B and B
        // lists nothing, B gains A here.
        const std::set<QUuid> links = restored.layers[i].linkedLayerIDs;
        for (const QUuid& linked : links) {
            if (const auto found = indexByNewID.find(linked); found != indexByNewID.end())
                restored.layers[found->second].linkedLayerIDs.insert(restored.layers[i].id);
        }
    }
    // A parent that is missing or no group was dropped above; groups inside
    // each other are no tree to paste.
    if (ImageEditorLayerNesting::treeFault(restored.layers))
        return std::nullopt;
    for (const QUuid& root : roots)
        restored.selectedRootIDs.insert(*newID(root));
    if (restored.selectedRootIDs.empty())
        return std::nullopt;
    // The roots were renewed just above, so the topmost one is searched for by new ids.
    restored.primaryRootID = primary ? newID(*primary) : topmostLayerIDIn(restored.layers, restored.selectedRootIDs);
    return restored;
}

} // namespace nilt::NiltLayerClipboardArchive
