#include "editor/project/ImageEditorProjectLayerKeys.h"

#include "document/ImageEditorDocument.h"
#include "document/project/ImageEditorProjectEncoding.h"
#include "editor/project/ImageEditorProjectBaselineBitmaps.h"
#include "formats/project/ImageEditorProjectDocumentWriting.h"

#include <QCryptographicHash>

#include <cstring>
#include <set>

namespace nilt {
namespace {

// What stands for a bitmap's payload: the same pixels give the same bytes
// through one encoder, and a bitmap keeps its cacheKey only while its pixels
// are not written. Never a PNG, so it meets no real payload.
QByteArray identityPayload(const PlatformImage& image, const ImageEditorProjectLentBitmaps* lent)
{
    if (!image.hasBitmap())
        return QByteArrayLiteral("nilt: no bitmap");
    qint64 key = image.bitmap.cacheKey();
    if (lent) {
        if (const ImageEditorProjectLentBitmaps::Lent* loan = lent->find(image))
            key = loan->key;
    }
    // The key at a fixed width, so that a record's text is as long whatever
    // the process has made before.
    return QByteArrayLiteral("nilt: pixels ") + QByteArray::number(quint64(key), 16).rightJustified(16, '0') + ' '
           + QByteArray::number(image.bitmap.width()) + 'x' + QByteArray::number(image.bitmap.height()) + ' '
           + QByteArray::number(int(image.bitmap.format()));
}

const ImageEditorLayerKind::SmartObject* smartObjectOf(const ImageEditorLayer& layer)
{
    return layer.kind.get<ImageEditorLayerKind::SmartObject>();
}

} // namespace

std::vector<std::uint64_t> frozenProjectLayerSerials(const ImageEditorDocumentLayers& layers)
{
    // Frozen, a record is never written in place: a write makes a record of
    // another serial, so one serial is one layer's contents for good.
    std::vector<std::uint64_t> serials;
    serials.reserve(layers.size());
    for (std::size_t index = 0; index < layers.size(); ++index) {
        layers.record(index)->freeze();
        serials.push_back(layers.record(index)->serial);
    }
    return serials;
}

std::optional<ProjectLayerDigest> projectLayerIdentityDigest(const ImageEditorLayer& layer,
                                                             const ImageEditorProjectLentBitmaps* lent)
{
    // Every smart object's source is stored, whichever layer gives it, so
    // whether a layer carries its image is its own kind alone.
    std::set<QUuid> stored;
    if (const auto* smartObject = smartObjectOf(layer))
        stored.insert(smartObject->content.sourceID);
    const auto record = makeProjectLayer(layer, stored, [lent](const PlatformImage& image) {
        return std::optional<QByteArray>(identityPayload(image, lent));
    });
    if (!record)
        return std::nullopt;
    // Hashed as written: the text is never made whole.
    const QJsonValue json(toJson(*record));
    const auto digest = ImageEditorProjectEncoding::digest(
        QJsonObject(), {QLatin1String("layer"), 1, [&json](std::size_t) { return json; }},
        ImageEditorProjectEncoding::Layout::compact);
    if (!digest || digest->size() != projectLayerDigestSize)
        return std::nullopt;
    ProjectLayerDigest bytes;
    std::memcpy(bytes.data(), digest->constData(), bytes.size());
    return bytes;
}

QByteArray projectSourcesIdentityDigest(const ImageEditorDocument& document, const ImageEditorProjectLentBitmaps* lent)
{
    // The writer's plan: each source id once, from its lowest layer.
    QCryptographicHash hash(QCryptographicHash::Blake2b_256);
    std::set<QUuid> seen;
    for (const ImageEditorLayer& layer : document.layers) {
        const auto* smartObject = smartObjectOf(layer);
        if (!smartObject || !seen.insert(smartObject->content.sourceID).second)
            continue;
        const QByteArray id = smartObject->content.sourceID.toRfc4122();
        const QByteArray payload = identityPayload(layer.image, lent);
        hash.addData(id);
        hash.addData(QByteArray::number(payload.size()) + ':');
        hash.addData(payload);
    }
    return hash.result();
}

std::shared_ptr<const ImageEditorProjectLayerKeys>
ImageEditorProjectLayerKeys::of(const ImageEditorDocument& document, const ImageEditorProjectLentBitmaps* lent,
                                std::vector<std::uint64_t> serials)
{
    const ImageEditorDocumentLayers& layers = document.layers;
    if (!serials.empty() && serials.size() != layers.size())
        return nullptr;
    std::shared_ptr<ImageEditorProjectLayerKeys> keys(new ImageEditorProjectLayerKeys());
    keys->serials_ = serials.empty() ? frozenProjectLayerSerials(layers) : std::move(serials);
    keys->digests_.reserve(layers.size());
    for (std::size_t index = 0; index < layers.size(); ++index) {
        const std::optional<ProjectLayerDigest> digest = projectLayerIdentityDigest(layers[index], lent);
        if (!digest)
            return nullptr;
        keys->digests_.push_back(*digest);
    }
    keys->taken_.assign(layers.size(), true);
    keys->sources_ = projectSourcesIdentityDigest(document, lent);
    keys->selection_ = document.selection;
    keys->savedSelection_ = document.savedSelection;
    keys->alphaChannels_ = document.alphaChannels;
    keys->layerComps_ = document.layerComps;
    return keys;
}

std::shared_ptr<const ImageEditorProjectLayerKeys>
ImageEditorProjectLayerKeys::later(std::vector<std::uint64_t> serials,
                                   std::shared_ptr<const ImageEditorDocument> source,
                                   std::shared_ptr<const ImageEditorProjectLentBitmaps> lent)
{
    std::shared_ptr<ImageEditorProjectLayerKeys> keys(new ImageEditorProjectLayerKeys());
    keys->serials_ = std::move(serials);
    keys->digests_.resize(keys->serials_.size());
    keys->taken_.assign(keys->serials_.size(), false);
    keys->sources_ = projectSourcesIdentityDigest(*source, lent.get());
    keys->selection_ = source->selection;
    keys->savedSelection_ = source->savedSelection;
    keys->alphaChannels_ = source->alphaChannels;
    keys->layerComps_ = source->layerComps;
    keys->source_ = std::move(source);
    keys->lent_ = std::move(lent);
    return keys;
}

std::optional<ProjectLayerDigest> ImageEditorProjectLayerKeys::layerDigest(std::size_t index) const
{
    {
        const std::lock_guard lock(mutex_);
        if (taken_[index])
            return digests_[index];
        if (!source_)
            return std::nullopt;
    }
    // Made outside the lock: the copy is only read, and two checks making
    // the same digest make the same bytes. One that cannot be made is made
    // again when asked, and answers nothing each time.
    const std::optional<ProjectLayerDigest> digest =
        projectLayerIdentityDigest(source_->layers[index], lent_.get());
    if (digest) {
        const std::lock_guard lock(mutex_);
        digests_[index] = *digest;
        taken_[index] = true;
    }
    return digest;
}

bool ImageEditorProjectLayerKeys::tellSame(const ImageEditorDocument& document,
                                           const ImageEditorProjectLentBitmaps* lent,
                                           const std::vector<std::uint64_t>* serials) const
{
    const ImageEditorDocumentLayers& layers = document.layers;
    if (layers.size() != serials_.size() || (serials && serials->size() != layers.size()))
        return false;
    // Equal as values, these encode alike: finite numbers are written alike
    // exactly when they are equal, and one that is not finite equals nothing.
    if (!(document.selection == selection_) || !(document.savedSelection == savedSelection_)
        || !(document.alphaChannels == alphaChannels_) || !(document.layerComps == layerComps_))
        return false;
    if (projectSourcesIdentityDigest(document, lent) != sources_)
        return false;
    for (std::size_t index = 0; index < layers.size(); ++index) {
        if ((serials ? (*serials)[index] : layers.record(index)->serial) == serials_[index])
            continue;
        const std::optional<ProjectLayerDigest> saved = layerDigest(index);
        if (!saved)
            return false;
        const std::optional<ProjectLayerDigest> current = projectLayerIdentityDigest(layers[index], lent);
        if (!current || *current != *saved)
            return false;
    }
    return true;
}

std::int64_t ImageEditorProjectLayerKeys::keptBytes() const
{
    const std::lock_guard lock(mutex_);
    return std::int64_t(sizeof(*this) + serials_.capacity() * sizeof(serials_[0])
                        + digests_.capacity() * sizeof(digests_[0]) + taken_.capacity() / 8 + sources_.size());
}

} // namespace nilt
