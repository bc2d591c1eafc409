// A layer record holds its style, its vector mask, its adjustment and filter
// settings and its kind's payload out of line: records that leave them at the
// default hold none of their own, copies share them (the history, the saved
// baseline and every edit copy each record), and a write reaches only the
// record written.

#include "document/ImageEditorDocument.h"
#include "document/ImageEditorLayer.h"
#include "document/ImageEditorRetainedDocument.h"
#include "document/ImageEditorSharedSection.h"

#include <gtest/gtest.h>

namespace nilt {
namespace {

// These accessors return references to the held value, so the tests can compare addresses. Equal
// addresses prove that storage is shared; comparing the values would also pass for two separate
// but equal copies. Taking the layer as const keeps the reads from being writes.
const ImageEditorAdjustmentSettings& adjustmentOf(const ImageEditorLayer& layer) { return layer.adjustmentSettings; }
const ImageEditorFilterSettings& filterOf(const ImageEditorLayer& layer) { return layer.filterSettings; }
const ImageEditorLayerStyle& styleOf(const ImageEditorLayer& layer) { return layer.style; }
// A missing mask reads as null, which lets one helper serve both to compare storage and to ask
// whether there is a mask.
const ImageEditorShapeContent* vectorMaskOf(const ImageEditorLayer& layer)
{
    return layer.vectorMask ? &*layer.vectorMask : nullptr;
}

// The shadow flag moves the style away from the default, so the layer holds a style of its own
// that copies can be seen to share.
ImageEditorLayer shadowedLayer()
{
    ImageEditorLayer layer = ImageEditorLayer::make(QStringLiteral("Shadowed"), QSizeF(1, 1));
    ImageEditorLayerStyle style;
    style.shadowEnabled = true;
    layer.style = style;
    return layer;
}

ImageEditorShapeContent rectangleMask()
{
    ImageEditorShapeContent mask;
    mask.kind = ImageEditorShapeKind::rectangle;
    return mask;
}

// A single value off the default is enough to give an adjustment layer settings of its own.
ImageEditorAdjustmentSettings brighter()
{
    ImageEditorAdjustmentSettings settings;
    settings.brightnessContrastBrightness = 0.25;
    return settings;
}

ImageEditorLayer textLayer()
{
    ImageEditorTextContent content;
    content.text = QStringLiteral("Title");
    return ImageEditorLayer::textLayer(QStringLiteral("Title"), content, QSizeF(40, 12));
}

TEST(LayerRecordSections, LayersAtTheDefaultsAndCopiesOfALayerShareOneValue)
{
    const ImageEditorLayer a = ImageEditorLayer::make(QStringLiteral("A"), QSizeF(1, 1));
    const ImageEditorLayer b = ImageEditorLayer::make(QStringLiteral("B"), QSizeF(1, 1));
    // Two layers made independently have the same addresses here, so untouched sections come from
    // one common default and not from equal copies.
    EXPECT_EQ(&adjustmentOf(a), &adjustmentOf(b));
    EXPECT_EQ(&filterOf(a), &filterOf(b));
    EXPECT_EQ(&styleOf(a), &styleOf(b));

    const ImageEditorLayer adjusted = ImageEditorLayer::adjustmentLayer(
        QStringLiteral("Brighter"), ImageEditorAdjustment::brightnessContrast, brighter(), QSizeF(1, 1), 1);
    const ImageEditorLayer adjustedCopy = adjusted;
    EXPECT_EQ(&adjustmentOf(adjustedCopy), &adjustmentOf(adjusted));
    EXPECT_NE(&adjustmentOf(adjusted), &adjustmentOf(a));
    // The factory stores the settings normalized, so the expectation is put through normalized()
    // too.
    EXPECT_EQ(adjustmentOf(adjusted), normalized(brighter()));

    const ImageEditorLayer text = textLayer();
    const ImageEditorLayer textCopy = text;
    ASSERT_TRUE(textCopy.kind.get<ImageEditorLayerKind::Text>());
    // get() gives a pointer to the payload, so this compares where the text is held, not what it
    // says.
    EXPECT_EQ(textCopy.kind.get<ImageEditorLayerKind::Text>(), text.kind.get<ImageEditorLayerKind::Text>());

    ImageEditorLayer styled = shadowedLayer();
    styled.vectorMask = rectangleMask();
    const ImageEditorLayer styledCopy = styled;
    EXPECT_EQ(&styleOf(styledCopy), &styleOf(styled));
    EXPECT_NE(&styleOf(styled), &styleOf(a));
    EXPECT_TRUE(styledCopy.style->shadowEnabled);
    ASSERT_TRUE(vectorMaskOf(styledCopy));
    EXPECT_EQ(vectorMaskOf(styledCopy), vectorMaskOf(styled));
    // A layer without a vector mask has no shared default to point at; it reads as null.
    EXPECT_FALSE(vectorMaskOf(a));
}

// Every document copy (the history, the saved baseline, each edit) copies
// every record, so the record holds inline only what most layers use. The
// design-file import's fields were 640 bytes of it, a component's record and
// a stack layout another 296.
TEST(LayerRecordSections, ImportFieldsAreOutOfLineAndSharedByCopies)
{
    // This is a ceiling, not an exact size: a field added inline that takes the record past 592
    // bytes fails here, while one put inside a shared section leaves the size as it is.
    EXPECT_LE(sizeof(ImageEditorLayer), 592u);

    const ImageEditorLayer plain = ImageEditorLayer::make(QStringLiteral("A"), QSizeF(1, 1));
    EXPECT_TRUE(plain.niltFigma.isSharedDefault());
    ImageEditorLayer imported = plain;
    // The first write gives this layer its own import fields; the check on plain that follows
    // shows that the default it was copied from was not written.
    imported.niltFigma.edit().niltFigmaSourceID = QStringLiteral("1:2");
    EXPECT_TRUE(plain.niltFigma.isSharedDefault());
    ImageEditorLayer copy = imported;
    EXPECT_EQ(&copy.niltFigma.get(), &imported.niltFigma.get());
    // The copy shares its fields with imported until this write. Afterwards only the copy has a
    // node type, while the source ID set earlier is carried over into the copy's own fields.
    copy.niltFigma.edit().niltFigmaNodeType = QStringLiteral("FRAME");
    EXPECT_FALSE(imported.niltFigma->niltFigmaNodeType);
    EXPECT_NE(copy, imported);
    EXPECT_EQ(imported.niltFigma->niltFigmaSourceID, copy.niltFigma->niltFigmaSourceID);
}

// Follows two optional sections from absent, through shared and separately written, to equal again
// and finally removed from the copy.
TEST(LayerRecordSections, AComponentAndAStackLayoutAreSharedUntilACopyWritesThem)
{
    ImageEditorLayer group = ImageEditorLayer::group(QStringLiteral("Button"), QSizeF(1, 1));
    EXPECT_FALSE(group.niltComponentInstance);
    EXPECT_FALSE(group.stackLayout);
    group.niltComponentInstance = NiltComponentInstance{.kind = NiltComponentKind::tag};
    ImageEditorStackLayout layout;
    layout.spacing = 6;
    group.stackLayout = layout;

    ImageEditorLayer copy = group;
    // The dereferenced values are compared by address: copying the layer copied neither section.
    EXPECT_EQ(&*copy.niltComponentInstance, &*group.niltComponentInstance);
    EXPECT_EQ(&*copy.stackLayout, &*group.stackLayout);

    const QUuid master = QUuid::createUuid();
    // edit() separates the copy's section before the write. The group therefore keeps a spacing of
    // 6 and no master while the copy reads 12 and the new id.
    copy.niltComponentInstance.edit().masterID = master;
    copy.stackLayout.edit().spacing = 12;
    EXPECT_FALSE(group.niltComponentInstance->masterID);
    EXPECT_EQ(group.stackLayout->spacing, 6);
    EXPECT_EQ(copy.niltComponentInstance->masterID, master);
    EXPECT_EQ(copy.stackLayout->spacing, 12);
    EXPECT_NE(copy, group);

    // Undoing both writes makes the layers equal again, although the sections were separated by
    // the edits; equality rests on the values.
    copy.niltComponentInstance.edit().masterID.reset();
    copy.stackLayout.edit().spacing = 6;
    EXPECT_EQ(copy, group);
    // Removing the layout differs from holding one with the same values, so the copy stops being
    // equal.
    copy.stackLayout = std::nullopt;
    EXPECT_NE(copy, group);
}

// The three layers cover the sections between them: adjustment settings, a text payload, and a
// style with a vector mask.
TEST(LayerRecordSections, TheHistorysCopyOfALayerSharesItsSettingsAndKind)
{
    ImageEditorDocument document;
    document.canvasSize = QSizeF(40, 12);
    document.layers.push_back(ImageEditorLayer::adjustmentLayer(
        QStringLiteral("Brighter"), ImageEditorAdjustment::brightnessContrast, brighter(), QSizeF(40, 12), 1));
    document.layers.push_back(textLayer());
    ImageEditorLayer masked = shadowedLayer();
    masked.vectorMask = rectangleMask();
    document.layers.push_back(std::move(masked));
    const ImageEditorRetainedDocument retained(document);
    // The retained form without pixels is a different document, yet its records point at the same
    // sections as the source. The count is asserted first because the checks below index the
    // layers.
    const ImageEditorDocument& kept = retained.withoutPixels();
    ASSERT_EQ(kept.layers.size(), 3u);
    EXPECT_EQ(&adjustmentOf(kept.layers[0]), &adjustmentOf(document.layers[0]));
    EXPECT_EQ(kept.layers[1].kind.get<ImageEditorLayerKind::Text>(),
              document.layers[1].kind.get<ImageEditorLayerKind::Text>());
    EXPECT_EQ(&styleOf(kept.layers[2]), &styleOf(document.layers[2]));
    EXPECT_EQ(vectorMaskOf(kept.layers[2]), vectorMaskOf(document.layers[2]));
    // Whatever the retained form sets aside, document() must give back a document equal to the one
    // handed in.
    EXPECT_EQ(retained.document(), document);
}

TEST(LayerRecordSections, AWriteCopiesASharedSectionAndLeavesTheOthersAsTheyWere)
{
    ImageEditorLayer original = ImageEditorLayer::adjustmentLayer(
        QStringLiteral("Brighter"), ImageEditorAdjustment::brightnessContrast, brighter(), QSizeF(1, 1), 1);
    ImageEditorLayer copy = original;
    // At this point both layers share one section, so the write has to separate them first: the
    // original still reads 0 and the copy reads 0.5.
    copy.adjustmentSettings.edit().brightnessContrastContrast = 0.5;
    EXPECT_EQ(original.adjustmentSettings->brightnessContrastContrast, 0);
    EXPECT_EQ(copy.adjustmentSettings->brightnessContrastContrast, 0.5);
    EXPECT_NE(original, copy);

    // Unshared, a section is written in place.
    const ImageEditorAdjustmentSettings* own = &copy.adjustmentSettings.get();
    // The address taken before this write must survive it. A section that was copied on each write
    // would still hold 0.75 but would fail the address check.
    copy.adjustmentSettings.edit().brightnessContrastContrast = 0.75;
    EXPECT_EQ(&copy.adjustmentSettings.get(), own);

    // A write to a layer at the default never reaches the default others share.
    ImageEditorLayer plain = ImageEditorLayer::make(QStringLiteral("A"), QSizeF(1, 1));
    plain.filterSettings.edit().gaussianBlurRadius = 3;
    // A layer made after the write shows the state of the common default: had the blur radius
    // reached it, this new layer would carry the radius too.
    EXPECT_FALSE(ImageEditorLayer::make(QStringLiteral("B"), QSizeF(1, 1)).filterSettings->gaussianBlurRadius);
    // reset() returns the section to its default values, which makes plain usable as the plain
    // side of the equality check below.
    plain.filterSettings.reset();
    EXPECT_EQ(plain.filterSettings, ImageEditorFilterSettings());

    // Equality is of the values, however they are held.
    ImageEditorLayer held = plain;
    // Assigning default values gives the layer a section of its own, and the assignment does not
    // look for a match with the default. sharedUnlessDefault() does make that comparison, so
    // default values come back as the shared section and brighter() does not.
    held.adjustmentSettings = ImageEditorAdjustmentSettings();
    EXPECT_FALSE(held.adjustmentSettings.isSharedDefault());
    EXPECT_EQ(held, plain);
    EXPECT_TRUE(
        decltype(held.adjustmentSettings)::sharedUnlessDefault(ImageEditorAdjustmentSettings()).isSharedDefault());
    EXPECT_FALSE(decltype(held.adjustmentSettings)::sharedUnlessDefault(brighter()).isSharedDefault());
}

TEST(LayerRecordSections, AStyleOrVectorMaskWrittenOnACopyIsTheCopysAlone)
{
    ImageEditorLayer original = shadowedLayer();
    original.vectorMask = rectangleMask();
    ImageEditorLayer copy = original;
    copy.style.edit().shadowBlur = 20;
    // The mask is optional as well as shared, and edit() separates it from the original in the
    // same way as the style.
    copy.vectorMask.edit().isPathClosed = true;
    EXPECT_EQ(original.style->shadowBlur, ImageEditorLayerStyle().shadowBlur);
    EXPECT_FALSE(original.vectorMask->isPathClosed);
    EXPECT_EQ(copy.style->shadowBlur, 20);
    EXPECT_TRUE(copy.vectorMask->isPathClosed);
    EXPECT_NE(original, copy);

    // Unshared, each is written in place.
    const ImageEditorLayerStyle* ownStyle = &styleOf(copy);
    const ImageEditorShapeContent* ownMask = vectorMaskOf(copy);
    copy.style.edit().shadowBlur = 30;
    copy.vectorMask.edit().isPathClosed = false;
    EXPECT_EQ(&styleOf(copy), ownStyle);
    EXPECT_EQ(vectorMaskOf(copy), ownMask);

    // A write to a layer at the default style never reaches the default.
    ImageEditorLayer plain = ImageEditorLayer::make(QStringLiteral("A"), QSizeF(1, 1));
    plain.style.edit().strokeEnabled = true;
    EXPECT_FALSE(ImageEditorLayer::make(QStringLiteral("B"), QSizeF(1, 1)).style->strokeEnabled);

    // Equality is of the values, however they are held; no mask equals only
    // no mask.
    ImageEditorLayer apart = copy;
    // Building new values from the old ones breaks the sharing on purpose: the addresses differ
    // while the layers still compare equal.
    apart.vectorMask = ImageEditorShapeContent(*copy.vectorMask);
    apart.style = ImageEditorLayerStyle(copy.style);
    EXPECT_NE(vectorMaskOf(apart), vectorMaskOf(copy));
    EXPECT_EQ(apart, copy);
    apart.vectorMask.reset();
    EXPECT_NE(apart, copy);
    EXPECT_EQ(apart.vectorMask, std::nullopt);
    // Two absent masks are equal, and the comparisons with std::nullopt and std::optional show
    // that the section compares as an optional would.
    EXPECT_EQ(apart.vectorMask, ImageEditorLayer().vectorMask);
    EXPECT_EQ(copy.vectorMask, std::optional(*copy.vectorMask));
    EXPECT_FALSE(apart.vectorMask == std::optional(*copy.vectorMask));
}

TEST(LayerRecordSections, AKindIsReplacedWholeAndReadsAsItsCase)
{
    ImageEditorLayer layer = ImageEditorLayer::make(QStringLiteral("A"), QSizeF(1, 1));
    EXPECT_TRUE(layer.kind.isPixel());
    EXPECT_EQ(layer.kind.kindCase(), ImageEditorLayerKindCase::pixel);
    EXPECT_TRUE(layer.kind.get<ImageEditorLayerKind::Pixel>());
    EXPECT_EQ(layer.kind, ImageEditorLayerKind());

    const ImageEditorLayer text = textLayer();
    // Assigning a kind replaces the case and the payload together, so the pixel case no longer
    // answers once text is in place.
    layer.kind = text.kind;
    EXPECT_FALSE(layer.kind.isPixel());
    EXPECT_EQ(layer.kind.kindCase(), ImageEditorLayerKindCase::text);
    EXPECT_FALSE(layer.kind.get<ImageEditorLayerKind::Pixel>());
    EXPECT_EQ(layer.kind, text.kind);

    // Equal payloads held apart are equal kinds.
    EXPECT_EQ(ImageEditorLayerKind(*text.kind.get<ImageEditorLayerKind::Text>()), text.kind);
    layer.kind = ImageEditorLayerKind::Group{};
    EXPECT_TRUE(layer.isGroup());
    EXPECT_NE(layer.kind, text.kind);
    // Going from text through group back to pixel leaves a kind equal to a default one, with no
    // trace of the earlier payload.
    layer.kind = ImageEditorLayerKind::Pixel{};
    EXPECT_TRUE(layer.kind.isPixel());
    EXPECT_EQ(layer.kind, ImageEditorLayerKind());
}

} // namespace
} // namespace nilt
