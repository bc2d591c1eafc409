#pragma once

// The compositor's working state, shared by the files that make it up:
// which layers take part and their masks (ImageEditorCompositorLayerSelection),
// the canvas, placement and blending (ImageEditorCompositorCanvas), and the
// clipping, group and layer steps (ImageEditorCompositorLayerSteps). Only
// the compositor's own files include this; everything else goes through
// ImageEditorDocumentCompositor.h.

#include "document/ImageEditorDocument.h"
#include "document/layers/LayerTreeIndex.h"
#include "platform/PlatformImage.h"
#include "render/ImageEditorLayerIDs.h"

#include <QImage>
#include <QRect>
#include <QRectF>
#include <QTransform>

#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace nilt {
class TransformedRows;
}

namespace nilt::compositing {

using IDs = ImageEditorLayerIDs;

// A canvas-size bitmap being built, with the pixel rect outside which it is
// known to be transparent. A null bitmap is a clear canvas not yet made.
struct Canvas {
    QImage bitmap;
    QRect dirty;
};

// A layer whose pixels go straight from its image onto the canvas, waiting
// to be blended together with the layers above it that do the same.
struct DirectBlend {
    QImage source;
    QPoint origin;
    QRect area;
    ImageEditorBlendMode mode = ImageEditorBlendMode::normal;
    double opacity = 1;
    // What the wait alone keeps in memory: the bytes of a copy made for the
    // blend (a masked layer's, a shape's), nothing for a layer's own bitmap.
    // A copy's row spans die with it, so none are kept for later composites.
    qsizetype heldBytes = 0;
    // Or, with no source, a scaled layer's draw, laid a row at a
    // time within the band that blends it: made ahead as a copy of the
    // pixels it covers, it went to memory and back before its blend.
    std::shared_ptr<const TransformedRows> rows;
    // A shape's drawing made for this composite alone: held to the
    // drawings' budget with the other shapes' (see m_laysShapeFills), not
    // to the copies'.
    bool shapeDrawing = false;
};
using DirectBlends = std::vector<DirectBlend>;

// A layer's image as its step draws it, and the canvas rect it covers.
struct LayerCopy {
    PlatformImage image;
    QRectF bounds;
    // Where the step lays `image` a row at a time as it blends it: its draw,
    // worked out ahead, and the pixels it covers.
    std::shared_ptr<const TransformedRows> rows;
    QRect covered;
};

// The layer's image with the mask stretched over it; the image itself when
// that yields nothing.
PlatformImage maskIntersection(const PlatformImage& image, const PlatformImage& mask);

// One composite call: the document, the ids that take part, and what the
// call has already worked out.
class Compositor {
public:
    Compositor(const ImageEditorDocument& document, const IDs* ids);
    bool canvasPossible() const { return !m_pixels.isEmpty(); }
    // The canvas as an image: a clear one when it was never drawn into.
    PlatformImage platform(Canvas& canvas);
    // A canvas of an image of the canvas's pixel size; anything drawn there.
    Canvas canvasOf(const PlatformImage& image) const;

    // ---- Which layers take part ----

    const ImageEditorLayer& layer(qsizetype index) const { return m_document.layers[std::size_t(index)]; }
    std::vector<qsizetype> enclosing(const ImageEditorLayer& layer, const std::optional<QUuid>& stop = {}) const;
    bool isVisibleInHierarchy(const ImageEditorLayer& layer) const { return m_tree.isVisibleInHierarchy(layer); }
    bool isIncluded(const ImageEditorLayer& layer, const IDs& ids) const;
    bool rendersLayer(const ImageEditorLayer& layer) const;
    bool hasAsEnclosingGroup(const ImageEditorLayer& layer, const QUuid& groupID) const;
    bool rendersGroupInIsolation(const ImageEditorLayer& layer) const;
    std::optional<qsizetype> isolatingGroup(const ImageEditorLayer& layer, const std::optional<QUuid>& stop) const;
    double groupsOpacity(const ImageEditorLayer& layer, const std::optional<QUuid>& stop) const;

    // ---- Masks ----

    // A group's own masks combined, made afresh each time: kept, each level
    // of a deep chain held a canvas of its own.
    std::optional<PlatformImage> groupOwnMask(qsizetype group) const;
    // The kept chain's mask let go unless it is of a group on the chain that
    // encloses `layer` (or of `self`, the group whose step asks).
    void keepMasksOfChain(const ImageEditorLayer& layer, std::optional<qsizetype> self = std::nullopt);
    std::optional<PlatformImage> enclosingGroupMask(const ImageEditorLayer& layer, const std::optional<QUuid>& stop);

    // ---- Placement ----

