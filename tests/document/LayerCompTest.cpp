/*
 * Checks how layer comps are captured from a document, stored as JSON, read back and applied to a
 * document that may have changed since. Small helpers build documents and hand-made comps; the
 * record tests cover decoding rules and the sharing of values between states, and the application
 * tests run apply and inspect the layers, order, groups and selection it leaves. Two properties
 * run through them: what is unchanged is shared by address rather than copied, and stored data
 * that can't be used leaves the current layer data in place. Comps made by capture list their
 * states in document order, so many checks address a state by its layer's index.
 */
#include "document/ImageEditorDocument.h"
#include "document/ImageEditorLayerComp.h"
#include "document/ImageEditorLayerNesting.h"
#include "document/ImageEditorLayerCompApplication.h"
#include "document/import/ImagePNGData.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <tuple>

namespace nilt {
namespace {

using ImageEditorLayerCompApplication::apply;

// The three channels are equal, so reading back one of them, as qRed does further down, recovers
// the gray value. The size is a parameter so that a replacement image can differ from the original
// in its dimensions as well as its shade.
PlatformImage grayImage(int gray, QSize size = QSize(2, 2))
{
    QImage bitmap(size, workingFormat);
    bitmap.fill(QColor(gray, gray, gray));
    return PlatformImage(bitmap);
}

ImageEditorLayer pixelLayer(const char* name)
{
    return ImageEditorLayer::make(QString::fromLatin1(name), QSizeF(8, 8));
}

// The last layer is the top one and becomes the selection. With no layers the selection is left as
// the document was constructed, since back() on an empty list would be undefined.
ImageEditorDocument documentOf(std::vector<ImageEditorLayer> layers)
{
    ImageEditorDocument document;
    document.canvasSize = QSizeF(8, 8);
    // From here on the layers must be read through the document, because the parameter has been
    // moved from.
    document.layers = std::move(layers);
    if (!document.layers.empty()) {
        document.selectedLayerID = document.layers.back().id;
        document.selectedLayerIDs = {document.layers.back().id};
    }
    return document;
}

// A stored state with only the keys that must be there.
ImageEditorLayerCompLayerState minimalState(const QUuid& layerID)
{
    // The frame is stored as a pair of pairs, origin then size, so this one reads back as x 1, y
    // 2, width 3, height 4. Hidden, half opaque and screen all differ from what a new pixel layer
    // has, so a test can tell that the state was really applied.
    const QJsonObject json{
        {"layerID", uuidToJson(layerID)},
        {"isVisible", false},
        {"frame", QJsonArray{QJsonArray{1, 2}, QJsonArray{3, 4}}},
        {"opacity", 0.5},
        {"blendMode", "screen"},
    };
    const auto state = fromJson<ImageEditorLayerCompLayerState>(json);
    // An ASSERT would not compile here, because it returns without a value and this function has a
    // result. The fallback below keeps a failed decode from dereferencing an empty result.
    EXPECT_TRUE(state.has_value());
    return state.value_or(ImageEditorLayerCompLayerState{});
}

// Builds a comp by hand instead of by capture, so its states can lack snapshots or hold numbers
// out of range. The order has to be collected before the states are moved into the comp; the
// capture flags and the selection keep their defaults.
ImageEditorLayerComp compOf(std::vector<ImageEditorLayerCompLayerState> states)
{
    ImageEditorLayerComp comp;
    comp.name = QStringLiteral("Comp");
    for (const ImageEditorLayerCompLayerState& state : states)
        comp.layerOrder.push_back(state.layerID);
    comp.layerStates = std::move(states);
    return comp;
}

std::vector<QUuid> idsOf(const ImageEditorDocument& document)
{
    std::vector<QUuid> ids;
    for (const ImageEditorLayer& layer : document.layers)
        ids.push_back(layer.id);
    return ids;
}

TEST(LayerCompRecords, MinimalStoredStateTakesTheTableDefaults)
{
    const QUuid id = QUuid::createUuid();
    const ImageEditorLayerCompLayerState state = minimalState(id);
    EXPECT_EQ(state.layerID, id);
    EXPECT_FALSE(state.isVisible);
    EXPECT_EQ(state.frame, QRectF(1, 2, 3, 4));
    EXPECT_EQ(state.opacity, 0.5);
    EXPECT_EQ(state.blendMode, ImageEditorBlendMode::screen);
    // From here on the fields are ones the stored object did not name. The blend-if limits default
    // to the full span from 0 to 1.
    EXPECT_EQ(state.fillOpacity, 1);
    EXPECT_EQ(state.blendIfSourceBlack, 0);
    EXPECT_EQ(state.blendIfSourceWhite, 1);
    EXPECT_EQ(state.blendIfUnderlyingBlack, 0);
    EXPECT_EQ(state.blendIfUnderlyingWhite, 1);
    EXPECT_TRUE(state.isMaskEnabled && state.isMaskLinked && state.isVectorMaskEnabled && state.isGroupExpanded);
    EXPECT_EQ(state.maskDensity, 1);
    EXPECT_EQ(state.maskFeather, 0);
    EXPECT_FALSE(state.isVectorMaskInverted || state.isLocked || state.locksPixels || state.locksPosition
                 || state.locksTransparentPixels || state.isClippingMask);
    // A false snapshot flag means that nothing was recorded about the mask, which is different
    // from a recorded absence of a mask. Applying a state depends on that difference.
    EXPECT_FALSE(state.hasMaskSnapshot || state.hasPostFilterCutoutMaskSnapshot || state.hasVectorMaskSnapshot);
    // These optional parts stay empty instead of taking a default value, so that applying the
    // state leaves the layer's own kind, filters and settings alone.
    EXPECT_FALSE(state.kind || state.smartFilters || state.adjustmentSettings || state.filterSettings);
    EXPECT_EQ(state.style, ImageEditorProjectLayerStyle::make(ImageEditorLayerStyle{}));

    // Removal starts from the complete written form, so a failed decode can only come from the one
    // key taken out.
    const QJsonObject json = toJson(state);
    for (const char* key : {"layerID", "isVisible", "frame", "opacity", "blendMode"}) {
        QJsonObject broken = json;
        broken.remove(QLatin1String(key));
        EXPECT_FALSE(fromJson<ImageEditorLayerCompLayerState>(broken).has_value()) << key;
    }
    // An optional key may be absent, but if it is there with an unusable value the whole state is
    // refused, not quietly defaulted. The cases are a label colour in the wrong letter case, mask
    // data the decoder refuses, a number where a boolean belongs, and a kind that gives its type
    // and nothing else.
    for (const auto& [key, value] :
         {std::pair{"labelColor", QJsonValue(QStringLiteral("Purple"))},
          std::pair{"maskData", QJsonValue(QStringLiteral("YQ"))}, std::pair{"hasMaskSnapshot", QJsonValue(1)},
          std::pair{"kind", QJsonValue(QJsonObject{{"type", "adjustment"}})}}) {
        QJsonObject broken = json;
        broken.insert(QLatin1String(key), value);
        EXPECT_FALSE(fromJson<ImageEditorLayerCompLayerState>(broken).has_value()) << key;
    }
    // The counterpart to the rejected colour above: the same word in lower case decodes, so the
    // capital letter alone was the cause.
    QJsonObject purple = json;
    purple.insert(u"labelColor", QStringLiteral("purple"));
    EXPECT_EQ(fromJson<ImageEditorLayerCompLayerState>(purple)->labelColor, ImageEditorLayerLabelColor::purple);
}

TEST(LayerCompRecords, CompDecodingFillsIdOrderAndDate)
{
    const QUuid a = QUuid::createUuid();
    const QUuid b = QUuid::createUuid();
    const QJsonObject json{
        {"name", "Mobile"},
        {"layerStates", QJsonArray{toJson(minimalState(a)), toJson(minimalState(b))}},
    };
    // The millisecond taken off leaves room for rounding when createdAt is filled from the clock.
    const QDateTime before = QDateTime::currentDateTimeUtc().addMSecs(-1);
    const auto first = fromJson<ImageEditorLayerComp>(json);
    // The same object is decoded twice because a missing id is generated during decoding, so the
    // two results must carry different ids.
    const auto second = fromJson<ImageEditorLayerComp>(json);
    ASSERT_TRUE(first && second);
    // With no stored order, the order is taken from the sequence of the layer states.
    EXPECT_EQ(first->layerOrder, (std::vector<QUuid>{a, b}));
    EXPECT_NE(first->id, second->id);
    EXPECT_GE(first->createdAt, before);
    EXPECT_LE(first->createdAt, QDateTime::currentDateTimeUtc());
    EXPECT_TRUE(first->capturesVisibility && first->capturesPosition && first->capturesAppearance);
    EXPECT_FALSE(first->selectedLayerID.has_value());

    for (const char* key : {"name", "layerStates"}) {
        QJsonObject broken = json;
        broken.remove(QLatin1String(key));
        EXPECT_FALSE(fromJson<ImageEditorLayerComp>(broken).has_value()) << key;
    }
    QJsonObject withOrder = json;
    withOrder.insert(u"layerOrder", QJsonArray{uuidToJson(b), uuidToJson(b)}); // kept as stored
    // Dates are stored as seconds since the start of 2001 in UTC. 100.5 seconds is one minute, 40
    // seconds and 500 milliseconds, which is the time expected below.
    withOrder.insert(u"createdAt", 100.5);
    const auto ordered = fromJson<ImageEditorLayerComp>(withOrder);
    ASSERT_TRUE(ordered.has_value());
    EXPECT_EQ(ordered->layerOrder, (std::vector<QUuid>{b, b}));
    EXPECT_EQ(ordered->createdAt, QDateTime(QDate(2001, 1, 1), QTime(0, 1, 40, 500), Qt::UTC));
}

TEST(LayerCompRecords, CapturedCompRoundTripsThroughItsStoredForm)
{
    ImageEditorLayer masked = pixelLayer("Masked");
    masked.setMask(grayImage(200));
    masked.maskFeatherSamplingScale = 2;
    masked.postFilterCutoutMask = grayImage(90);
    masked.vectorMask = ImageEditorShapeContent{};
    masked.labelColor = ImageEditorLayerLabelColor::green;
    ImageEditorLayer group = ImageEditorLayer::group(QStringLiteral("Group"), QSizeF(8, 8));
    // The group id has to be set before documentOf is called, since the document receives its own
    // copy of the layer.
    masked.groupID = group.id;
    ImageEditorDocument document = documentOf({group, masked, pixelLayer("Top")});
    // documentOf has selected just the top layer; adding a second id makes the selected set differ
    // from the single selected layer, so both have to be captured.
    document.selectedLayerIDs.insert(masked.id);

    const ImageEditorLayerComp comp = ImageEditorLayerComp::make(QStringLiteral("Desktop"), document);
    EXPECT_EQ(comp.name, u"Desktop");
    EXPECT_EQ(comp.layerOrder, idsOf(document));
    ASSERT_EQ(comp.layerStates.size(), 3u);
    EXPECT_EQ(comp.selectedLayerID, document.selectedLayerID);
    EXPECT_EQ(comp.selectedLayerIDs, document.selectedLayerIDs);
    // Index 1 is the masked layer, as states follow the order in which the layers were passed to
    // documentOf.
    const ImageEditorLayerCompLayerState& state = comp.layerStates[1];
    EXPECT_TRUE(state.hasMaskSnapshot && state.hasPostFilterCutoutMaskSnapshot && state.hasVectorMaskSnapshot);
    // The snapshot holds PNG data, so it is compared with a fresh encoding of the same image.
    EXPECT_EQ(state.maskData, pngData(*masked.mask));
    EXPECT_EQ(state.postFilterCutoutMaskData, pngData(*masked.postFilterCutoutMask));
    EXPECT_TRUE(state.kind && state.smartFilters && state.adjustmentSettings && state.filterSettings
                && state.vectorMask);
    EXPECT_FALSE(comp.layerStates[0].maskData.has_value()); // no mask: a snapshot of nothing
    EXPECT_TRUE(comp.layerStates[0].hasMaskSnapshot);

    const QJsonObject json = toJson(comp);
    // The trip goes through JSON text and not just the object in memory, so numbers, ids and image
    // data must also survive being written out and parsed.
    const auto back = fromJson<ImageEditorLayerComp>(QJsonDocument::fromJson(QJsonDocument(json).toJson()).object());
    ASSERT_TRUE(back.has_value()) << back.error().toStdString();
    EXPECT_EQ(*back, comp);

    // Equality must compare values, with no shortcut for comparing an object with itself, or this
    // inequality would fail.
    ImageEditorLayerComp other = comp;
    other.layerStates[1].opacity = std::numeric_limits<double>::quiet_NaN();
    EXPECT_NE(other, other); // a NaN equals nothing, itself included
}

// A comp captures every layer of a document and the history copies every
// comp, so a state holds its style, kind, vector mask and settings out of
// line: one value every state of an unchanged layer shares, and one value
// per captured style, kind, mask or settings that the copies share.
TEST(LayerCompRecords, StatesShareWhatTheirLayersShareInsteadOfCopyingIt)
{
    // The record itself stays small: its kind and vector mask held inline
    // were 1,016 of its 1,440 bytes.
    EXPECT_LE(sizeof(ImageEditorLayerCompLayerState), 480u);

    // This layer departs from the defaults in style, filter settings, kind and vector mask but
    // keeps the default adjustment settings, so one state can be checked both for values of its
    // own and for a shared default.
    ImageEditorLayer shadowed = pixelLayer("Shadowed");
    shadowed.style.edit().shadowEnabled = true;
    shadowed.filterSettings.edit().gaussianBlurRadius = 3;
    shadowed.kind = ImageEditorLayerKind::Shape{};
    shadowed.vectorMask = ImageEditorShapeContent{};
    // A copy of a layer shares its sections until one of them is written.
    ImageEditorLayer copied = shadowed;
    // The copy needs its own id to be a separate layer in the document. Writing the id does not
    // detach the sections it shares with the layer it came from.
    copied.id = QUuid::createUuid();
    const ImageEditorDocument document =
        documentOf({pixelLayer("A"), ImageEditorLayer::group("G", QSizeF(8, 8)), pixelLayer("B"), shadowed, copied});
    const ImageEditorLayerComp comp = ImageEditorLayerComp::make(QStringLiteral("Desktop"), document);
    ASSERT_EQ(comp.layerStates.size(), 5u);
    // The checks that follow compare addresses, not values. Equal values at different addresses
    // would mean that a copy had been made.
    const ImageEditorProjectLayerStyle* common = &ImageEditorLayerCompLayerState::sharedDefaultStyle().get();
    // std::tie yields a tuple of references, so these names are the states inside the comp and not
    // copies. Copies would make an address check say less about what the comp itself holds.
    const auto& [a, group, b, styled, copy] = std::tie(comp.layerStates[0], comp.layerStates[1], comp.layerStates[2],
                                                       comp.layerStates[3], comp.layerStates[4]);
    for (const ImageEditorLayerCompLayerState* plain : {&a, &group, &b}) {
        EXPECT_EQ(&plain->style.get(), common);
        ASSERT_TRUE(plain->kind && plain->adjustmentSettings && plain->filterSettings);
        EXPECT_EQ(&*plain->adjustmentSettings, &*a.adjustmentSettings);
        EXPECT_EQ(&*plain->filterSettings, &*a.filterSettings);
        EXPECT_FALSE(plain->vectorMask);
    }
    // The two pixel layers share one kind value, while the group layer has another. That is why
    // the loop above leaves the kind's address out.
    EXPECT_EQ(&*a.kind, &*b.kind);
    EXPECT_EQ(a.kind->kindCase(), ImageEditorLayerKindCase::pixel);
    EXPECT_EQ(group.kind->kindCase(), ImageEditorLayerKindCase::group);
    // The styled layer did not touch its adjustment settings, so its state points at the same
    // default as the plain ones.
    EXPECT_EQ(&*a.adjustmentSettings, &*styled.adjustmentSettings);
    EXPECT_NE(&styled.style.get(), common);
    EXPECT_TRUE(layerStyle(styled.style).shadowEnabled);
    EXPECT_EQ(styled.kind->kindCase(), ImageEditorLayerKindCase::shape);
    ASSERT_TRUE(styled.vectorMask);
    // Settings of a layer's own are the layer's, not a copy.
    EXPECT_EQ(&*styled.filterSettings, &shadowed.filterSettings.get());
    EXPECT_EQ(styled.filterSettings->gaussianBlurRadius, 3);
    // What two layers share, their states share: made once.
    EXPECT_EQ(&copy.style.get(), &styled.style.get());
    EXPECT_EQ(&*copy.kind, &*styled.kind);
    EXPECT_EQ(&*copy.vectorMask, &*styled.vectorMask);
    EXPECT_EQ(&*copy.filterSettings, &*styled.filterSettings);
    // A state captured alone holds the same.
    EXPECT_EQ(ImageEditorLayerCompLayerState::make(shadowed), styled);
    // Capturing one layer on its own must reach the same pixel kind as capturing the whole
    // document did, so the sharing can't depend on a single capture call.
    EXPECT_EQ(&*ImageEditorLayerCompLayerState::make(document.layers[0]).kind, &*a.kind);

    // Copying a comp copies its list of states, but what they hold out of line must stay at the
    // same addresses.
    const ImageEditorLayerComp held = comp;
    EXPECT_EQ(&held.layerStates[3].style.get(), &styled.style.get());
    EXPECT_EQ(&*held.layerStates[3].kind, &*styled.kind);
    EXPECT_EQ(&*held.layerStates[3].vectorMask, &*styled.vectorMask);

    // Read back from its stored form, a default style, a pixel or group kind
    // and default settings are the shared ones again.
    const auto back =
        fromJson<ImageEditorLayerComp>(QJsonDocument::fromJson(QJsonDocument(toJson(comp)).toJson()).object());
    ASSERT_TRUE(back.has_value()) << back.error().toStdString();
    EXPECT_EQ(*back, comp);
    EXPECT_EQ(&back->layerStates[0].style.get(), common);
    EXPECT_EQ(&*back->layerStates[0].adjustmentSettings, &*a.adjustmentSettings);
    EXPECT_EQ(&*back->layerStates[0].kind, &*a.kind);
    EXPECT_EQ(&*back->layerStates[1].kind, &*group.kind);
    EXPECT_EQ(toJson(*back), toJson(comp));
}

// Applying writes one value for every state that shares it, and leaves a
// layer the settings it already holds: a comp of many unchanged layers
// applied to them adds nothing a layer, nor do the copies the history keeps.
TEST(LayerCompApplication, LayersShareWhatTheyAreGiven)
{
    ImageEditorLayer adjusted = ImageEditorLayer::adjustmentLayer(
        QStringLiteral("Levels"), ImageEditorAdjustment::levels, ImageEditorAdjustmentSettings{}, QSizeF(8, 8), 1);
    adjusted.adjustmentSettings.edit().levelsGamma = 1.5;
    ImageEditorDocument document = documentOf({pixelLayer("A"), pixelLayer("B"), adjusted});
    const ImageEditorLayerComp comp = ImageEditorLayerComp::make(QStringLiteral("C"), document);
    // Opacity is changed on the layers so that apply has something to restore, while their
    // settings still equal those in the comp and so should not be rewritten.
    for (ImageEditorLayer& layer : document.layers.editAll())
        layer.opacity = 0.5;
    // This copy shares its sections with the document, which lets a later check tell by address
    // whether apply replaced the third layer's settings.
    const ImageEditorDocument before = document;
    apply(comp, document, comp.id);

    const ImageEditorLayer& a = document.layers[0];
    const ImageEditorLayer& b = document.layers[1];
    EXPECT_EQ(a.opacity, 1);
    EXPECT_TRUE(a.adjustmentSettings.isSharedDefault());
    EXPECT_TRUE(a.filterSettings.isSharedDefault());
    EXPECT_TRUE(b.adjustmentSettings.isSharedDefault());
    // Both layers receive the style from states that share one default style, so it must be
    // converted once and given to both, not built again for each.
    EXPECT_EQ(&a.style.get(), &b.style.get());
    EXPECT_EQ(a.style.get(), layerStyle(ImageEditorLayerCompLayerState::sharedDefaultStyle()));
    EXPECT_EQ(&document.layers[2].adjustmentSettings.get(), &before.layers[2].adjustmentSettings.get());
    EXPECT_EQ(document.layers[2].adjustmentSettings->levelsGamma, 1.5);
    EXPECT_TRUE(ImageEditorLayerCompApplication::isApplied(comp, document));

    // Settings that change are written, normalised, as before.
    ImageEditorLayerComp out = comp;
    ImageEditorAdjustmentSettings outOfRange;
    // Far outside the usable range, so that normalising has to change it.
    outOfRange.levelsGamma = 1e9;
    out.layerStates[2].adjustmentSettings = outOfRange;
    apply(out, document, out.id);
    // The comp keeps the number as stored and the layer receives the normalised settings. The next
    // check shows that normalising did change the value; without it, this one would also pass if
    // the number went through untouched.
    EXPECT_EQ(document.layers[2].adjustmentSettings.get(), normalized(*out.layerStates[2].adjustmentSettings));
    EXPECT_NE(document.layers[2].adjustmentSettings->levelsGamma, 1e9);
}

TEST(LayerCompApplication, RestoresCapturedStateUnderTheFlags)
{
    ImageEditorLayer layer = pixelLayer("Layer");
    layer.frame = QRectF(0, 0, 8, 8);
    layer.style.edit().shadowEnabled = true;
    layer.kind = ImageEditorLayerKind::Text{};
    const ImageEditorDocument original = documentOf({layer});
    // Captured before the edits, so the comp describes the layer as it was: visible, at the
    // origin, shadowed and of the text kind.
    ImageEditorLayerComp comp = ImageEditorLayerComp::make(QStringLiteral("A"), original);

    ImageEditorDocument changed = original;
    ImageEditorLayer& edited = changed.layers.edit(0);
    edited.isVisible = false;
    edited.frame = QRectF(5, 5, 2, 2);
    edited.style = ImageEditorLayerStyle{};
    edited.blendMode = ImageEditorBlendMode::difference;
    edited.opacity = 0.25;
    edited.blendIfSourceBlack = 0.4;
    edited.kind = ImageEditorLayerKind::Pixel{};
    edited.isLocked = true;

    // A separate copy is restored so that the edited document stays available for the second run,
    // with the flags off.
    ImageEditorDocument restored = changed;
    apply(comp, restored, comp.id);
    EXPECT_TRUE(restored.layers[0].isVisible);
    EXPECT_EQ(restored.layers[0].frame, QRectF(0, 0, 8, 8));
    EXPECT_TRUE(restored.layers[0].style->shadowEnabled);
    EXPECT_EQ(restored.layers[0].blendMode, ImageEditorBlendMode::normal);
    EXPECT_EQ(restored.layers[0].opacity, 1);
    EXPECT_EQ(restored.layers[0].blendIfSourceBlack, 0);
    EXPECT_TRUE(restored.layers[0].isTextLayer());
    EXPECT_FALSE(restored.layers[0].isLocked);
    // The id passed as the last argument is what the document records as its selected comp;
    // passing none, as further down, leaves it without one.
    EXPECT_EQ(restored.selectedLayerCompID, comp.id);

    // With the three flags off, visibility, frame, style and blend mode must keep their edited
    // values although the comp still holds the captured ones.
    comp.capturesVisibility = comp.capturesPosition = comp.capturesAppearance = false;
    ImageEditorDocument flagsOff = changed;
    apply(comp, flagsOff, std::nullopt);
    EXPECT_FALSE(flagsOff.layers[0].isVisible);
    EXPECT_EQ(flagsOff.layers[0].frame, QRectF(5, 5, 2, 2));
    EXPECT_FALSE(flagsOff.layers[0].style->shadowEnabled);
    EXPECT_EQ(flagsOff.layers[0].blendMode, ImageEditorBlendMode::difference);
    // Not governed by the flags.
    EXPECT_EQ(flagsOff.layers[0].opacity, 1);
    EXPECT_EQ(flagsOff.layers[0].blendIfSourceBlack, 0);
    EXPECT_TRUE(flagsOff.layers[0].isTextLayer());
    EXPECT_FALSE(flagsOff.selectedLayerCompID.has_value());
}

TEST(LayerCompApplication, StoredNumbersAreClamped)
{
    struct Case {
        double opacity, feather, black, white, density;
        double wantOpacity, wantFeather, wantWhite, wantDensity;
    };
    // In the first row opacity 1.7 becomes 1, feather 120 becomes 80 and density 2 becomes 1;
    // white 0.3 lies below black 0.8, so it is raised to 0.8. The second row falls short of the
    // lower limits and ends at 0, except white, where 5 is cut to 1. The third is in range and
    // must come through unchanged.
    const Case cases[] = {
        {1.7, 120, 0.8, 0.3, 2, 1, 80, 0.8, 1},
        {-0.2, -3, -1, 5, -1, 0, 0, 1, 0},
        {0.5, 10, 0.2, 0.9, 0.5, 0.5, 10, 0.9, 0.5},
    };
    for (const Case& c : cases) {
        ImageEditorDocument document = documentOf({pixelLayer("L")});
        // The state has to carry this layer's id, since states are matched to layers by id.
        ImageEditorLayerCompLayerState state = minimalState(document.layers[0].id);
        state.opacity = c.opacity;
        state.fillOpacity = c.opacity;
        state.maskFeather = c.feather;
        // Both pairs of limits get the same numbers, so one expected white value serves for source
        // and underlying.
        state.blendIfSourceBlack = state.blendIfUnderlyingBlack = c.black;
        state.blendIfSourceWhite = state.blendIfUnderlyingWhite = c.white;
        state.maskDensity = c.density;
        apply(compOf({state}), document, std::nullopt);
        const ImageEditorLayer& layer = document.layers[0];
        EXPECT_EQ(layer.opacity, c.wantOpacity) << c.opacity;
        EXPECT_EQ(layer.fillOpacity, c.wantOpacity) << c.opacity;
        EXPECT_EQ(layer.maskFeather, c.wantFeather) << c.feather;
        EXPECT_EQ(layer.blendIfSourceWhite, c.wantWhite) << c.white;
        EXPECT_EQ(layer.blendIfUnderlyingWhite, c.wantWhite) << c.white;
        EXPECT_EQ(layer.maskDensity, c.wantDensity) << c.density;
    }
}

TEST(LayerCompApplication, StateWithoutSnapshotsLeavesMasksKindAndSettingsAlone)
{
    ImageEditorLayer layer = pixelLayer("L");
    layer.setMask(grayImage(128));
    layer.postFilterCutoutMask = grayImage(64);
    layer.vectorMask = ImageEditorShapeContent{};
    // A group kind on a layer made as a pixel layer makes it visible if apply were to put a
    // default kind in place of a missing one.
    layer.kind = ImageEditorLayerKind::Group{};
    layer.smartFilters = {ImageEditorSmartFilter::make(QUuid::createUuid(), ImageEditorFilter::median, 1, {})};
    layer.adjustmentSettings.edit().levelsGamma = 1.3;
    ImageEditorDocument document = documentOf({layer});
    const ImageEditorDocument before = document;
    apply(compOf({minimalState(layer.id)}), document, std::nullopt);
    const ImageEditorLayer& after = document.layers[0];
    EXPECT_EQ(after.mask, before.layers[0].mask);
    EXPECT_EQ(after.postFilterCutoutMask, before.layers[0].postFilterCutoutMask);
    EXPECT_EQ(after.vectorMask, before.layers[0].vectorMask);
    EXPECT_EQ(after.kind, before.layers[0].kind);
    EXPECT_EQ(after.smartFilters, before.layers[0].smartFilters);
    EXPECT_EQ(after.adjustmentSettings, before.layers[0].adjustmentSettings);
    // These two values come from the minimal state. They show that it was applied, so the
    // untouched fields above were not kept merely because nothing happened.
    EXPECT_EQ(after.blendMode, ImageEditorBlendMode::screen);
    EXPECT_FALSE(after.isVisible);
}

TEST(LayerCompApplication, MasksAreNeverLostToASnapshotThatCannotBeTakenOrRead)
{
    ImageEditorLayer layer = pixelLayer("L");
    layer.setMask(grayImage(128));
    layer.maskFeatherSamplingScale = 3;
    layer.postFilterCutoutMask = grayImage(64);
    // Held apart from the document so that a kept mask can be compared with the original image.
    const PlatformImage mask = *layer.mask;
    const PlatformImage cutout = *layer.postFilterCutoutMask;

    struct Case {
        const char* name;
        bool hasSnapshot;
        std::optional<QByteArray> data;
        bool expectMask;
        std::optional<int> expectedGray; // of the mask, when it changes
    };
    // Differs from the layer's masks in both size and shade, so a replaced mask can't be mistaken
    // for a kept one.
    const QByteArray otherMask = *pngData(grayImage(10, QSize(3, 3)));
    // A set flag without data says the layer had no mask, so the current one is removed. A set
    // flag with data that can't be decoded is no such statement, and the current mask stays.
    // Readable data replaces it.
    const Case cases[] = {
        {"no snapshot", false, std::nullopt, true, std::nullopt},
        {"snapshot of no mask", true, std::nullopt, false, std::nullopt},
        {"unreadable data", true, QByteArray("garbage"), true, std::nullopt},
        {"readable data", true, otherMask, true, 10},
    };
    for (const Case& c : cases) {
        ImageEditorDocument document = documentOf({layer});
        ImageEditorLayerCompLayerState state = minimalState(layer.id);
        // Matches the layer's own scale, so the scale is cleared in the "snapshot of no mask" case
        // because the mask goes, not because the state lacks a scale.
        state.maskFeatherSamplingScale = 3;
        state.hasMaskSnapshot = state.hasPostFilterCutoutMaskSnapshot = c.hasSnapshot;
        state.maskData = state.postFilterCutoutMaskData = c.data;
        apply(compOf({state}), document, std::nullopt);
        const ImageEditorLayer& after = document.layers[0];
        // Must be an ASSERT, because the branches below dereference both masks.
        ASSERT_EQ(after.mask.has_value(), c.expectMask) << c.name;
        ASSERT_EQ(after.postFilterCutoutMask.has_value(), c.expectMask) << c.name;
        if (!c.expectMask) {
            EXPECT_FALSE(after.maskFeatherSamplingScale.has_value()) << c.name;
        } else if (c.expectedGray) {
            EXPECT_EQ(after.mask->bitmap.size(), QSize(3, 3)) << c.name;
            // Pixel (1, 1) is the centre of the 3 by 3 replacement.
            EXPECT_EQ(qRed(after.mask->bitmap.pixel(1, 1)), *c.expectedGray) << c.name;
            EXPECT_EQ(after.postFilterCutoutMask->bitmap.size(), QSize(3, 3)) << c.name;
        } else {
            EXPECT_EQ(*after.mask, mask) << c.name;
            EXPECT_EQ(*after.postFilterCutoutMask, cutout) << c.name;
        }
    }

    // A mask that cannot be encoded at capture is not snapshotted, so the
    // comp leaves it in place instead of treating it as "no mask".
    ImageEditorLayer unencodable = layer;
    // The layer has a mask with a size but with a null bitmap, so there is nothing to encode as
    // PNG.
    unencodable.setMask(PlatformImage(QSizeF(4, 4), QImage()));
    ImageEditorDocument document = documentOf({unencodable});
    const ImageEditorLayerComp comp = ImageEditorLayerComp::make(QStringLiteral("C"), document);
    EXPECT_FALSE(comp.layerStates[0].hasMaskSnapshot);
    // The two masks are snapshotted independently: failing to encode one does not drop the other.
    EXPECT_TRUE(comp.layerStates[0].hasPostFilterCutoutMaskSnapshot);
    apply(comp, document, comp.id);
    EXPECT_TRUE(document.layers[0].mask.has_value());
}

TEST(LayerCompApplication, OrderGroupsLinksAndMissingLayers)
{
    ImageEditorLayer group = ImageEditorLayer::group(QStringLiteral("G"), QSizeF(8, 8));
    ImageEditorLayer a = pixelLayer("A");
    ImageEditorLayer b = pixelLayer("B");
    ImageEditorLayer gone = pixelLayer("Gone");
    ImageEditorDocument document = documentOf({group, a, b, gone});
    ImageEditorLayerComp comp = ImageEditorLayerComp::make(QStringLiteral("C"), document);
    // Only the order list is rearranged. The states keep their capture positions, so in the lines
    // below index 1 is still a and index 2 is still b.
    comp.layerOrder = {b.id, a.id, gone.id, group.id};
    comp.layerStates[1].groupID = group.id; // a: into the group
    comp.layerStates[2].groupID = b.id; // b: its own id
    // Of these four links just b can remain: a is the layer itself, gone will have left the
    // document, and the last id belongs to no layer.
    comp.layerStates[1].linkedLayerIDs = {a.id, b.id, gone.id, QUuid::createUuid()};

    document.layers.pop_back(); // "Gone" deleted after capture
    const ImageEditorLayer added1 = pixelLayer("Added 1");
    // The document becomes group, added 1, added 2, a, b, with two layers the comp knows nothing
    // about.
    const ImageEditorLayer added2 = pixelLayer("Added 2");
    document.layers.insert(document.layers.begin() + 1, added1);
    document.layers.insert(document.layers.begin() + 2, added2);
    EXPECT_EQ(comp.missingLayerIDs(document), (std::set<QUuid>{gone.id}));

    // The listed layers that still exist come in the comp's order, gone is skipped, and the two
    // added layers follow the group in the order they had.
    EXPECT_EQ(ImageEditorLayerCompApplication::expectedLayerOrder(comp.layerOrder, document),
              (std::vector<QUuid>{b.id, a.id, group.id, added1.id, added2.id}));
    // The order alone moves the records: none is copied.
    ImageEditorDocument reordered = document;
    ImageEditorLayerCompApplication::applyLayerOrder(comp.layerOrder, reordered);
    for (std::size_t i = 0; i < reordered.layers.size(); ++i)
        EXPECT_EQ(reordered.layers.record(i), document.layers.record(*document.layers.indexOf(reordered.layers[i].id)))
            << i;
    apply(comp, document, comp.id);
    EXPECT_EQ(idsOf(document), (std::vector<QUuid>{b.id, a.id, group.id, added1.id, added2.id}));
    const ImageEditorLayer& restoredA = document.layers[1];
    EXPECT_EQ(restoredA.groupID, group.id);
    EXPECT_EQ(restoredA.linkedLayerIDs, (std::set<QUuid>{b.id}));
    // A layer can't be its own parent, so b ends up with no group although its state names one.
    EXPECT_FALSE(document.layers[0].groupID.has_value());

    // A group that is no group any more is no parent.
    ImageEditorDocument ungrouped = document;
    // After the apply above the order is b, a, group, so index 2 is the group.
    ungrouped.layers.edit(2).kind = ImageEditorLayerKind::Pixel{};
    ImageEditorLayerComp noKind = comp;
    // Without a recorded kind the comp can't turn the layer back into a group, so a's recorded
    // parent stays a pixel layer and has to be refused.
    for (ImageEditorLayerCompLayerState& state : noKind.layerStates)
        state.kind.reset();
    apply(noKind, ungrouped, comp.id);
    EXPECT_FALSE(ungrouped.layers[1].groupID.has_value());

    // Acknowledged ids are taken out of the missing set, even though the layer is still absent.
    comp.acknowledgedMissingLayerIDs = {gone.id};
    EXPECT_TRUE(comp.missingLayerIDs(document).empty());
}

TEST(LayerCompApplication, SelectionFallsBackToCurrentThenTop)
{
    const ImageEditorLayer a = pixelLayer("A");
    const ImageEditorLayer b = pixelLayer("B");
    const ImageEditorLayer c = pixelLayer("C");
    struct Case {
        std::optional<QUuid> compSelected;
        std::set<QUuid> compSet;
        std::optional<QUuid> current;
        std::optional<QUuid> expected;
        std::set<QUuid> expectedSet;
    };
    const QUuid deleted = QUuid::createUuid();
    // In the first row the comp's selection exists and wins over the current one. In the second it
    // is deleted, so the current c stays; the deleted id drops out of the set and c joins b. The
    // third has no current selection and the fourth a current id that matches no layer, so both
    // fall back to c, the top layer.
    const Case cases[] = {
        {a.id, {a.id, b.id}, c.id, a.id, {a.id, b.id}},
        {deleted, {deleted, b.id}, c.id, c.id, {b.id, c.id}},
        {deleted, {}, std::nullopt, c.id, {c.id}},
        {std::nullopt, {}, QUuid::createUuid(), c.id, {c.id}},
    };
    for (const Case& test : cases) {
        ImageEditorDocument document = documentOf({a, b, c});
        document.selectedLayerID = test.current;
        ImageEditorLayerComp comp = compOf({});
        comp.layerOrder.clear();
        comp.selectedLayerID = test.compSelected;
        comp.selectedLayerIDs = test.compSet;
        apply(comp, document, std::nullopt);
        EXPECT_EQ(document.selectedLayerID, test.expected);
        EXPECT_EQ(document.selectedLayerIDs, test.expectedSet);
        // An empty comp order leaves the document's own order as it was.
        EXPECT_EQ(idsOf(document), (std::vector<QUuid>{a.id, b.id, c.id}));
    }

    ImageEditorDocument empty = documentOf({});
    // The id matches nothing and there is no top layer to fall back on, so applying has to clear
    // it.
    empty.selectedLayerID = QUuid::createUuid();
    const ImageEditorLayerComp emptyComp = ImageEditorLayerComp::make(QStringLiteral("Empty"), empty);
    EXPECT_TRUE(emptyComp.layerOrder.empty() && emptyComp.layerStates.empty());
    apply(emptyComp, empty, emptyComp.id);
    EXPECT_FALSE(empty.selectedLayerID.has_value());
    EXPECT_TRUE(empty.selectedLayerIDs.empty());
    EXPECT_EQ(empty.selectedLayerCompID, emptyComp.id);
}

// A comp stored in a file may describe groups that make no tree now; the
// layers then keep the tree they had, and the rest of the comp applies.
TEST(LayerCompApplication, GroupsThatMakeNoTreeLeaveTheTreeAsItWas)
{
    ImageEditorLayer first = ImageEditorLayer::group(QStringLiteral("G1"), QSizeF(8, 8));
    ImageEditorLayer second = ImageEditorLayer::group(QStringLiteral("G2"), QSizeF(8, 8));
    ImageEditorLayer inner = pixelLayer("Inner");
    inner.groupID = second.id;
    const ImageEditorDocument before = documentOf({first, second, inner});
    const ImageEditorLayerComp sound = ImageEditorLayerComp::make(QStringLiteral("Cycle"), before);
    const struct {
        const char* what;
        // A plain function pointer accepts lambdas without captures, which is why the two group
        // ids arrive as arguments.
        void (*damage)(ImageEditorLayerComp&, const QUuid& first, const QUuid& second);
    } cases[] = {
        {"groups inside each other",
         [](ImageEditorLayerComp& c, const QUuid& g1, const QUuid& g2) {
             // The two groups name each other as parent, which forms a cycle. Each id is that of
             // an existing group, so checking the parents one at a time would not reveal it.
             c.layerStates[0].groupID = g2;
             c.layerStates[1].groupID = g1;
         }},
        {"a group that holds a layer turned into a pixel layer",
         [](ImageEditorLayerComp& c, const QUuid&, const QUuid&) {
             // The pixel layer's state still names this layer as its parent, and a pixel layer
             // can't hold another.
             c.layerStates[1].kind = ImageEditorProjectLayerKind::make(ImageEditorLayerKind::Pixel{});
         }},
    };
    for (const auto& c : cases) {
        // Starts from the undamaged comp each time, so one case's damage does not reach the next.
        ImageEditorLayerComp comp = sound;
        c.damage(comp, first.id, second.id);
        // Serves as a marker: finding 0.5 on the inner layer afterwards shows that the comp was
        // applied apart from its groups.
        for (ImageEditorLayerCompLayerState& state : comp.layerStates)
            state.opacity = 0.5;
        ImageEditorDocument document = before;
        apply(comp, document, comp.id);
        EXPECT_FALSE(ImageEditorLayerNesting::treeFault(document.layers)) << c.what;
        EXPECT_FALSE(document.layers[0].groupID.has_value()) << c.what;
        EXPECT_FALSE(document.layers[1].groupID.has_value()) << c.what;
        // In the second case the comp asks for a pixel kind here. Accepting it would leave the
        // inner layer without a valid parent, so the group kind has to be kept along with the
        // parent links.
        EXPECT_TRUE(document.layers[1].isGroup()) << c.what;
        EXPECT_EQ(document.layers[2].groupID, second.id) << c.what;
        EXPECT_EQ(document.layers[2].opacity, 0.5) << c.what << ": the rest applies";
    }
}

} // namespace
} // namespace nilt
