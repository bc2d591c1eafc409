// Applying a comp writes only what differs from the layers as they stand;
// checked against a plain application that writes every field of every
// layer the comp has a state of.
#include "document/ImageEditorDocument.h"
#include "document/ImageEditorLayerComp.h"
#include "document/ImageEditorLayerCompApplication.h"
#include "document/ImageEditorLayerNesting.h"
#include "document/layers/BitmapBackedCopy.h"
#include "document/project/ImageEditorProjectRasterData.h"
#include "document/styles/ImageEditorLayerStyle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>

namespace nilt {
namespace {

// Captures a comp from one small document, alters a copy of that document, and then restores the
// altered copy along two paths. referenceApply gives the expected result by writing fields through
// referenceRestore, undoing a faulty group tree, then setting order and selection.
// ImageEditorLayerCompApplication::apply gives the result under test. The two documents are
// compared whole once withMasksOf has evened out their mask bitmaps, and layer records are
// compared to see which layers were really written. A second test covers zeros that differ only in
// sign.
double clampedTo(double value, double lower, double upper) { return std::max(std::min(value, upper), lower); }

// Every field written, every layer copied: how an application went before
// it compared what it writes.
void referenceRestore(ImageEditorLayer& layer, const ImageEditorLayerCompLayerState& state,
                      const ImageEditorLayerComp& comp, const std::set<QUuid>& layerIDs,
                      const std::set<QUuid>& groupIDs)
{
    if (comp.capturesVisibility)
        layer.isVisible = state.isVisible;
    if (comp.capturesPosition)
        layer.frame = state.frame;
    // Opacity and the fields after it stand under no capture flag, so they are written back even
    // when visibility, position and appearance are not captured.
    layer.opacity = clampedTo(state.opacity, 0, 1);
    layer.fillOpacity = clampedTo(state.fillOpacity, 0, 1);
    layer.isMaskLinked = state.isMaskLinked;
    layer.blendIfSourceBlack = clampedTo(state.blendIfSourceBlack, 0, 1);
    // The white end reads the black end just written to the layer, so the two lines must stay in
    // this order. A state with black 0.7 and white 0.4 gives white 0.7: the range may close to a
    // point but never turns over. No lower bound of 0 is needed, since black is already at least
    // 0.
    layer.blendIfSourceWhite = std::max(layer.blendIfSourceBlack, std::min(state.blendIfSourceWhite, 1.0));
    layer.blendIfUnderlyingBlack = clampedTo(state.blendIfUnderlyingBlack, 0, 1);
    layer.blendIfUnderlyingWhite = std::max(layer.blendIfUnderlyingBlack, std::min(state.blendIfUnderlyingWhite, 1.0));
    layer.isMaskEnabled = state.isMaskEnabled;
    layer.maskDensity = clampedTo(state.maskDensity, 0, 1);
    layer.maskFeather = clampedTo(state.maskFeather, 0, 80);
    layer.maskFeatherSamplingScale = state.maskFeatherSamplingScale;
    // The flag tells a state that recorded nothing about the mask, which leaves the layer's mask
    // alone, from one that recorded there was none, which removes it. Data that does not decode
    // also leaves the present mask in place.
    if (state.hasMaskSnapshot) {
        if (!state.maskData)
            layer.setMask(std::nullopt);
        else if (const auto decoded = ImageEditorProjectRasterData::image(*state.maskData))
            layer.setMask(bitmapBackedCopy(*decoded));
    }
    if (state.hasPostFilterCutoutMaskSnapshot) {
        if (!state.postFilterCutoutMaskData)
            layer.postFilterCutoutMask.reset();
        else if (auto decoded = ImageEditorProjectRasterData::image(*state.postFilterCutoutMaskData))
            layer.postFilterCutoutMask = std::move(*decoded);
    }
    layer.isVectorMaskEnabled = state.isVectorMaskEnabled;
    layer.isVectorMaskInverted = state.isVectorMaskInverted;
    // With appearance not captured, the layer keeps its present style and blend mode, though its
    // opacity has been restored above.
    if (comp.capturesAppearance) {
        layer.style = layerStyle(state.style);
        layer.blendMode = state.blendMode;
    }
    // Kind, smart filters and both settings are optional in a state: an absent one means the layer
    // keeps what it has, not that it goes back to a default.
    if (state.kind)
        layer.kind = layerKind(*state.kind);
    if (state.smartFilters)
        layer.smartFilters = *state.smartFilters;
    // What is stored is the normalized form of the settings, so that form is what the comparison
    // expects.
    if (state.adjustmentSettings)
        layer.adjustmentSettings = ImageEditorSharedSection<ImageEditorAdjustmentSettings>::sharedUnlessDefault(
            normalized(*state.adjustmentSettings));
    if (state.filterSettings)
        layer.filterSettings =
            ImageEditorSharedSection<ImageEditorFilterSettings>::sharedUnlessDefault(normalized(*state.filterSettings));
    if (state.hasVectorMaskSnapshot) {
        if (state.vectorMask)
            layer.vectorMask = shapeContent(*state.vectorMask);
        else
            layer.vectorMask.reset();
    }
    // Links made since the capture have to go first, as the loop only adds. Ids of layers no
    // longer in the document, and the layer's own, are dropped.
    layer.linkedLayerIDs.clear();
    for (const QUuid& id : state.linkedLayerIDs) {
        if (id != layer.id && layerIDs.contains(id))
            layer.linkedLayerIDs.insert(id);
    }
    // A parent counts only if it was a group in the document before any layer was restored, and is
    // not the layer itself. Otherwise the layer ends up outside any group.
    layer.groupID =
        state.groupID && *state.groupID != layer.id && groupIDs.contains(*state.groupID) ? state.groupID : std::nullopt;
    layer.isLocked = state.isLocked;
    layer.locksPixels = state.locksPixels;
    layer.locksPosition = state.locksPosition;
    layer.locksTransparentPixels = state.locksTransparentPixels;
    layer.isGroupExpanded = state.isGroupExpanded;
    layer.isClippingMask = state.isClippingMask;
    layer.labelColor = state.labelColor;
}

void referenceApply(const ImageEditorLayerComp& comp, ImageEditorDocument& document,
                    const std::optional<QUuid>& selectedLayerCompID)
{
    // The map points into the comp's own states, which outlive it here. If two states name the
    // same layer, emplace keeps the first.
    std::map<QUuid, const ImageEditorLayerCompLayerState*> states;
    for (const ImageEditorLayerCompLayerState& state : comp.layerStates)
        states.emplace(state.layerID, &state);
    // Both sets are filled before the first layer is restored, because restoring may change a
    // layer's kind and so what isGroup answers.
    std::set<QUuid> layerIDs;
    std::set<QUuid> groupIDs;
    for (const ImageEditorLayer& layer : document.layers) {
        layerIDs.insert(layer.id);
        if (layer.isGroup())
            groupIDs.insert(layer.id);
    }
    // Kept so that nesting can be put back if the restored parents do not form a valid tree.
    const ImageEditorDocumentLayers before = document.layers;
    for (ImageEditorLayer& layer : document.layers.editAll()) {
        const auto it = states.find(layer.id);
        if (it != states.end())
            referenceRestore(layer, *it->second, comp, layerIDs, groupIDs);
    }
    // Each parent was checked on its own, which cannot rule out a loop such as A inside B while B
    // is inside A. On a fault every layer gets back its earlier parent; the other restored fields
    // stay.
    if (ImageEditorLayerNesting::treeFault(document.layers)) {
        for (std::size_t i = 0; i < before.size(); ++i) {
            document.layers.edit(i).groupID = before[i].groupID;
            // A layer that was a group becomes one again, since the parents just put back may
            // point to it. Other layers keep their restored kind.
            if (before[i].isGroup())
                document.layers.edit(i).kind = before[i].kind;
        }
    }
    // Ordering has to follow the step above, which pairs layers with their earlier selves by
    // index.
    ImageEditorLayerCompApplication::applyLayerOrder(comp.layerOrder, document);
    // The comp's choice comes first, then the document's present one, then the last layer in the
    // new order. An empty document has no primary layer.
    std::optional<QUuid> primary;
    if (comp.selectedLayerID && layerIDs.contains(*comp.selectedLayerID))
        primary = comp.selectedLayerID;
    else if (document.selectedLayerID && layerIDs.contains(*document.selectedLayerID))
        primary = document.selectedLayerID;
    else if (!document.layers.empty())
        primary = document.layers.back().id;
    std::set<QUuid> selected;
    for (const QUuid& id : comp.selectedLayerIDs) {
        if (layerIDs.contains(id))
            selected.insert(id);
    }
    // The primary layer is always part of the selection, even when none of the comp's selected
    // layers is left.
    if (primary)
        selected.insert(*primary);
    document.selectedLayerID = primary;
    document.selectedLayerIDs = std::move(selected);
    document.selectedLayerCompID = selectedLayerCompID;
}

PlatformImage grayMask(int gray)
{
    QImage bitmap(4, 4, workingFormat);
    bitmap.fill(QColor(gray, gray, gray));
    return PlatformImage(bitmap);
}

// A group of two, a masked layer, a styled one, a text layer and an
// adjustment layer, the masked one linked to the styled one.
ImageEditorDocument variedDocument()
{
    ImageEditorDocument document;
    document.canvasSize = QSizeF(8, 8);
    ImageEditorLayer group = ImageEditorLayer::group(QStringLiteral("Group"), QSizeF(8, 8));
    ImageEditorLayer inner = ImageEditorLayer::make(QStringLiteral("Inner"), QSizeF(4, 4));
    inner.groupID = group.id;
    ImageEditorLayer masked = ImageEditorLayer::make(QStringLiteral("Masked"), QSizeF(4, 4));
    masked.frame = QRectF(2, 2, 4, 4);
    masked.setMask(grayMask(128));
    ImageEditorLayer styled = ImageEditorLayer::make(QStringLiteral("Styled"), QSizeF(8, 8));
    styled.style.edit().shadowEnabled = true;
    styled.blendMode = ImageEditorBlendMode::multiply;
    // Set only now because the link needs the id of the styled layer.
    masked.linkedLayerIDs = {styled.id};
    ImageEditorTextContent words;
    words.text = QStringLiteral("Hi");
    ImageEditorLayer text = ImageEditorLayer::text(QStringLiteral("Text"), words, 1, 1);
    ImageEditorLayer levels = ImageEditorLayer::adjustmentLayer(QStringLiteral("Levels"), ImageEditorAdjustment::levels,
                                                                ImageEditorAdjustmentSettings{}, QSizeF(8, 8), 1);
    levels.adjustmentSettings.edit().levelsGamma = 1.5;
    // The cases below address layers by these places: 0 group, 1 inner, 2 masked, 3 styled, 4
    // text, 5 levels.
    document.layers = {group, inner, masked, styled, text, levels};
    document.selectedLayerID = styled.id;
    document.selectedLayerIDs = {styled.id};
    return document;
}

// Masks decoded from a state are new bitmaps every time: the document with
// `other`'s masks wherever they hold the same pixels.
ImageEditorDocument withMasksOf(ImageEditorDocument document, const ImageEditorDocument& other)
{
    // An absent mask never matches, so a mask present on one side alone is left to show up in the
    // comparison.
    const auto samePixels = [](const std::optional<PlatformImage>& a, const std::optional<PlatformImage>& b) {
        return a && b && a->size == b->size && a->bitmap == b->bitmap;
    };
    // Stops at the shorter list; a difference in length is left for the caller's comparison to
    // find.
    for (std::size_t i = 0; i < std::min(document.layers.size(), other.layers.size()); ++i) {
        const ImageEditorLayer& theirs = other.layers[i];
        if (samePixels(document.layers[i].mask, theirs.mask))
            document.layers.edit(i).mask = theirs.mask;
        if (samePixels(document.layers[i].postFilterCutoutMask, theirs.postFilterCutoutMask))
            document.layers.edit(i).postFilterCutoutMask = theirs.postFilterCutoutMask;
    }
    return document;
}

TEST(LayerCompApplication, WritesWhatTheFieldByFieldApplicationWrites)
{
    using Change = std::function<void(ImageEditorDocument&)>;
    struct Case {
        const char* name;
        Change change;
        bool capturesEverything = true;
    };
    const std::vector<Case> cases{
        {"nothing", [](ImageEditorDocument&) {}},
        {"visibility",
         [](ImageEditorDocument& d) {
             d.layers.edit(1).isVisible = false;
             d.layers.edit(4).isVisible = false;
         }},
        {"position", [](ImageEditorDocument& d) { d.layers.edit(2).frame.translate(3, -1); }},
        {"style",
         [](ImageEditorDocument& d) {
             // One layer loses the style it was captured with and another gains one, so both
             // directions have to be undone.
             d.layers.edit(3).style = ImageEditorLayerStyle{};
             d.layers.edit(1).style.edit().strokeEnabled = true;
         }},
        {"appearance",
         [](ImageEditorDocument& d) {
             ImageEditorLayer& layer = d.layers.edit(3);
             layer.blendMode = ImageEditorBlendMode::screen;
             layer.opacity = 0.3;
             layer.fillOpacity = 0.6;
             layer.blendIfSourceBlack = 0.2;
             layer.isClippingMask = true;
         }},
        {"masks and links",
         [](ImageEditorDocument& d) {
             d.layers.edit(2).setMask(grayMask(20));
             d.layers.edit(2).linkedLayerIDs.clear();
             // This layer was captured without a mask, so the one given here has to be removed
             // again, while layer 2 needs its old pixels back.
             d.layers.edit(3).setMask(grayMask(200));
             d.layers.edit(4).maskFeatherSamplingScale = 2;
         }},
        {"kind, settings and group",
         [](ImageEditorDocument& d) {
             d.layers.edit(4).kind = ImageEditorLayerKind::Pixel{};
             d.layers.edit(5).adjustmentSettings.edit().levelsGamma = 0.5;
             d.layers.edit(1).groupID.reset();
         }},
        {"order and selection",
         [](ImageEditorDocument& d) {
             std::vector<std::size_t> order{0, 1, 5, 2, 4, 3};
             d.layers.reorder(std::move(order));
             // Read after the reorder, so these indices are places in the new order.
             d.selectedLayerID = d.layers[1].id;
             d.selectedLayerIDs = {d.layers[1].id, d.layers[2].id};
         }},
        {"flags off",
         [](ImageEditorDocument& d) {
             d.layers.edit(2).isVisible = false;
             d.layers.edit(2).frame.translate(1, 1);
             d.layers.edit(3).blendMode = ImageEditorBlendMode::screen;
             // The one change here that is undone: visibility, frame and blend mode stay as
             // changed because their flags are off.
             d.layers.edit(3).opacity = 0.5;
         },
         false},
    };
    // All cases start from copies of this one document, so the layer ids held by each comp match.
    const ImageEditorDocument captured = variedDocument();
    for (const Case& c : cases) {
        ImageEditorLayerComp comp = ImageEditorLayerComp::make(QStringLiteral("Comp"), captured);
        comp.capturesVisibility = comp.capturesPosition = comp.capturesAppearance = c.capturesEverything;
        ImageEditorDocument changed = captured;
        c.change(changed);
        ImageEditorDocument expected = changed;
        referenceApply(comp, expected, comp.id);
        ImageEditorDocument applied = changed;
        ImageEditorLayerCompApplication::apply(comp, applied, comp.id);
        EXPECT_EQ(withMasksOf(applied, expected), expected) << c.name;
        EXPECT_TRUE(ImageEditorLayerCompApplication::isApplied(comp, applied)) << c.name;
        // The layers the comp leaves as they stood keep their records.
        for (std::size_t i = 0; i < applied.layers.size(); ++i) {
            // Applying may have moved the layer, so its earlier self is found by id and not by
            // place.
            const auto was = changed.layers.indexOf(applied.layers[i].id);
            ASSERT_TRUE(was.has_value()) << c.name;
            const bool same = applied.layers[i] == changed.layers[*was];
            // Checked both ways: an unchanged layer must still share its record, and a changed one
            // must not. In the last case layer 2 differs from the comp only in uncaptured fields
            // and keeps its record.
            EXPECT_EQ(applied.layers.record(i) == changed.layers.record(*was), same)
                << c.name << ": layer " << applied.layers[i].name.toStdString();
        }
    }
}

// A number is written unless it is the same to the bit: the stored form
// keeps a zero's sign, and a comp captured with one gives it back.
TEST(LayerCompApplication, NumbersEqualButNotIdenticalAreWritten)
{
    ImageEditorDocument document = variedDocument();
    // Negative and positive zero compare equal, so a plain comparison would take the later 0.0 for
    // unchanged and skip the write.
    document.layers.edit(2).opacity = -0.0;
    document.layers.edit(2).frame = QRectF(-0.0, 2, 4, 4);
    const ImageEditorLayerComp comp = ImageEditorLayerComp::make(QStringLiteral("Signed"), document);
    document.layers.edit(2).opacity = 0.0;
    document.layers.edit(2).frame = QRectF(0.0, 2, 4, 4);
    ImageEditorLayerCompApplication::apply(comp, document, comp.id);
    // The sign bit is read directly because an equality check would pass with either zero.
    EXPECT_TRUE(std::signbit(document.layers[2].frame.x()));
    EXPECT_TRUE(std::signbit(document.layers[2].opacity)) << "clamping keeps the sign";
}

} // namespace
} // namespace nilt