    QRect wholeRect() const { return QRect(QPoint(0, 0), m_pixels); }
    // The canvas pixels a canvas rect (points) touches, within the canvas.
    QRect pixelBounds(const QRectF& rect) const;
    bool ensure(Canvas& canvas) const;
    // A rendered layer image drawn into canvas rect `bounds` on a clear
    // canvas; nothing when the canvas cannot be made. A drawing (text or
    // shape) between pixels is spread over the pixels it straddles; any other
    // layer keeps to whole pixels, so a moved photo stays as sharp as it was.
    // With `onlyDirtyRead` the canvas is clear within its dirty rect alone,
    // for a caller that reads nothing else of it.
    std::optional<Canvas> placed(const PlatformImage& image, const QRectF& bounds, bool spreadBetweenPixels,
                                 bool onlyDirtyRead = false) const;
    // A drawing of its own pixel size placed between pixels (`spread`), at
    // the canvas's scale, shifted there: the shifted bitmap and its whole
    // pixel origin, or nothing for any other placement.
    std::optional<std::pair<QImage, QPoint>> shiftedBetweenPixels(const PlatformImage& image, const QRectF& bounds,
                                                                  bool spread) const;
    // What placed() lays, as a bitmap of the pixels it covers alone and
    // their origin: the same bytes, for our own helpers' draws (a layer
    // between pixels or scaled), or nothing where the painter would draw it
    // or the bitmap would pass the copies' budget.
    std::optional<std::pair<QImage, QPoint>> placedCopy(const PlatformImage& image, const QRectF& bounds,
                                                        bool spreadBetweenPixels) const;
    // A layer's draw by our own helpers: its target, the pixels it covers,
    // the canvas's scale and whether it is sampled smoothly (scaled, or
    // between pixels); nothing where it covers none.
    struct HelpersDraw {
        QRectF target;
        QRect covered;
        QTransform world;
        bool smooth = false;
    };
    std::optional<HelpersDraw> helpersDraw(const PlatformImage& image, const QRectF& bounds) const;
    // Whether shiftedBetweenPixels gives a bitmap for this placement.
    bool shiftsBetweenPixels(const PlatformImage& image, const QRectF& bounds, bool spread) const;
    // The draw placedCopy lays by our own helpers, to be laid a row at a
    // time, and the pixels it covers; nothing where placedCopy shifts the
    // layer between pixels or the helpers do not draw it.
    std::optional<std::pair<std::shared_ptr<const TransformedRows>, QRect>>
    rowsToLay(const PlatformImage& image, const QRectF& bounds, bool spreadBetweenPixels) const;
    // exactOffset, or, for pixels at their own size that are not drawn
    // between pixels (`spread`), the whole pixel placed() copies them to
    // when they lie between pixels.
    std::optional<QPoint> pixelOffset(const PlatformImage& image, const QRectF& bounds, bool spreadBetweenPixels) const;
    // The pixel position of a layer image that maps one to one onto canvas
    // pixels at whole offsets, or nothing.
    std::optional<QPoint> exactOffset(const PlatformImage& image, const QRectF& bounds) const;
    // `source` (its top-left pixel at `origin` on the canvas) put over the
    // canvas within `visit`, as compositeImage does: a transparent source
    // pixel changes nothing in any mode, so nothing else is visited.
    void blendOnto(Canvas& backdrop, const QImage& source, QPoint origin, const QRect& visit, ImageEditorBlendMode mode,
                   double opacity) const;
    // The same step as blendOnto for a source in the working format, kept in
    // `pending` to be done by blendPending with the other layers waiting there.
    void deferBlend(DirectBlends& pending, const QImage& source, QPoint origin, const QRect& visit,
                    ImageEditorBlendMode mode, double opacity, bool madeForTheBlend = false,
                    bool shapeDrawing = false) const;
    // deferBlend for a draw laid a row at a time over `covered`.
    void deferLaidBlend(DirectBlends& pending, std::shared_ptr<const TransformedRows> rows, const QRect& covered,
                        ImageEditorBlendMode mode, double opacity) const;
    // Whether a copy of `bytes` made for a blend may wait in `pending`: the
    // copies waiting in all of this call's lists are held to a budget, and
    // `pending` is blended onto `backdrop` first where the copy would pass
    // it. A copy larger than the budget never waits.
    bool mayWait(Canvas& backdrop, DirectBlends& pending, qsizetype bytes) const;
    // What the copies made for blends may hold at once, those waiting and
    // those made ahead of their steps together.
    static constexpr qsizetype copiesBudget = qsizetype(32) << 20;
    // The waiting layers blended onto the canvas, bottom first, each pixel
    // meeting them in the same order and through the same row kernels as
    // layer by layer, but a band of rows at a time, so the band stays in
    // cache between layers. A canvas not yet made is cleared band by band.
    void blendPending(Canvas& backdrop, DirectBlends& pending) const;
    // The canvas kept only where the mask is opaque, the mask stretched over
    // the whole canvas with destination-in. The same pixels as
    // imageApplyingMask at the canvas's size, without a second canvas.
    void intersect(Canvas& canvas, const PlatformImage& mask) const;

