/*
 * Opens stored project records as documents and checks what reading fills in, repairs, drops or
 * refuses. Most tests take a small valid record, change the fields in question and hand it to
 * documentFromProject; the ones about files first encode the record to bytes and decode it again.
 * The records are made from documents through projectOf, so the tests lean on the writing side as
 * well. Results are compared by value, by re-encoded bytes or JSON and, where memory is meant to
 * be shared, by address. The last test runs its decoding in a process of its own, because running
 * short of memory is what it provokes.
 */
#include "ProjectConversionSupport.h"

#include "document/project/ImageEditorProjectEncoding.h"
#include "document/styles/ImageEditorLayerStyle.h"
#include "formats/project/ImageEditorDecodedProject.h"
#include "formats/project/ImageEditorProjectDocumentReading.h"
#include "platform/L10n.h"
#include "support/AddressSpaceCap.h"
#include "support/RefusedBesideTheWindowsShare.h"

#include <QJsonArray>
#include <QJsonObject>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <new>

namespace nilt {
namespace {

using test::documentOf;
using test::documentOfManySmallLayers;
using test::filledImage;
using test::patternedImage;
using test::pixelLayer;
using test::projectOf;
using test::samePixels;
using test::smartObjectLayer;

// A record of a 4 x 3 canvas with a pixel layer and a group, as written.
ImageEditorProjectDocument sampleProject()
{
    // The tests address these layers by index: 0 is the pixel layer "Paper", 1 the group. The
    // group comes last in the list, which makes it the topmost layer and the one selection falls
    // back to.
    ImageEditorLayer group = ImageEditorLayer::group(QStringLiteral("Group"), QSizeF(4, 3));
    auto project = projectOf(documentOf({pixelLayer(QStringLiteral("Paper"), patternedImage(4, 3)), group}));
    EXPECT_TRUE(project.has_value());
    return *project;
}

// The record as a minimal file holds it: the eight required keys only.
ImageEditorProjectDocument minimalProject()
{
    ImageEditorProjectDocument full = sampleProject();
    // Starts from an empty record and copies in what is required, instead of clearing fields of
    // the full one. An optional field added to the record later is then absent here without a
    // change to this helper.
    ImageEditorProjectDocument minimal;
    minimal.formatVersion = full.formatVersion;
    minimal.appVersion = full.appVersion;
    minimal.sourceName = full.sourceName;
    minimal.canvasSize = full.canvasSize;
    minimal.layers = full.layers;
    minimal.historyTitles = {QStringLiteral("Open")};
    return minimal;
}

TEST(ProjectReading, RequiredKeysAloneOpenWithEveryDefault)
{
    const auto document = documentFromProject(minimalProject());
    ASSERT_TRUE(document.has_value());
    // With no selection stored, the last layer of the list is selected, and the set holds that one
    // id, so the primary layer is also a member of the set.
    EXPECT_EQ(document->selectedLayerID, document->layers.back().id);
    EXPECT_EQ(document->selectedLayerIDs, std::set<QUuid>{document->layers.back().id});
    EXPECT_FALSE(document->selection.has_value());
    EXPECT_TRUE(document->layerComps.empty());
    EXPECT_FALSE(document->selectedLayerCompID.has_value());
    EXPECT_TRUE(document->savedPaths.empty() && document->guides.empty() && document->slices.empty()
                && document->hotspots.empty());
    EXPECT_TRUE(document->areExtrasVisible && document->areGuidesVisible && document->areRulersVisible
                && document->isGuideSnappingEnabled && document->areSelectionEdgesVisible
                && document->areTransformControlsVisible);
    // These three view flags default to off, while the six above default to on. Each expectation
    // joins its flags so that a single wrong one fails it.
    EXPECT_FALSE(document->areGuidesLocked || document->isGridVisible || document->isGridSnappingEnabled);
    // The defaults 32 and -45 come back in DocumentSettingsAreLimited, where a stored value that
    // is not a number leads to them too.
    EXPECT_EQ(document->gridSpacing, 32);
    EXPECT_EQ(document->globalLightAngle, -45);
    EXPECT_FALSE(document->designCanvasMetadata.has_value());
}

TEST(ProjectReading, AbsentLayerFieldsTakeTheirDefaultsAndBlendIfIsFitted)
{
    ImageEditorProjectDocument project = sampleProject();
    ImageEditorProjectLayer& layer = project.layers[0];
    layer.isVectorMaskInverted.reset();
    layer.isStackLayoutExcluded.reset();
    layer.isStackLayoutBackground.reset();
    layer.isNiltThemeOverride.reset();
    layer.niltFigmaImageFillFiltersEnabled.reset();
    // The pair is stored the wrong way round. Black keeps its 0.7 and white is raised from 0.3 to
    // 0.7, so white does not end up below black.
    layer.blendIfSourceBlack = 0.7;
    layer.blendIfSourceWhite = 0.3;
    // Here -0.5 is brought up to the lower bound 0, and the absent white becomes 1, which leaves
    // the full range.
    layer.blendIfUnderlyingBlack = -0.5;
    layer.blendIfUnderlyingWhite.reset();
    // The second layer covers the remaining cases: an absent black is 0, a white that is not a
    // number is 1, and both 3 and 7 come down to the upper bound 1.
    project.layers[1].blendIfSourceBlack.reset();
    project.layers[1].blendIfSourceWhite = std::numeric_limits<double>::quiet_NaN();
    project.layers[1].blendIfUnderlyingBlack = 3;
    project.layers[1].blendIfUnderlyingWhite = 7;

    const auto document = documentFromProject(project);
    ASSERT_TRUE(document.has_value());
    const ImageEditorLayer& opened = document->layers[0];
    EXPECT_FALSE(opened.isVectorMaskInverted);
    EXPECT_FALSE(opened.isStackLayoutExcluded);
    EXPECT_FALSE(opened.isStackLayoutBackground);
    EXPECT_FALSE(opened.isNiltThemeOverride);
    // This flag is on when absent, unlike the four checked before it, so it cannot be read with
    // the same fallback.
    EXPECT_TRUE(opened.niltFigma->niltFigmaImageFillFiltersEnabled);
    EXPECT_EQ(opened.blendIfSourceBlack, 0.7);
    EXPECT_EQ(opened.blendIfSourceWhite, 0.7);
    EXPECT_EQ(opened.blendIfUnderlyingBlack, 0);
    EXPECT_EQ(opened.blendIfUnderlyingWhite, 1);
    const ImageEditorLayer& second = document->layers[1];
    EXPECT_EQ(second.blendIfSourceBlack, 0);
    EXPECT_EQ(second.blendIfSourceWhite, 1) << "a stored value that is no number counts as absent";
    EXPECT_EQ(second.blendIfUnderlyingBlack, 1);
    EXPECT_EQ(second.blendIfUnderlyingWhite, 1);
}

TEST(ProjectReading, GroupBlendModeMigratesBeforeVersionThreeOnly)
{
    struct Case {
        qint64 version;
        ImageEditorBlendMode expectedGroupMode;
    };
    // The versions sit around the limit: 2 is the last that migrates, 3 the first that does not,
    // and 12 stands for later ones.
    for (const Case& c : {Case{2, ImageEditorBlendMode::passThrough}, Case{3, ImageEditorBlendMode::normal},
                          Case{12, ImageEditorBlendMode::normal}}) {
        ImageEditorProjectDocument project = sampleProject();
        project.formatVersion = c.version;
        // The group is stored as normal in all three cases, so a passThrough in the result can
        // only come from the migration.
        project.layers[1].blendMode = ImageEditorBlendMode::normal;
        const auto document = documentFromProject(project);
        ASSERT_TRUE(document.has_value()) << c.version;
        // The pixel layer stays normal even at version 2: the migration depends on the layer being
        // a group, not just on the stored mode.
        EXPECT_EQ(document->layers[0].blendMode, ImageEditorBlendMode::normal)
            << "a pixel layer, version " << c.version;
        EXPECT_EQ(document->layers[1].blendMode, c.expectedGroupMode) << "version " << c.version;
    }
}

TEST(ProjectReading, ImageErrorsComeInLayerOrderAndNameTheLayer)
{
    ImageEditorProjectDocument project = sampleProject();
    // A record without layers has an error of its own, which does not name a layer.
    project.layers.clear();
    EXPECT_EQ(documentFromProject(project).error(), ImageEditorProjectDocumentError::emptyDocument());

    // A smart object without image data reads its source or fails.
    const QUuid sourceID = QUuid::createUuid();
    // The placed image is patterned and the layer below it plain white, so the pixel check would
    // notice if the wrong image were picked up.
    const PlatformImage placed = patternedImage(4, 3);
    project = *projectOf(documentOf({pixelLayer(QStringLiteral("Paper"), filledImage(4, 3, Qt::white)),
                                     smartObjectLayer(QStringLiteral("Placed"), placed, sourceID)}));
    // The table of sources must have been written, or resetting it below would change nothing and
    // the failure expected there would prove little.
    ASSERT_TRUE(project.smartObjectSources.has_value());
    auto document = documentFromProject(project);
    ASSERT_TRUE(document.has_value());
    EXPECT_TRUE(samePixels(document->layers[1].image, placed));
    // The same record that has just opened loses its source table. Nothing else differs, so the
    // error must come from the missing source, and it names the smart object rather than the layer
    // below it.
    project.smartObjectSources.reset();
    EXPECT_EQ(documentFromProject(project).error(),
              ImageEditorProjectDocumentError::imageDecodingFailed(QStringLiteral("Placed")));
    // The clipboard archive has no sources: the layer needs its own image.
    EXPECT_FALSE(layerFromProject(project.layers[1]).has_value());

    // The lowest failing layer wins, whichever of its payloads fails.
    project = sampleProject();
    // Both layers are broken at once, the lower through its mask and the upper through its image.
    // An empty byte array still counts as stored image data, and as data that does not decode.
    project.layers[0].maskData = QByteArray("GIF89a not an image we read");
    project.layers[1].imageData = QByteArray();
    EXPECT_EQ(documentFromProject(project).error(),
              ImageEditorProjectDocumentError::imageDecodingFailed(QStringLiteral("Paper")));
    // With the mask gone the lower layer reads, and the error moves on to the group. That shows
    // the second fault was there all along and was merely outranked.
    project.layers[0].maskData.reset();
    EXPECT_EQ(documentFromProject(project).error(),
              ImageEditorProjectDocumentError::imageDecodingFailed(QStringLiteral("Group")));

    // An unreadable Figma fill source only drops the source.
    project = sampleProject();
    // The bytes are as unreadable as the mask above, but the document must still open, with the
    // layer in place and just this one image missing.
    project.layers[0].niltFigmaImageFillSourceImageData = QByteArray("junk");
    document = documentFromProject(project);
    ASSERT_TRUE(document.has_value());
    EXPECT_FALSE(document->layers[0].niltFigma->niltFigmaImageFillSourceImage.has_value());
}

// Opening a large file hands the payloads over as their bitmaps are made;
// the document is the same and the record keeps everything else.
// A file is parsed a layer at a time, never whole; a layer that does not
// read is still named as the array's reader names it, and a fault of the
// tree anywhere still comes first.
TEST(ProjectReading, AFileIsParsedALayerAtATime)
{
    // The number of layers sets how sharp the length check below is: with 30 layers, twice an
    // average share is a fifteenth of the file, which parsing the whole text would far exceed.
    constexpr int layerCount = 30;
    std::vector<ImageEditorLayer> layers;
    for (int i = 0; i < layerCount; ++i)
        layers.push_back(pixelLayer(QStringLiteral("Layer %1").arg(i), patternedImage(4, 3)));
    const auto project = projectOf(documentOf(std::move(layers)));
    ASSERT_TRUE(project.has_value());
    const QByteArray file = project->encodedData().value();

    // Handed its only copy, the reader writes the text it parses over the
    // file's own.
    (void)ImageEditorProjectEncoding::takeLongestTextParsed();
    // Building the array from pointer and size copies the bytes, so the decoder gets a buffer
    // nobody else refers to. A plain copy of the QByteArray would share its data with the
    // original, which is still needed for the comparison below.
    const auto decoded = ImageEditorProjectDocument::decoded(QByteArray(file.constData(), file.size()));
    ASSERT_TRUE(decoded.has_value()) << decoded.error().toStdString();
    // The call before decoding discarded whatever had been recorded until then, so this value
    // belongs to the decode alone. The factor 2 leaves room for layers that are longer than the
    // average.
    EXPECT_LT(ImageEditorProjectEncoding::takeLongestTextParsed(), 2 * file.size() / layerCount);
    // Encoding the result must give back the same bytes, so parsing in pieces has neither lost nor
    // altered a value.
    EXPECT_EQ(decoded->encodedData().value(), file);

    QJsonObject object = toJson(*project);
    QJsonArray stored = object.value(QStringLiteral("layers")).toArray();
    // Plants a fault in one layer and returns the encoded file. QJsonArray and QJsonObject hand
    // out copies, so the changed layer has to go back into the array and the array into the
    // object. Both are captured by reference, which means that faults add up from call to call and
    // that the object compared afterwards holds the same faults as the bytes.
    const auto storedWith = [&](qsizetype index, const char* key, const QJsonValue& value) {
        QJsonObject layer = stored.at(index).toObject();
        layer.insert(QLatin1String(key), value);
        stored.replace(index, layer);
        object.insert(QStringLiteral("layers"), stored);
        return ImageEditorProjectEncoding::encode(object).value();
    };
    const auto badOpacity = ImageEditorProjectDocument::decoded(storedWith(20, "opacity", QStringLiteral("half")));
    ASSERT_FALSE(badOpacity.has_value());
    // Reading the whole object at once serves as the reference: the piecewise reader has to report
    // the very same text, path included.
    EXPECT_EQ(badOpacity.error(), fromJson<ImageEditorProjectDocument>(QJsonValue(object)).error());
    EXPECT_TRUE(badOpacity.error().startsWith(QStringLiteral("layers: [20]: opacity")))
        << badOpacity.error().toStdString();
    // Read last first, the lowest layer that does not read is still the one named.
    const auto twoBad = ImageEditorProjectDocument::decoded(storedWith(5, "opacity", QStringLiteral("half")));
    // Layer 20 is still broken from the call before, so this file has two faults. The error must
    // name index 5, whatever order the layers are parsed in.
    ASSERT_FALSE(twoBad.has_value());
    EXPECT_EQ(twoBad.error(), fromJson<ImageEditorProjectDocument>(QJsonValue(object)).error());
    EXPECT_TRUE(twoBad.error().startsWith(QStringLiteral("layers: [5]: opacity"))) << twoBad.error().toStdString();

    // The value is a well-formed id that no layer has, so the field itself reads and just the tree
    // is wrong. The bad opacities of layers 5 and 20 are still in the file, yet the error of the
    // tree at layer 25 is the one reported.
    const auto badTree = ImageEditorProjectDocument::decoded(
        storedWith(25, "groupID", QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper()));
    ASSERT_FALSE(badTree.has_value());
    EXPECT_EQ(badTree.error(), L10n::format(QStringLiteral("imageEditor.project.error.layerTree"),
                                            L10n::format(QStringLiteral("imageEditor.layerTree.error.missingGroup"),
                                                         QStringLiteral("Layer 25"))));
}

TEST(ProjectReading, ReleasingPayloadsOpensTheSameDocument)
{
    // Two smart objects refer to this one source, so giving up its bytes must not leave the second
    // of them without pixels.
    const QUuid sourceID = QUuid::createUuid();
    ImageEditorLayer masked = pixelLayer(QStringLiteral("Paper"), patternedImage(4, 3));
    // The mask gives the first layer a second payload, so that the release of both kinds can be
    // checked.
    masked.setMask(filledImage(4, 3, Qt::gray));
    const ImageEditorProjectDocument project =
        *projectOf(documentOf({masked, smartObjectLayer(QStringLiteral("Placed"), patternedImage(4, 3), sourceID),
                               smartObjectLayer(QStringLiteral("Again"), filledImage(4, 3, Qt::red), sourceID)}));
    const auto expected = documentFromProject(project);
    ASSERT_TRUE(expected.has_value());

    // The releasing variant changes the record it is given. It gets a copy, and the untouched
    // record stays as the reference for the checks below.
    ImageEditorProjectDocument released = project;
    const auto actual = documentFromProjectReleasingPayloads(released);
    ASSERT_TRUE(actual.has_value());
    // Layers hold identities besides their values; their records compare.
    EXPECT_EQ(ImageEditorProjectEncoding::encode(toJson(*projectOf(*actual))),
              ImageEditorProjectEncoding::encode(toJson(*projectOf(*expected))));
    // In a layer the payloads are optional and must be unset afterwards; being empty would not
    // pass, since an empty array still counts as image data.
    for (const ImageEditorProjectLayer& layer : released.layers)
        EXPECT_FALSE(layer.imageData || layer.maskData) << layer.name.toStdString();
    // The entry for the source stays in the table and just its bytes are emptied, so the id the
    // layers refer to can still be found.
    EXPECT_TRUE(released.smartObjectSources->front().imageData.isEmpty());
    ASSERT_TRUE(project.layers[0].maskData.has_value()) << "the copy shared, never changed, the original";

    // Puts the payloads back from the reference record. If the two records still differ when
    // encoded, something besides payloads was taken.
    for (std::size_t index = 0; index < released.layers.size(); ++index) {
        released.layers[index].imageData = project.layers[index].imageData;
        released.layers[index].maskData = project.layers[index].maskData;
    }
    released.smartObjectSources->front().imageData = project.smartObjectSources->front().imageData;
    EXPECT_EQ(ImageEditorProjectEncoding::encode(toJson(released)), ImageEditorProjectEncoding::encode(toJson(project)))
        << "nothing but payloads was taken";
}

TEST(ProjectReading, MaskSamplingScaleNeverOutlivesTheMask)
{
    ImageEditorProjectDocument project = sampleProject();
    // The sample layer has no mask, so the scale is stored without anything it could apply to.
    project.layers[0].maskFeatherSamplingScale = 2;
    auto document = documentFromProject(project);
    ASSERT_TRUE(document.has_value());
    EXPECT_FALSE(document->layers[0].maskFeatherSamplingScale.has_value());

    // Adding a mask is the one change to the record, and now the scale of 2 survives. Its loss
    // above was therefore due to the missing mask and not to the value.
    project.layers[0].maskData = pngData(filledImage(4, 3, Qt::gray));
    document = documentFromProject(project);
    ASSERT_TRUE(document.has_value());
    ASSERT_TRUE(document->layers[0].mask.has_value());
    EXPECT_EQ(document->layers[0].maskFeatherSamplingScale, 2);
}

TEST(ProjectReading, LayerSelectionFallsBackToTheTopmostLayer)
{
    ImageEditorProjectDocument project = sampleProject();
    const QUuid bottom = project.layers[0].id;
    const QUuid top = project.layers[1].id;
    // The primary id names no layer and the set mixes a known id with an unknown one. The unknown
    // ones go, the topmost layer becomes primary, and it joins the set, which gives {bottom, top}.
    project.selectedLayerID = QUuid::createUuid();
    project.selectedLayerIDs = {bottom, QUuid::createUuid()};
    auto document = documentFromProject(project);
    ASSERT_TRUE(document.has_value());
    EXPECT_EQ(document->selectedLayerID, top);
    EXPECT_EQ(document->selectedLayerIDs, (std::set<QUuid>{bottom, top}));

    // A primary id that exists is kept although the set is empty, and the set is filled from it.
    // The topmost layer is used just when the primary id cannot be.
    project.selectedLayerID = bottom;
    project.selectedLayerIDs = {};
    document = documentFromProject(project);
    EXPECT_EQ(document->selectedLayerID, bottom);
    EXPECT_EQ(document->selectedLayerIDs, std::set<QUuid>{bottom});
}

TEST(ProjectReading, CompsArePrunedAndTheSelectedCompFallsBack)
{
    ImageEditorProjectDocument project = sampleProject();
    const QUuid kept = project.layers[0].id;
    const QUuid gone = QUuid::createUuid();
    // Pruning goes by the layer id, so the rest of the state can keep its defaults.
    const auto state = [](const QUuid& id) {
        ImageEditorLayerCompLayerState layerState;
        layerState.layerID = id;
        return layerState;
    };

    // Every reference in this comp is to a layer the record does not have. The comp must survive
    // all the same, with nothing left in its states and order.
    ImageEditorLayerComp allGone;
    allGone.layerStates = {state(gone)};
    allGone.layerOrder = {gone};
    allGone.acknowledgedMissingLayerIDs = {gone};
    // This comp loses part of its content. Its order names just the lost layer while a state for a
    // known one remains, so the order has to be filled again.
    ImageEditorLayerComp orderGone;
    orderGone.layerStates = {state(gone), state(kept)};
    orderGone.layerOrder = {gone};
    orderGone.selectedLayerID = gone;
    orderGone.selectedLayerIDs = {gone, kept};
    project.layerComps = std::vector{allGone, orderGone};

    auto document = documentFromProject(project);
    ASSERT_TRUE(document.has_value());
    // Comps are emptied but not removed, so the indexes below still match the order in which they
    // were stored.
    ASSERT_EQ(document->layerComps.size(), 2u);
    EXPECT_TRUE(document->layerComps[0].layerStates.empty());
    EXPECT_TRUE(document->layerComps[0].layerOrder.empty());
    EXPECT_EQ(document->layerComps[0].acknowledgedMissingLayerIDs, std::set<QUuid>{gone}) << "kept as stored";
    ASSERT_EQ(document->layerComps[1].layerStates.size(), 1u);
    // The order {gone} becomes {kept}. The group is not added, as this comp holds no state for it,
    // and the comp above, with no states left, keeps an empty order.
    EXPECT_EQ(document->layerComps[1].layerOrder, std::vector<QUuid>{kept});
    // The selected layer of a comp is simply cleared. It does not fall back to the topmost layer
    // as the selection of the document does.
    EXPECT_FALSE(document->layerComps[1].selectedLayerID.has_value());
    EXPECT_EQ(document->layerComps[1].selectedLayerIDs, std::set<QUuid>{kept});
    EXPECT_EQ(document->selectedLayerCompID, orderGone.id) << "no stored choice: the last comp";

    // A stored choice that exists is kept, even for the comp that pruning has emptied. An unknown
    // id leads to the last comp, and an empty list leaves no choice at all.
    project.selectedLayerCompID = allGone.id;
    EXPECT_EQ(documentFromProject(project)->selectedLayerCompID, allGone.id);
    project.selectedLayerCompID = QUuid::createUuid();
    EXPECT_EQ(documentFromProject(project)->selectedLayerCompID, orderGone.id);
    project.layerComps = std::vector<ImageEditorLayerComp>{};
    EXPECT_FALSE(documentFromProject(project)->selectedLayerCompID.has_value());
}

// Makes a path with a fresh id and one subpath of two anchors without handles. Both points, (0, 0)
// and (2, 2), lie on the 4 x 3 canvas of the sample.
ImageEditorSavedPath savedPath(const QString& name)
{
    ImageEditorSavedPath path;
    path.id = QUuid::createUuid();
    path.name = name;
    path.subpaths = {{ImageEditorPathAnchor{QPointF(0, 0), {}, {}}, ImageEditorPathAnchor{QPointF(2, 2), {}, {}}}};
    return path;
}

TEST(ProjectReading, SavedPathsAreLimitedSanitisedAndMadeUnique)
{
    ImageEditorProjectDocument project = sampleProject();
    std::vector<ImageEditorSavedPath> paths;
    // These are 20 more than the limit of 100, so the tail of the list shows whether the limit is
    // kept.
    for (int index = 0; index < 120; ++index)
        paths.push_back(savedPath(QStringLiteral("Path %1").arg(index)));
    // The three blank names lie within the first 100, where they use up places: the paths from 100
    // on do not move up to replace them.
    for (int index : {5, 6, 7})
        paths[std::size_t(index)].name = QStringLiteral("   "); // nothing left: dropped
    // Two paths near the front now claim one id, which the first of them keeps.
    paths[20].id = paths[10].id;
    paths[110].id = paths[10].id; // beyond the first 100: never considered
    project.savedPaths = paths;
    project.selectedSavedPathID = paths[110].id;

    auto document = documentFromProject(project);
    ASSERT_TRUE(document.has_value());
    // 100 considered less 3 blank makes 97. As the dropped ones come early, later paths move down
    // by three: path 10 is found at 7, path 20 at 17, and path 99 is the last.
    ASSERT_EQ(document->savedPaths.size(), 97u);
    EXPECT_EQ(document->savedPaths.back().name, QStringLiteral("Path 99"));
    EXPECT_EQ(document->savedPaths[7].id, paths[10].id);
    EXPECT_NE(document->savedPaths[17].id, paths[10].id) << "a repeated id is renewed";
    EXPECT_EQ(document->savedPaths[17].name, QStringLiteral("Path 20"));
    EXPECT_EQ(document->selectedSavedPathID, paths[10].id) << "the id is that of a kept path";

    // Path 5 was dropped for its blank name. Its id then selects nothing, and the choice does not
    // pass to a neighbouring path.
    project.selectedSavedPathID = paths[5].id;
    EXPECT_FALSE(documentFromProject(project)->selectedSavedPathID.has_value());
}

TEST(ProjectReading, GuidesSlicesAndHotspotsAreFittedToTheCanvas)
{
    ImageEditorProjectDocument project = sampleProject(); // 4 x 3
    // Leaves the id at what the type gives it; orientation and position are what this test is
    // about.
    const auto guide = [](ImageEditorGuideOrientation orientation, double position) {
        ImageEditorGuide stored;
        stored.orientation = orientation;
        stored.position = position;
        return stored;
    };
    using enum ImageEditorGuideOrientation;
    // Vertical guides are measured against the width 4 and horizontal ones against the height 3,
    // both edges included. So 4, 3 and 0 stay, while -1, 4.5, 3.5 and the one that is not a number
    // are dropped, not moved to the nearest edge.
    project.guides = std::vector{guide(vertical, 4),
                                 guide(vertical, -1),
                                 guide(vertical, 4.5),
                                 guide(horizontal, 3),
                                 guide(horizontal, 3.5),
                                 guide(vertical, 0),
                                 guide(vertical, std::numeric_limits<double>::quiet_NaN())};
    const QUuid repeated = QUuid::createUuid();
    // The first two slices share an id and lie on the canvas. The third starts at (10, 10), wholly
    // outside it, and must vanish.
    project.slices =
        std::vector{ImageEditorSlice(repeated, QStringLiteral("A"), QRectF(0, 0, 2, 2), std::nullopt),
                    ImageEditorSlice(repeated, QStringLiteral("B"), QRectF(1, 1, 2, 2), std::nullopt),
                    ImageEditorSlice(QUuid::createUuid(), QStringLiteral("Off"), QRectF(10, 10, 2, 2), std::nullopt)};
    // There are 44 more than the limit of 256, each with a name and a frame on the canvas, so the
    // count is the reason for dropping any.
    std::vector<ImageEditorHotspot> hotspots(300);
    for (std::size_t index = 0; index < hotspots.size(); ++index) {
        hotspots[index].name = QStringLiteral("Spot");
        hotspots[index].frame = QRectF(0, 0, 1, 1);
    }
    project.hotspots = hotspots;

    const auto document = documentFromProject(project);
    ASSERT_TRUE(document.has_value());
    std::vector<double> positions;
    for (const ImageEditorGuide& kept : document->guides)
        positions.push_back(kept.position);
    // The positions are compared as a list, so the kept guides must also stay in their stored
    // order.
    EXPECT_EQ(positions, (std::vector<double>{4, 3, 0}));
    ASSERT_EQ(document->slices.size(), 2u);
    // The first holder of a repeated id keeps it and the second, otherwise unchanged, gets a new
    // one. Saved paths follow the same rule.
    EXPECT_EQ(document->slices[0].id, repeated);
    EXPECT_EQ(document->slices[1].name, QStringLiteral("B"));
    EXPECT_NE(document->slices[1].id, repeated);
    EXPECT_EQ(document->hotspots.size(), 256u);
}

TEST(ProjectReading, DocumentSettingsAreLimited)
{
    struct Case {
        std::optional<double> gridSpacing;
        double expectedGridSpacing;
        std::optional<double> lightAngle;
        double expectedLightAngle;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    // Spacing is held to 4 through 512 and the angle to -180 through 180. An angle is cut off and
    // not wrapped round, so -270 becomes -180 and 200 becomes 180. A value that is not a number is
    // treated as absent and gives the default, while an infinite one is cut to the nearest bound
    // like any other large number.
    for (const Case& c : {Case{2, 4, -270, -180}, Case{1000, 512, 200, 180}, Case{std::nullopt, 32, std::nullopt, -45},
                          Case{24, 24, 30, 30}, Case{nan, 32, nan, -45}, Case{infinity, 512, -infinity, -180}}) {
        ImageEditorProjectDocument project = sampleProject();
        project.gridSpacing = c.gridSpacing;
        project.globalLightAngle = c.lightAngle;
        // Both flags are set against their defaults, grid off and rulers on, so the checks below
        // can tell a value that was read from one that was filled in.
        project.isGridVisible = true;
        project.areRulersVisible = false;
        const auto document = documentFromProject(project);
        ASSERT_TRUE(document.has_value());
        EXPECT_EQ(document->gridSpacing, c.expectedGridSpacing) << c.gridSpacing.value_or(-1);
        EXPECT_EQ(document->globalLightAngle, c.expectedLightAngle) << c.lightAngle.value_or(-1);
        EXPECT_TRUE(document->isGridVisible);
        EXPECT_FALSE(document->areRulersVisible);
    }
}

TEST(ProjectReading, HistoryIsRebuiltFromTheTitles)
{
    ImageEditorProjectDocument project = sampleProject();
    // A record without titles must still open with one history entry, as an empty history is not
    // what the document should start with.
    project.historyTitles = {};
    auto document = documentFromProject(project);
    ASSERT_TRUE(document.has_value());
    ASSERT_EQ(document->history.size(), 1u);
    EXPECT_EQ(document->history[0].title, L10n::string(QStringLiteral("imageEditor.history.projectOpen")));
    // The check before it would accept whatever the lookup returns, so the literal pins down the
    // wording itself.
    EXPECT_EQ(document->history[0].title, QStringLiteral("Open Project"));

    // The last two titles are equal on purpose: they must stay two entries and not be merged.
    project.historyTitles = {QStringLiteral("Open"), QStringLiteral("Brush"), QStringLiteral("Brush")};
    document = documentFromProject(project);
    ASSERT_EQ(document->history.size(), 3u);
    std::set<QUuid> ids;
    for (std::size_t index = 0; index < 3; ++index) {
        EXPECT_EQ(document->history[index].title, project.historyTitles[index]);
        ids.insert(document->history[index].id);
    }
    // A set drops duplicates, so a size of 3 means that each entry, including the two named alike,
    // has an id of its own.
    EXPECT_EQ(ids.size(), 3u);
}

TEST(ProjectReading, MalformedMaskBuffersAreDropped)
{
    // A mask needs one byte for each pixel: 2 x 2 with four bytes fits, and the next has three.
    // The last claims 2^30 x 2^30, that is 2^60 pixels, with a single byte. That product does not
    // fit in 32 bits, and its memory could not be set aside before the size is checked.
    ImageEditorSelectionMask good{2, 2, {0, 255, 255, 0}};
    ImageEditorSelectionMask shortMask{2, 2, {0, 255, 255}};
    ImageEditorSelectionMask hugeClaim{1 << 30, 1 << 30, {0}};

    ImageEditorProjectDocument project = sampleProject();
    project.selection = ImageEditorSelection::fromRasterMask(shortMask, QRectF(0, 0, 2, 2));
    project.savedSelection = ImageEditorSelection::fromRasterMask(good, QRectF(0, 0, 2, 2));
    const ImageEditorAlphaChannel kept = test::alphaChannel(QStringLiteral("Kept"), good);
    const ImageEditorAlphaChannel broken = test::alphaChannel(QStringLiteral("Broken"), hugeClaim);
    // The broken channel stands first, so finding the other one shows that the list is filtered
    // and not cut off at the first fault.
    project.alphaChannels = {broken, kept};

    const auto document = documentFromProject(project);
    ASSERT_TRUE(document.has_value());
    // A bad buffer costs the whole selection, not just its mask, while the saved selection beside
    // it comes back equal to what was stored.
    EXPECT_FALSE(document->selection.has_value());
    EXPECT_EQ(document->savedSelection, project.savedSelection);
    ASSERT_EQ(document->alphaChannels.size(), 1u);
    EXPECT_EQ(document->alphaChannels[0].name, QStringLiteral("Kept"));
}

TEST(ProjectReading, CanvasSizeCheck)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    // Sides below one pixel are accepted. 30000 is the longest side that passes, here with a small
    // area, and 16384 x 16384 is an area of 268435456 that still passes.
    for (const QSizeF size : {QSizeF(1, 1), QSizeF(0.5, 0.5), QSizeF(30000, 100), QSizeF(16384, 16384)})
        EXPECT_TRUE(isReadableProjectCanvasSize(size)) << size.width() << " x " << size.height();
    // Each size breaks one rule: a side of zero or less, a side that is not finite, a side of
    // 30001, or too large an area. The half pixel in 16384.5 adds 8192 to the area that passed
    // above. The product of 1e300 with itself overflows to infinity and must be refused too.
    for (const QSizeF size : {QSizeF(0, 5), QSizeF(5, -1), QSizeF(nan, 5), QSizeF(5, infinity), QSizeF(30001, 1),
                              QSizeF(16384, 16384.5), QSizeF(1e300, 1e300)})
        EXPECT_FALSE(isReadableProjectCanvasSize(size)) << size.width() << " x " << size.height();
}

// The keys whose values differ, to say where a round trip lost something.
std::string differingKeys(const QJsonObject& a, const QJsonObject& b)
{
    std::string keys;
    // Walks the keys of both objects, so a key that just one of them has is found as well: its
    // value in the other is undefined and compares unequal. A key that both have with different
    // values is listed twice.
    for (const QString& key : a.keys() + b.keys()) {
        if (a.value(key) != b.value(key))
            keys += " " + key.toStdString();
    }
    return keys;
}

// Every field the editor writes comes back as it was; images come back
// with the same pixels.
TEST(ProjectReading, DocumentRoundTripKeepsEveryValue)
{
    ImageEditorLayer paper = pixelLayer(QStringLiteral("Paper"), patternedImage(4, 3));
    paper.setMask(filledImage(4, 3, QColor(128, 128, 128)));
    // The scale needs the mask set on the line before, since reading drops it from a layer without
    // one.
    paper.maskFeatherSamplingScale = 0.5;
    paper.postFilterCutoutMask = filledImage(4, 3, Qt::white);
    paper.blendIfSourceBlack = 0.25;
    paper.opacity = 0.375;
    paper.labelColor = ImageEditorLayerLabelColor::red;
    paper.niltFigma.edit().niltFigmaImageFillSourceImage = patternedImage(2, 2);
    // These ids belong to no layer of this document and are still expected back as they are,
    // unlike the ids in a selection.
    paper.linkedLayerIDs = {QUuid::createUuid(), QUuid::createUuid()};
    ImageEditorLayer group = ImageEditorLayer::group(QStringLiteral("Group"), QSizeF(4, 3));
    group.blendMode = ImageEditorBlendMode::passThrough;
    // The group follows the layer that belongs to it in the list, and naming its real id keeps the
    // tree valid for reading.
    paper.groupID = group.id;

    ImageEditorDocument document = documentOf({paper, group});
    document.selectedLayerIDs.insert(paper.id);
    document.selection = ImageEditorSelection::fromRect(QRectF(0.5, 0, 2, 2));
    document.alphaChannels = {test::alphaChannel(QStringLiteral("Alpha 1"), ImageEditorSelectionMask{1, 1, {7}})};
    // The comp is made from the document as it stands at this point, so the layers and their
    // selection have to be in place first.
    document.layerComps = {ImageEditorLayerComp::make(QStringLiteral("Comp"), document)};
    document.selectedLayerCompID = document.layerComps[0].id;
    document.guides = {ImageEditorGuide{QUuid::createUuid(), ImageEditorGuideOrientation::vertical, 2}};
    // Reading sanitises slices and saved paths, so they go through the same step here. Otherwise a
    // correct reader could return something other than what was put in.
    document.slices = {*ImageEditorSlice(QUuid::createUuid(), QStringLiteral("S"), QRectF(0, 0, 2, 2), std::nullopt)
                            .sanitized(document.canvasSize)};
    document.savedPaths = {*savedPath(QStringLiteral("Outline")).sanitized(document.canvasSize)};
    document.selectedSavedPathID = document.savedPaths[0].id;
    // These settings differ from the defaults and lie within the limits, so a lost value shows and
    // a kept one is not altered by clamping.
    document.isGridVisible = true;
    document.gridSpacing = 16;
    document.globalLightAngle = 120;
    document.history = {ImageEditorHistoryEntry(QStringLiteral("Open")),
                        ImageEditorHistoryEntry(QStringLiteral("Brush"))};

    const auto project = projectOf(document);
    ASSERT_TRUE(project.has_value());
    // Through the bytes, as a file takes it.
    const auto bytes = project->encodedData();
    ASSERT_TRUE(bytes.has_value()) << bytes.error().toStdString();
    const auto decoded = ImageEditorProjectDocument::decoded(*bytes);
    ASSERT_TRUE(decoded.has_value()) << decoded.error().toStdString();
    const auto opened = documentFromProject(*decoded);
    ASSERT_TRUE(opened.has_value());

    // Both sides are copied so that differences which are expected, once checked, can be evened
    // out. After that a single comparison covers all the remaining fields.
    ImageEditorDocument expected = document;
    ImageEditorDocument got = *opened;
    ASSERT_EQ(got.layers.size(), expected.layers.size());
    for (std::size_t index = 0; index < got.layers.size(); ++index) {
        ImageEditorLayer& e = expected.layers.edit(index);
        ImageEditorLayer& g = got.layers.edit(index);
        EXPECT_TRUE(samePixels(g.image, e.image)) << index;
        // Passes when both are absent or when both are present with equal pixels; an image on just
        // one side fails.
        const auto samePixelsIfAny = [](const std::optional<PlatformImage>& a, const std::optional<PlatformImage>& b) {
            return a.has_value() == b.has_value() && (!a || samePixels(*a, *b));
        };
        EXPECT_TRUE(samePixelsIfAny(g.mask, e.mask)) << index;
        EXPECT_TRUE(samePixelsIfAny(g.postFilterCutoutMask, e.postFilterCutoutMask)) << index;
        EXPECT_TRUE(
            samePixelsIfAny(g.niltFigma->niltFigmaImageFillSourceImage, e.niltFigma->niltFigmaImageFillSourceImage))
            << index;
        // Images compare by shared bitmap; the pixels were compared above.
        g.image = e.image;
        g.mask = e.mask;
        g.postFilterCutoutMask = e.postFilterCutoutMask;
        // Written just when there is an image to put in, so a layer without one is not edited for
        // nothing.
        if (e.niltFigma->niltFigmaImageFillSourceImage)
            g.niltFigma.edit().niltFigmaImageFillSourceImage = e.niltFigma->niltFigmaImageFillSourceImage;
        // The style's default shadow offset (7, -7) is not the offset of its
        // default distance and angle; reading rebuilds it from those two.
        EXPECT_EQ(g.style->shadowOffset,
                  QSizeF(shadowVectorFromOwnAngle(e.style).x(), shadowVectorFromOwnAngle(e.style).y()));
        // The offset has been checked against distance and angle just above, so it is set equal
        // here to let the comparison of whole layers pass.
        g.style.edit().shadowOffset = e.style->shadowOffset;
        // The keys in the message come from turning both layers back into records, as the layers
        // alone would not say which field differs.
        EXPECT_EQ(g, e) << "layer " << index
                        << differingKeys(toJson(*makeProjectLayer(g)), toJson(*makeProjectLayer(e)));
    }
    // History entries are new, with the stored titles.
    ASSERT_EQ(got.history.size(), 2u);
    EXPECT_EQ(got.history[1].title, QStringLiteral("Brush"));
    // The new entries have ids of their own, so the history as a whole could not compare equal to
    // the original one.
    got.history = expected.history;
    EXPECT_EQ(got, expected) << differingKeys(toJson(*projectOf(got)), toJson(*projectOf(expected)));
}

TEST(ProjectReading, LayersAtTheDefaultSettingsShareThemAndTheOthersKeepTheirOwn)
{
    ImageEditorAdjustmentSettings brighter;
    brighter.brightnessContrastBrightness = 0.25;
    ImageEditorFilterSettings blurred;
    blurred.gaussianBlurRadius = 3;
    // By index: 0 and 1 are plain pixel layers, 2 has adjustment settings of its own, and 3 has
    // filter settings of its own.
    const ImageEditorDocument document = documentOf(
        {pixelLayer(QStringLiteral("Paper"), patternedImage(4, 3)),
         pixelLayer(QStringLiteral("Ink"), filledImage(4, 3, Qt::red)),
         ImageEditorLayer::adjustmentLayer(QStringLiteral("Brighter"), ImageEditorAdjustment::brightnessContrast,
                                           brighter, QSizeF(4, 3), 1),
         ImageEditorLayer::filterLayer(QStringLiteral("Blur"), ImageEditorFilter::gaussianBlur, blurred, QSizeF(4, 3),
                                       1)});
    const QByteArray file = projectOf(document)->encodedData().value();
    const auto decoded = ImageEditorProjectDocument::decoded(QByteArray(file));
    ASSERT_TRUE(decoded.has_value()) << decoded.error().toStdString();
    const auto opened = documentFromProject(*decoded);
    ASSERT_TRUE(opened.has_value());

    using Adjustment = const ImageEditorAdjustmentSettings&;
    using Filter = const ImageEditorFilterSettings&;
    const auto& records = decoded->layers;
    // Casting to a const reference reaches the settings object that the field holds, without a
    // copy. Equal addresses then mean one object in memory, which comparing values could not show.
    EXPECT_EQ(&static_cast<Adjustment>(records[0].adjustmentSettings),
              &static_cast<Adjustment>(records[1].adjustmentSettings));
    // Layer 2 has its own adjustment settings and still shares the filter settings, so sharing is
    // decided for each field and not for the layer as a whole.
    EXPECT_EQ(&static_cast<Filter>(records[0].filterSettings), &static_cast<Filter>(records[2].filterSettings));
    // The records already share, but opening makes new layers from them, so the same has to be
    // shown once more for the document.
    const ImageEditorDocumentLayers& layers = opened->layers;
    EXPECT_EQ(&static_cast<Adjustment>(layers[0].adjustmentSettings),
              &static_cast<Adjustment>(layers[1].adjustmentSettings));
    EXPECT_EQ(&static_cast<Filter>(layers[0].filterSettings), &static_cast<Filter>(layers[2].filterSettings));
    // Sharing must stop where a value differs, or layers 2 and 3 would lose their brightness and
    // blur.
    EXPECT_NE(&static_cast<Adjustment>(layers[2].adjustmentSettings),
              &static_cast<Adjustment>(layers[0].adjustmentSettings));
    EXPECT_NE(&static_cast<Filter>(layers[3].filterSettings), &static_cast<Filter>(layers[0].filterSettings));
    // Checks the values after the addresses: each opened layer, turned back into a record, must
    // give the same JSON as the layer it came from.
    for (std::size_t i = 0; i < layers.size(); ++i) {
        const QJsonObject reread = toJson(*makeProjectLayer(layers[i]));
        const QJsonObject written = toJson(*makeProjectLayer(document.layers[i]));
        EXPECT_EQ(reread, written) << differingKeys(reread, written);
    }
}

// Only layers imported from a design file set the import's fields: every
// other layer read holds none of them, however many a file has.
TEST(ProjectReading, OnlyImportedLayersHoldImportFieldsOfTheirOwn)
{
    ImageEditorLayer imported = pixelLayer(QStringLiteral("Imported"), filledImage(4, 3, Qt::red));
    imported.niltFigma.edit().niltFigmaSourceID = QStringLiteral("12:34");
    // The default of this flag is on, so false is a real difference that has to survive the file.
    imported.niltFigma.edit().niltFigmaImageFillFiltersEnabled = false;
    const ImageEditorDocument document =
        documentOf({pixelLayer(QStringLiteral("Paper"), patternedImage(4, 3)), imported});
    const auto decoded = ImageEditorProjectDocument::decoded(projectOf(document)->encodedData().value());
    ASSERT_TRUE(decoded.has_value()) << decoded.error().toStdString();
    const auto opened = documentFromProject(*decoded);
    ASSERT_TRUE(opened.has_value());
    ASSERT_EQ(opened->layers.size(), 2u);
    // An equal value would not be enough here: the layer must refer to the common default and hold
    // no fields of its own.
    EXPECT_TRUE(opened->layers[0].niltFigma.isSharedDefault());
    EXPECT_FALSE(opened->layers[1].niltFigma.isSharedDefault());
    EXPECT_EQ(opened->layers[1].niltFigma, imported.niltFigma.get());
}

TEST(ProjectReading, RecordsOfLayersAtTheDefaultStyleShareItAndTheirPixelKind)
{
    ImageEditorLayer shadowed = pixelLayer(QStringLiteral("Shadowed"), filledImage(4, 3, Qt::red));
    // A single changed field is enough to give the layer a style of its own.
    shadowed.style.edit().shadowEnabled = true;
    // By index: 0 and 1 are pixel layers at the default style, 2 has the shadow, and 3 is a group
    // at the default style. Style and kind thus divide the four layers differently.
    const ImageEditorDocument document =
        documentOf({pixelLayer(QStringLiteral("Paper"), patternedImage(4, 3)),
                    pixelLayer(QStringLiteral("Ink"), filledImage(4, 3, Qt::blue)), shadowed,
                    ImageEditorLayer::group(QStringLiteral("Group"), QSizeF(4, 3))});
    const auto written = projectOf(document);
    ASSERT_TRUE(written.has_value());
    const QByteArray file = written->encodedData().value();
    // This copy shares its bytes with the original, which is compared with the re-encoded record
    // at the end, so decoding must leave those bytes as they are.
    const auto read = ImageEditorProjectDocument::decoded(QByteArray(file));
    ASSERT_TRUE(read.has_value()) << read.error().toStdString();

    using Style = const ImageEditorProjectLayerStyle&;
    using Kind = const ImageEditorProjectLayerKind&;
    // Runs the same checks on the records made from layers and on those read from the file, as the
    // two come about in different ways and both have to share.
    for (const auto* records : {&written->layers, &read->layers}) {
        const auto& layers = *records;
        EXPECT_EQ(&static_cast<Style>(layers[0].style), &static_cast<Style>(layers[1].style));
        EXPECT_EQ(&static_cast<Style>(layers[0].style), &static_cast<Style>(layers[3].style));
        EXPECT_NE(&static_cast<Style>(layers[2].style), &static_cast<Style>(layers[0].style));
        // The shadowed layer has its own style but the same kind as the plain pixel layer, so one
        // does not follow from the other.
        EXPECT_EQ(&static_cast<Kind>(layers[0].kind), &static_cast<Kind>(layers[2].kind));
        EXPECT_NE(&static_cast<Kind>(layers[3].kind), &static_cast<Kind>(layers[0].kind));
    }
    const auto opened = documentFromProject(*read);
    ASSERT_TRUE(opened.has_value());
    // The opened layers at the default style share one; the shadowed one
    // has its own.
    using LayerStyle = const ImageEditorLayerStyle&;
    const auto& layers = opened->layers;
    EXPECT_EQ(&static_cast<LayerStyle>(layers[0].style), &static_cast<LayerStyle>(layers[1].style));
    EXPECT_EQ(&static_cast<LayerStyle>(layers[0].style), &static_cast<LayerStyle>(layers[3].style));
    EXPECT_NE(&static_cast<LayerStyle>(layers[2].style), &static_cast<LayerStyle>(layers[0].style));
    // Compares by value, not by address: the style that the opened layers share must equal the
    // default style of a record once converted.
    EXPECT_EQ(layers[0].style, layerStyle(defaultProjectLayerStyle().get()));
    EXPECT_TRUE(layers[2].style->shadowEnabled);
    EXPECT_TRUE(layers[3].isGroup());
    EXPECT_EQ(read->encodedData().value(), file);
}

// A record's vector mask is held out of line: a record without one holds
// none, and copies of a record share its mask.
TEST(ProjectReading, ARecordsVectorMaskIsSharedByItsCopies)
{
    // The other layer in this document has no vector mask, so each list of records holds one case
    // of both kinds.
    ImageEditorLayer masked = pixelLayer(QStringLiteral("Masked"), filledImage(4, 3, Qt::red));
    ImageEditorShapeContent mask;
    mask.kind = ImageEditorShapeKind::ellipse;
    masked.vectorMask = mask;
    const auto written = projectOf(documentOf({pixelLayer(QStringLiteral("Paper"), patternedImage(4, 3)), masked}));
    ASSERT_TRUE(written.has_value());
    const QByteArray file = written->encodedData().value();
    const auto read = ImageEditorProjectDocument::decoded(QByteArray(file));
    ASSERT_TRUE(read.has_value()) << read.error().toStdString();
    for (const auto* records : {&written->layers, &read->layers}) {
        const auto& layers = *records;
        ASSERT_EQ(layers.size(), 2u);
        EXPECT_FALSE(layers[0].vectorMask);
        ASSERT_TRUE(layers[1].vectorMask);
        EXPECT_EQ(layers[1].vectorMask->kind, ImageEditorShapeKind::ellipse);
        // Dereferencing both and taking the addresses shows that the copy points at the same mask
        // and has not duplicated it.
        const ImageEditorProjectLayer copy = layers[1];
        EXPECT_EQ(&*copy.vectorMask, &*layers[1].vectorMask);
    }
    // How the mask is held in memory must leave no trace in the file, which has to come out byte
    // for byte the same.
    EXPECT_EQ(read->encodedData().value(), file);
}

// In the test's own process: each outcome its exit code.
[[noreturn]] void decodeManyLayersBesideTheWindowsShare()
{
    // Exit code 2 means that the project could not be made or encoded, 3 that it did not decode
    // even with room to spare. The test accepts neither, so a broken setup cannot pass for a
    // refusal.
    const auto project = test::projectOf(documentOfManySmallLayers(600));
    // A project that could not be made is turned into an error here, so one check covers both ways
    // of having no bytes.
    const auto bytes = project ? project->encodedData() : std::unexpected(QString());
    if (!bytes)
        std::_Exit(2);
    // Once with room, so that the helper threads and their heaps are made.
    const auto first = decodeProject(*bytes);
    // A full decode of all 600 layers also shows that the bytes are sound, so a later refusal of
    // the same bytes is down to memory.
    if (!first || first->document.layers.size() != 600)
        std::_Exit(3);
    // The result is discarded because the outcome is reported by the exit code of the process:
    // this function does not return to its caller.
    test::exitRefusedBesideTheWindowsShare([&] { (void)decodeProject(*bytes); });
}

// The layers read on the open's worker leave the window its share: a file
// of many small layers took the memory a little at a time, and the window's
// next paint, refused, ended the program.
TEST(ProjectReading, ManyLayersAreRefusedBeforeTheyTakeTheWindowsShare)
{
    if (!test::addressSpaceCapShowsAnything)
        GTEST_SKIP() << "the address space cannot be capped under AddressSanitizer";
    // In this style the child runs the test program afresh instead of carrying on from a fork, in
    // which threads started earlier would not exist. Decoding uses helper threads, so they have to
    // be made in the child itself.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The empty pattern matches any error output, so the exit code alone decides. A crash or one
    // of the codes 2 and 3 fails the test.
    EXPECT_EXIT(decodeManyLayersBesideTheWindowsShare(), testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace nilt
