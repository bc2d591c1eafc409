#pragma once

#include "document/ImageEditorAlphaChannel.h"
#include "document/ImageEditorGuide.h"
#include "document/ImageEditorHistoryEntry.h"
#include "document/ImageEditorHotspot.h"
#include "document/ImageEditorLayer.h"
#include "document/ImageEditorLayerComps.h"
#include "document/ImageEditorDocumentLayers.h"
#include "document/ImageEditorSelection.h"
#include "document/ImageEditorSlice.h"
#include "document/NiltDesignCanvasMetadata.h"
#include "document/vector/ImageEditorSavedPath.h"
#include "platform/PlatformImage.h"

#include <QSizeF>
#include <QString>
#include <QUuid>

#include <optional>
#include <set>
#include <vector>

namespace nilt {

// The whole edited document as one value. Every edit builds a changed copy
// and undo keeps whole copies; layer records, images and mask bytes
// (selections, channels, smart-filter masks) are shared between copies,
// never duplicated by a copy.
//
// Groups are not containers: `layers` holds every layer of every depth,
// bottom first, and a layer belongs to a group only through its `groupID`.
// The hierarchy queries below answer every question about groups from that
// flat form. They read a layer's fields only, so a changed copy that is not
// yet written back may be asked about. A group id resolves to the first
// layer in array order with that id whose kind is group; walks over groups
// stop at a group they have already visited, so a cycle of group ids (from a
// crafted file, say) ends quietly instead of looping.
struct ImageEditorDocument {
    QString sourceName;
    QSizeF canvasSize; // layer frames, selections, guides, slices and hotspots are in these units, top-left origin
    ImageEditorDocumentLayers layers; // bottom first
    std::optional<QUuid> selectedLayerID; // the active layer; may name nothing
    std::set<QUuid> selectedLayerIDs;
    std::optional<ImageEditorSelection> selection;
    std::optional<ImageEditorSelection> savedSelection;
    std::vector<ImageEditorAlphaChannel> alphaChannels;
    ImageEditorLayerComps layerComps;
    std::optional<QUuid> selectedLayerCompID;
    std::vector<ImageEditorSavedPath> savedPaths;
    std::optional<QUuid> selectedSavedPathID;
    std::vector<ImageEditorGuide> guides;
    std::vector<ImageEditorSlice> slices;
    std::vector<ImageEditorHotspot> hotspots;
    bool areExtrasVisible = true;
    bool areGuidesVisible = true;
    bool areGuidesLocked = false;
    bool areRulersVisible = true;
    bool isGuideSnappingEnabled = true;
    bool areSelectionEdgesVisible = true;
    bool areTransformControlsVisible = true;
    bool isGridVisible = false;
    bool isGridSnappingEnabled = false;
    double gridSpacing = 32;
    std::optional<NiltDesignCanvasMetadata> designCanvasMetadata;
    double globalLightAngle = -45; // degrees
    std::vector<ImageEditorHistoryEntry> history; // oldest first, titles already localised

    // The starter document of one image: a locked background holding a
    // bitmap-backed copy of it, an empty edit layer above, selected, and one
    // history entry.
    static ImageEditorDocument make(const QString& sourceName, const PlatformImage& image);

    // Every field but the layers (an empty list), at no cost per layer;
    // without the selected layers' ids too when `withSelectedLayerIDs` is
    // false, for a holder that keeps them apart.
    [[nodiscard]] ImageEditorDocument withoutLayers(bool withSelectedLayerIDs = true) const;

    // The first layer whose id is `selectedLayerID`; nothing when that is
    // nothing or names no layer.
    [[nodiscard]] std::optional<qsizetype> selectedLayerIndex() const;
    [[nodiscard]] std::optional<ImageEditorLayer> selectedLayer() const;

    // The group an id resolves to, or nullptr. Valid while `layers` is not
    // changed.
    [[nodiscard]] const ImageEditorLayer* groupLayer(const std::optional<QUuid>& id) const;
    [[nodiscard]] std::optional<ImageEditorLayer> parentGroup(const ImageEditorLayer& layer) const;

    // The groups enclosing a layer, innermost first, ending before
    // `stopGroupID` when the walk reaches it, and at a broken link or a group
    // already visited.
    [[nodiscard]] std::vector<ImageEditorLayer>
    enclosingGroups(const ImageEditorLayer& layer, const std::optional<QUuid>& stopGroupID = std::nullopt) const;
    // The same walk as indices into `layers`, without copying layers.
    [[nodiscard]] std::vector<qsizetype>
    enclosingGroupIndices(const ImageEditorLayer& layer, const std::optional<QUuid>& stopGroupID = std::nullopt) const;
    [[nodiscard]] qsizetype nestingDepth(const ImageEditorLayer& layer) const;

    // Visible itself and in every enclosing group.
    [[nodiscard]] bool isLayerVisibleInHierarchy(const ImageEditorLayer& layer) const;
    // A visible layer that is not a group: one that contributes pixels.
    [[nodiscard]] bool isVisibleContentLayer(const ImageEditorLayer& layer) const;

    // Each lock test looks at the layer and then at its enclosing groups.
    // A full lock counts for pixels and position, never for transparency.
    [[nodiscard]] bool isLayerLockedInHierarchy(const ImageEditorLayer& layer) const;
    [[nodiscard]] bool arePixelsLockedInHierarchy(const ImageEditorLayer& layer) const;
    [[nodiscard]] bool isPositionLockedInHierarchy(const ImageEditorLayer& layer) const;
    [[nodiscard]] bool isTransparencyLockedInHierarchy(const ImageEditorLayer& layer) const;

    // The layer a clipping mask at `index` clips to: the nearest layer below
    // with the same groupID that is not a group, adjustment, filter or
    // clipping layer. Layers of other groups in between are passed over.
    // Nothing for an index out of range or a layer that is not clipping.
    [[nodiscard]] std::optional<qsizetype> clippingBaseIndex(qsizetype index) const;
    // Drops the clipping flag of every clipping layer left without a base,
    // bottom up, so a released layer can serve as the base of those above
    // it. Answers whether any flag changed. A list written from one this
    // found without a clipping mask is read only where it was written.
    bool releaseOrphanedClippingMasks();
    // The layers the calls above looked at, in the process.
    [[nodiscard]] static std::int64_t clippingReleaseLayersRead();
    // Whether one of the lowest `count` layers could be the clipping base of
    // a layer in group `groupID`. A count beyond the layers counts as all.
    [[nodiscard]] bool hasClippingBaseBelow(qsizetype count, const std::optional<QUuid>& groupID) const;

    // Field by field, for tests and change detection.
    // Defined once beside the record: inline, every file that copies, moves or
    // compares one would compile the whole member list again.
    ImageEditorDocument();
    ImageEditorDocument(const ImageEditorDocument&);
    ImageEditorDocument(ImageEditorDocument&&) noexcept;
    ImageEditorDocument& operator=(const ImageEditorDocument&);
    ImageEditorDocument& operator=(ImageEditorDocument&&) noexcept;
    ~ImageEditorDocument();
    friend bool operator==(const ImageEditorDocument&, const ImageEditorDocument&);
};

} // namespace nilt
