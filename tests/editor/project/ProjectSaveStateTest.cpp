/*
 * Tests what a project remembers about its last recorded encoding and how it answers whether a
 * document still equals it. One fixture document is copied and altered in one respect at a time,
 * then compared at rising cost: metadata without bitmaps, then a content checkpoint, then the
 * digest of the full encoding. A state starts empty, so the tests call record before they expect a
 * positive answer from a comparison with a document. Some answers are three-way or can fail, and
 * the tests keep "cannot tell" and "error" apart from "differs".
 */
#include "document/project/ImageEditorProjectEncoding.h"
#include "editor/project/ImageEditorProjectSaveState.h"
#include "formats/project/ImageEditorProjectContentCheckpoint.h"
#include "formats/project/ImageEditorProjectDocument.h"
#include "formats/project/ImageEditorProjectSaveMetadata.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <limits>

namespace nilt {
namespace {

// Each bitmap field gets its own bytes, so a payload that leaks into the metadata shows up. The
// ids are random, so two calls give unequal documents: tests that compare must copy one result
// rather than call this again.
ImageEditorProjectDocument projectWithPayloads()
{
    ImageEditorProjectDocument document;
    document.appVersion = QStringLiteral("1.0");
    document.sourceName = QStringLiteral("Poster");
    document.canvasSize = QSizeF(8, 8);
    ImageEditorProjectLayer layer;
    layer.id = QUuid::createUuid();
    layer.name = QStringLiteral("Paint");
    layer.frame = QRectF(0, 0, 8, 8);
    layer.imageData = QByteArray("image one");
    layer.maskData = QByteArray("mask one");
    layer.postFilterCutoutMaskData = QByteArray("cutout one");
    layer.niltFigmaImageFillSourceImageData = QByteArray("fill one");
    document.layers = {layer};
    document.smartObjectSources = std::vector<ImageEditorProjectSmartObjectSource>{{QUuid::createUuid(), "source one"}};
    document.historyTitles = {QStringLiteral("Open")};
    return document;
}

// A failed make is reported but does not stop the test, which goes on with default metadata. Two
// failures would then compare equal, so the expectation here is what exposes them.
ImageEditorProjectSaveMetadata metadataOf(const ImageEditorProjectDocument& document)
{
    auto metadata = ImageEditorProjectSaveMetadata::make(document);
    EXPECT_TRUE(metadata.has_value());
    return metadata.value_or(ImageEditorProjectSaveMetadata());
}

// A brush stroke or a new smart-object image changes no metadata: bitmaps
// are left out so the cheap pass encodes no pixels.
TEST(ProjectSaveMetadata, leavesEveryBitmapPayloadOut)
{
    const ImageEditorProjectDocument original = projectWithPayloads();
    const ImageEditorProjectSaveMetadata metadata = metadataOf(original);
    const QByteArray fields = ImageEditorProjectSaveMetadata::encodedFields(original).value_or(QByteArray());
    // The fields are compact JSON. Both checks rely on the fixture's names and titles having no
    // spaces; a new one such as "Poster 2" would break the second without any change in the
    // encoder.
    EXPECT_FALSE(fields.contains('\n'));
    EXPECT_FALSE(fields.contains(' '));
    const QJsonObject layer =
        ImageEditorProjectEncoding::decodeObject(fields)->value(QStringLiteral("layers")).toArray().at(0).toObject();
    EXPECT_EQ(layer.value(QStringLiteral("name")), QStringLiteral("Paint"));
    for (const char* key : {"imageData", "maskData", "postFilterCutoutMaskData", "niltFigmaImageFillSourceImageData"})
        EXPECT_FALSE(layer.contains(QLatin1String(key))) << key;
    // A smart-object source keeps its entry and its id, with an empty string in place of the
    // image. The match is on raw text, so it also depends on imageData being written directly
    // before sourceID.
    EXPECT_TRUE(fields.contains("\"smartObjectSources\":[{\"imageData\":\"\",\"sourceID\""));

    ImageEditorProjectDocument repainted = original;
    repainted.layers[0].imageData = QByteArray("image two");
    // Removing a mask altogether counts as a bitmap change too, so even its presence must not show
    // in the metadata.
    repainted.layers[0].maskData.reset();
    repainted.layers[0].postFilterCutoutMaskData = QByteArray("cutout two");
    repainted.layers[0].niltFigmaImageFillSourceImageData = QByteArray("fill two");
    (*repainted.smartObjectSources)[0].imageData = QByteArray("source two");
    EXPECT_EQ(metadataOf(repainted), metadata);

    // The counterpart to the check above: one changed name must be noticed, or metadata that
    // always compared equal would pass.
    ImageEditorProjectDocument renamed = original;
    renamed.layers[0].name = QStringLiteral("Ink");
    EXPECT_NE(metadataOf(renamed), metadata);
}

// Selections, channels and comps travel beside the JSON, compared as values.
TEST(ProjectSaveMetadata, comparesSelectionsChannelsAndCompsAsValues)
{
    const ImageEditorProjectDocument original = projectWithPayloads();
    const ImageEditorProjectSaveMetadata metadata = metadataOf(original);

    ImageEditorProjectDocument selected = original;
    selected.selection = ImageEditorSelection::fromRect(QRectF(1, 1, 2, 2));
    // The JSON stays the same while the whole value differs, so comparing fields alone would miss
    // a changed selection.
    const ImageEditorProjectSaveMetadata selectedMetadata = metadataOf(selected);
    EXPECT_EQ(selectedMetadata.fields, metadata.fields);
    EXPECT_EQ(selectedMetadata.selection, selected.selection);
    EXPECT_NE(selectedMetadata, metadata);

    ImageEditorProjectDocument saved = original;
    saved.savedSelection = ImageEditorSelection::fromRect(QRectF(1, 1, 2, 2));
    EXPECT_NE(metadataOf(saved), metadata);

    ImageEditorProjectDocument channelled = original;
    // A default channel is enough: the lists differ in length, one against none.
    channelled.alphaChannels.push_back(ImageEditorAlphaChannel{});
    EXPECT_EQ(metadataOf(channelled).fields, metadata.fields);
    EXPECT_NE(metadataOf(channelled), metadata);

    // No comps and an empty comp list are different documents.
    ImageEditorProjectDocument comped = original;
    // This sets the optional to a list of length zero, whereas the original leaves the optional
    // unset.
    comped.layerComps = std::vector<ImageEditorLayerComp>{};
    EXPECT_EQ(metadataOf(comped).fields, metadata.fields);
    EXPECT_NE(metadataOf(comped), metadata);
}

// JSON has no way to write infinity, so make has to return an error instead of metadata with an
// altered angle.
TEST(ProjectSaveMetadata, failsOnANonFiniteNumber)
{
    ImageEditorProjectDocument document = projectWithPayloads();
    document.globalLightAngle = std::numeric_limits<double>::infinity();
    EXPECT_FALSE(ImageEditorProjectSaveMetadata::make(document).has_value());
}

TEST(ProjectSaveState, recordKeepsMetadataAndCheckpointOnlyWithData)
{
    ImageEditorProjectSaveState state;
    EXPECT_FALSE(state.dataDigest || state.metadata || state.contentCheckpoint);

    const ImageEditorProjectSaveMetadata metadata = metadataOf(projectWithPayloads());
    state.record(projectEncodingDigest("bytes"), metadata, ImageEditorProjectContentCheckpoint{},
                 ImageEditorProjectBaselineBitmaps{});
    EXPECT_EQ(state.dataDigest, projectEncodingDigest("bytes"));
    EXPECT_TRUE(state.metadata && state.contentCheckpoint && state.bitmaps);

    // The digest governs the rest: without one, the metadata, checkpoint and bitmaps passed in the
    // same call are dropped, and those from the earlier record are cleared.
    state.record(std::nullopt, metadata, ImageEditorProjectContentCheckpoint{}, ImageEditorProjectBaselineBitmaps{});
    EXPECT_FALSE(state.dataDigest || state.metadata || state.contentCheckpoint || state.bitmaps);

    state.record(projectEncodingDigest("bytes"), std::nullopt, std::nullopt);
    EXPECT_TRUE(state.dataDigest);
    EXPECT_FALSE(state.metadata || state.contentCheckpoint || state.bitmaps);
}

// The state holds a digest, not the bytes, so the given bytes are compared by their digest. Absent
// data matches only absent data, and a single trailing space, "a" against "a ", is a difference.
TEST(ProjectSaveState, dataMatchesComparesBytesExactly)
{
    struct Case {
        std::optional<QByteArray> stored;
        std::optional<QByteArray> given;
        bool matches;
    };
    const Case cases[] = {
        {std::nullopt, std::nullopt, true},         {std::nullopt, QByteArray("a"), false},
        {QByteArray("a"), std::nullopt, false},     {QByteArray("a"), QByteArray("a"), true},
        {QByteArray("a"), QByteArray("a "), false}, {QByteArray(""), QByteArray(""), true},
    };
    for (const Case& c : cases) {
        ImageEditorProjectSaveState state;
        state.record(c.stored ? std::optional(projectEncodingDigest(*c.stored)) : std::nullopt, std::nullopt,
                     std::nullopt);
        EXPECT_EQ(state.dataMatches(c.given), c.matches);
    }
}

TEST(ProjectSaveState, metadataDiffersOnlyAgainstStoredMetadata)
{
    const ImageEditorProjectDocument original = projectWithPayloads();
    ImageEditorProjectDocument renamed = original;
    renamed.sourceName = QStringLiteral("Flyer");

    ImageEditorProjectSaveState state;
    // With no stored metadata there is nothing to differ from, so the answer is false even for a
    // renamed document. False therefore does not prove that the document is unchanged.
    EXPECT_FALSE(state.metadataDiffers(metadataOf(renamed)));
    state.record(projectEncodingDigest("bytes"), metadataOf(original), std::nullopt);
    EXPECT_FALSE(state.metadataDiffers(metadataOf(original)));
    EXPECT_TRUE(state.metadataDiffers(metadataOf(renamed)));
}

TEST(ProjectSaveState, checkpointComparisonFollowsTheCheckpoint)
{
    const ImageEditorProjectDocument original = projectWithPayloads();
    ImageEditorProjectSaveState state;
    // Without a checkpoint the comparison cannot decide, which is neither a match nor a
    // difference.
    EXPECT_EQ(state.checkpointComparison(original), ImageEditorProjectCheckpointComparison::undetermined);

    const auto checkpoint = ImageEditorProjectContentCheckpoint::make(original);
    // This must stop the test on failure, because the checkpoint is dereferenced next.
    ASSERT_TRUE(checkpoint.has_value());
    state.record(projectEncodingDigest(original.encodedData().value_or(QByteArray())), std::nullopt, *checkpoint);
    EXPECT_EQ(state.checkpointComparison(original), ImageEditorProjectCheckpointComparison::match);

    ImageEditorProjectDocument repainted = original;
    repainted.layers[0].imageData = QByteArray("image two");
    EXPECT_EQ(state.checkpointComparison(repainted), ImageEditorProjectCheckpointComparison::differs);

    ImageEditorProjectDocument selected = original;
    selected.selection = ImageEditorSelection::fromRect(QRectF(1, 1, 2, 2));
    // A changed selection is left undecided, not reported as a difference, so a caller needs the
    // full comparison to settle it.
    EXPECT_EQ(state.checkpointComparison(selected), ImageEditorProjectCheckpointComparison::undetermined);

    ImageEditorProjectDocument broken = original;
    broken.layers[0].opacity = std::numeric_limits<double>::quiet_NaN();
    // A NaN opacity gives an error, not one of the three answers.
    EXPECT_FALSE(state.checkpointComparison(broken).has_value());
}

// A checkpoint made beside the stored encoding answers the full comparison
// without encoding; it must say what encoding would, and one made apart
// from it (another encoding, or none) must not be trusted for it.
TEST(ProjectSaveState, recordMatchesDataAsEncodingWould)
{
    const ImageEditorProjectDocument original = projectWithPayloads();
    const QByteArray bytes = original.encodedData().value();
    const QByteArray digest = projectEncodingDigest(bytes);
    ImageEditorProjectSaveState bound;
    // Passing the digest to make ties the checkpoint to that encoding; the unbound one below is
    // made without it.
    bound.record(digest, std::nullopt, ImageEditorProjectContentCheckpoint::make(original, digest).value());
    ImageEditorProjectSaveState unbound;
    unbound.record(digest, std::nullopt, ImageEditorProjectContentCheckpoint::make(original).value());

    ImageEditorProjectDocument selected = original;
    selected.selection = ImageEditorSelection::fromRect(QRectF(1, 1, 2, 2));
    ImageEditorProjectDocument repainted = original;
    repainted.layers[0].imageData = QByteArray("image two");
    ImageEditorProjectDocument broken = original;
    broken.selection = ImageEditorSelection::fromRect(QRectF(0, 0, std::numeric_limits<double>::infinity(), 1));
    // The list type is spelled out because original is const and the others are not, so the braces
    // alone would not give one pointer type.
    for (const ImageEditorProjectDocument* project :
         std::initializer_list<const ImageEditorProjectDocument*>{&original, &selected, &repainted, &broken}) {
        // The expected answer comes from really encoding the document and comparing bytes, so the
        // shortcut is measured against the slow path, errors included.
        const auto encoded = project->encodedData();
        const auto expected = encoded ? std::expected<bool, QString>(*encoded == bytes)
                                      : std::expected<bool, QString>(std::unexpect, encoded.error());
        // Checked apart from the value, since value_or(false) below turns an error into the same
        // false as a mismatch.
        EXPECT_EQ(bound.recordMatchesData(*project).has_value(), expected.has_value());
        EXPECT_EQ(bound.recordMatchesData(*project).value_or(false), expected.value_or(false));
        EXPECT_EQ(unbound.recordMatchesData(*project).value_or(false), expected.value_or(false));
    }

    // The encoding of another record: the checkpoint does not speak for it.
    ImageEditorProjectSaveState mismatched;
    // The stored digest is that of the selected document, while the checkpoint is tied to the
    // original's. Asked about the selected document, the state must go by the stored digest and
    // answer true.
    mismatched.record(projectEncodingDigest(selected.encodedData().value()), std::nullopt,
                      ImageEditorProjectContentCheckpoint::make(original, digest).value());
    EXPECT_TRUE(mismatched.recordMatchesData(selected).value_or(false));
    // An empty state must give a real false; the fallback of true makes an error fail this check.
    EXPECT_FALSE(ImageEditorProjectSaveState().recordMatchesData(original).value_or(true));
}

} // namespace
} // namespace nilt