    // ---- Clipping ----

    // The clipping base of the layer at `index` rendered on a canvas; several
    // clipping layers over one base share it.
    const std::optional<Canvas>& clippingBase(qsizetype index);
    std::optional<Canvas> clippedLayer(qsizetype index);
    std::optional<PlatformImage> effectMask(qsizetype index, const std::optional<PlatformImage>& own,
                                            const std::optional<PlatformImage>& group);

    // ---- Composites ----

    // Every layer that takes part below the stop group, drawn onto `canvas`:
    // the whole document without a stop group, else the group's descendants.
    void compositeChildren(Canvas& canvas, const std::optional<qsizetype>& group);
    Canvas groupContent(qsizetype group);
    // The group step: the group's content as a unit, with its masks, its
    // opacity and the opacities of the groups between it and the stop group.
    void compositeIsolatedGroup(qsizetype group, Canvas& backdrop, const std::optional<QUuid>& stop);
    // The layer step for layer `index` onto the backdrop. With `pending`, a
    // layer that goes straight onto the backdrop waits there to be blended
    // with its neighbours; anything else first blends what waits.
    void compositeLayer(qsizetype index, Canvas& backdrop, const std::optional<QUuid>& stop,
                        DirectBlends* pending = nullptr);
    // Whether the layer at `index` takes part in the composite of the
    // children of `stop`'s group (of the whole document without one) as a
    // layer step of its own.
    bool isLayerStep(qsizetype index, const std::optional<QUuid>& stop) const;
    // The copies of the layer at `index` and of the next layers of the same
    // composite whose steps draw a copy made from the layer alone (a shape
    // or fill drawn, text too off the window's thread, masks, effects or
    // filters applied), made together on every core within the copies'
    // budget, where one alone is the layer at hand's.
    void renderAhead(qsizetype index, const std::optional<QUuid>& stop);
    // The layer's image as its step draws it, and where it lies on the
    // canvas: made ahead, or made now. A shape filled with one colour comes
    // as its rows alone, to be laid as its blend reads them, unless
    // `asImage`.
    LayerCopy takeRendered(qsizetype index);
    LayerCopy renderedCopy(qsizetype index, bool asImage = false) const;
    // Background blur: the backdrop blurred where the layer's own pixels are.
    void blurBackdrop(const ImageEditorLayer& current, Canvas& content, Canvas& backdrop);
    void replaceBackdrop(Canvas& backdrop, const PlatformImage& image) const;

private:
    const ImageEditorDocument& m_document;
    const IDs* m_ids = nullptr;
    // Every layer asks for its enclosing groups several times a composite:
    // through the index each step is a table look-up, not a search.
    LayerTreeIndex m_tree;
    QSize m_pixels;
    double m_scaleX = 1;
    double m_scaleY = 1;
    // Whether the shapes filled with one colour are blended from their runs:
    // where their bitmaps would not all be kept from one composite to the
    // next. Kept, a bitmap is read back for less than its runs are blended
    // (300 shapes as frames follow: 1.3 against 1.2 x a painter's drawing);
    // drawn again each composite, it costs several times as much.
    bool m_laysShapeFills = false;
    // Whether `drawing`, shape layer `layer`'s, is one of those the
    // drawings' budget bounds together where the shapes are drawn (as the
    // shapes' frames tell it above): such a drawing waits as the layer's
    // own bitmap does, outside the copies' budget. Counted among the
    // copies, 300 drawn shapes (48 MB) were blended in two passes over the
    // canvas.
    bool boundByTheDrawings(const ImageEditorLayer& layer, const QImage& drawing) const;
    std::vector<qsizetype> m_openGroups;
    // Within one call only: a clipping base and a chain's mask are the same
    // for every layer that asks. Each holds a canvas's bytes, so only those
    // the layer at hand reads are kept: the last base asked for, and the
    // mask of the last chain, while it is the layer's own.
    std::map<qsizetype, std::optional<Canvas>> m_baseImages;
    std::map<std::pair<qsizetype, QUuid>, std::optional<PlatformImage>> m_chainMasks;
    // The bytes of the copies waiting in every list of this call.
    mutable qsizetype m_heldBytes = 0;
    // Copies made ahead of their layer steps, at their layers' indexes: each
    // helper puts its own in place, where moved into a map after them,
    // 3,000 scaled layers' copies made on 13 cores were a far read each on
    // the calling thread.
    std::vector<std::optional<LayerCopy>> m_renderedAhead;
    bool madeAhead(qsizetype index) const
    {
        return index < qsizetype(m_renderedAhead.size()) && m_renderedAhead[std::size_t(index)].has_value();
    }
};

// How many times the calling thread's composites have blended the layers
// waiting onto a canvas, each a pass over the rows they cross: for tests,
// which hold that layers within their budgets go in one.
[[nodiscard]] std::int64_t waitingBlendsMadeHere();

} // namespace nilt::compositing
