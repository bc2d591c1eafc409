/*
 * Checks that a checkpoint made from a saved project record tells changed records from unchanged
 * ones just as a comparison of encoded bytes would. A richly filled record and a table of named
 * changes drive the two main tests: one compares the checkpoint's answers with real encodings, the
 * other compares digests with hashes of the whole encoded text. The last two tests cover numbers
 * that cannot be encoded, in the selection and in a layer. Selections and alpha channels stand
 * apart, because the checkpoint keeps them as values and gives no verdict when they differ.
 */
#include "ProjectConversionSupport.h"

#include "formats/project/ImageEditorProjectContentCheckpoint.h"
#include "formats/project/ImageEditorProjectSaveMetadata.h"

#include <QCryptographicHash>

#include <cmath>
#include <limits>

namespace nilt {
namespace {

using test::documentOf;
using test::patternedImage;
using test::pixelLayer;
using test::projectOf;

const double nan = std::numeric_limits<double>::quiet_NaN();
const double infinity = std::numeric_limits<double>::infinity();

// A record with bulk in every place the checkpoint keeps apart: layer and
// smart-object payloads, a smart-filter mask, and a layer comp state with a
// mask payload and a masked smart filter of its own.
ImageEditorProjectDocument savedProject()
{
    // The filter and the smart-object source get new random identifiers on each call, so two
    // records built here are not equal. A test that compares a changed record with the saved one
    // must copy the saved one instead of calling this again.
    ImageEditorDocument document = documentOf({pixelLayer(QStringLiteral("Paper"), patternedImage(4, 3))});
    document.selection = ImageEditorSelection::fromRect(QRectF(0, 0, 2, 2));
    document.alphaChannels = {test::alphaChannel(QStringLiteral("A"), ImageEditorSelectionMask{1, 1, {1}}),
                              test::alphaChannel(QStringLiteral("B"), ImageEditorSelectionMask{1, 1, {2}})};
    auto project = projectOf(document);
    EXPECT_TRUE(project.has_value());

    // The same filter goes into the layer and into the comp state, but as separate copies, so a
    // case can change one mask and leave the other as it was.
    const ImageEditorSmartFilter maskedFilter =
        ImageEditorSmartFilter::make(QUuid::createUuid(), ImageEditorFilter::gaussianBlur, 0.5, {}, true, 1,
                                     ImageEditorBlendMode::normal, false, ImageEditorSelectionMask{2, 1, {3, 4}});
    ImageEditorProjectLayer& layer = project->layers[0];
    layer.maskData = QByteArray("layer mask");
    layer.smartFilters = {maskedFilter};
    project->smartObjectSources =
        std::vector<ImageEditorProjectSmartObjectSource>{{QUuid::createUuid(), QByteArray("source")}};
    ImageEditorLayerCompLayerState state;
    state.layerID = layer.id;
    state.hasMaskSnapshot = true;
    state.maskData = QByteArray("comp mask");
    state.smartFilters = std::vector<ImageEditorSmartFilter>{maskedFilter};
    ImageEditorLayerComp comp;
    comp.name = QStringLiteral("Comp");
    comp.layerStates = {state};
    project->layerComps = std::vector<ImageEditorLayerComp>{comp};
    // A positive zero has to be stored here, so that the case that sets -0.0 changes nothing but
    // the sign.
    project->globalLightAngle = 0.0;
    return *project;
}

using Change = std::function<void(ImageEditorProjectDocument&)>;

struct ContentCheckpointCase {
    const char* change;
    Change apply;
    // What `matches` answers: true, false, undecided, or the encoder's error.
    std::optional<std::optional<bool>> expected;
};

// The two names fill different levels of `expected`: `undecided` gives an outer optional that
// holds an empty inner one, while `fails` leaves the outer one empty. The first stands for a
// successful call without a verdict, the second for an error.
const std::optional<bool> undecided;
const std::nullopt_t fails = std::nullopt;

std::vector<ContentCheckpointCase> cases()
{
    using P = ImageEditorProjectDocument;
    // Changes outside selections and channels expect true or false, changes inside them expect
    // `undecided`, and non-finite opacities expect `fails`. The reshaped comp mask keeps its bytes
    // 3, 4 and only turns from 2 x 1 into 1 x 2, so comparing mask bytes without the dimensions
    // would miss it.
    return {
        {"unchanged", [](P&) {}, true},
        {"layer renamed", [](P& p) { p.layers[0].name = QStringLiteral("Renamed"); }, false},
        {"grid shown", [](P& p) { p.isGridVisible = true; }, false},
        // The encoder writes -0 as 0, so only the selection's own rule tells them apart.
        {"zero angle made negative", [](P& p) { p.globalLightAngle = -0.0; }, true},
        {"opacity one step below 1", [](P& p) { p.layers[0].opacity = std::nextafter(1.0, 0.0); }, false},
        {"same image bytes in a new buffer",
         [](P& p) {
             // Building the array from pointer and size makes a deep copy. Plain assignment would
             // share the buffer, and the case would then pass even if only buffer addresses were
             // compared.
             const QByteArray bytes = p.layers[0].imageData->bytes();
             p.layers[0].imageData = QByteArray(bytes.constData(), bytes.size());
         },
         true},
        {"image byte changed",
         [](P& p) {
             // Writing through the index operator detaches this array from the buffer it shares,
             // so the saved record keeps its own bytes. The complement flips all bits of the byte,
             // which makes the new value certain to differ.
             QByteArray bytes = p.layers[0].imageData->bytes();
             bytes[20] = char(~bytes[20]);
             p.layers[0].imageData = bytes;
         },
         false},
        {"layer mask dropped", [](P& p) { p.layers[0].maskData.reset(); }, false},
        {"source image changed", [](P& p) { (*p.smartObjectSources)[0].imageData = QByteArray("other"); }, false},
        {"filter mask byte changed",
         [](P& p) {
             p.layers[0].smartFilters[0].mask->alpha = {3, 5};
         },
         false},
        {"filter mask dropped", [](P& p) { p.layers[0].smartFilters[0].mask.reset(); }, false},
        {"comp mask changed", [](P& p) { (*p.layerComps)[0].layerStates[0].maskData = QByteArray("other"); }, false},
        {"comp filter mask reshaped",
         [](P& p) {
             (*(*p.layerComps)[0].layerStates[0].smartFilters)[0].mask = ImageEditorSelectionMask{1, 2, {3, 4}};
         },
         false},
        {"selection moved", [](P& p) { p.selection = ImageEditorSelection::fromRect(QRectF(1, 0, 2, 2)); }, undecided},
        {"selection dropped", [](P& p) { p.selection.reset(); }, undecided},
        {"selection inverted", [](P& p) { p.selection->isInverted = true; }, undecided},
        {"selection zero made negative", [](P& p) { p.selection->points[0].setX(-0.0); }, undecided},
        {"selection point not a number", [](P& p) { p.selection->points[1].setY(nan); }, undecided},
        {"saved selection added", [](P& p) { p.savedSelection = ImageEditorSelection::fromRect(QRectF(0, 0, 1, 1)); },
         undecided},
        {"channels swapped", [](P& p) { std::swap(p.alphaChannels[0], p.alphaChannels[1]); }, undecided},
        {"channel byte", [](P& p) { p.alphaChannels[1].mask.alpha = {9}; }, undecided},
        {"opacity infinite", [](P& p) { p.layers[0].opacity = infinity; }, fails},
        {"comp opacity not a number", [](P& p) { (*p.layerComps)[0].layerStates[0].opacity = nan; }, fails},
    };
}

// What the encoder says of the part of a record the checkpoint compares by
// its bytes: the record without selections and channels, fully encoded.
std::expected<QByteArray, QString> encodedRest(ImageEditorProjectDocument project)
{
    // The parameter is taken by value, so clearing these fields leaves the caller's record whole.
    project.selection.reset();
    project.savedSelection.reset();
    project.alphaChannels.clear();
    return project.encodedData();
}

TEST(ContentCheckpoint, AnswersAsTheEncoderWould)
{
    const ImageEditorProjectDocument saved = savedProject();
    const auto checkpoint = ImageEditorProjectContentCheckpoint::make(saved);
    ASSERT_TRUE(checkpoint.has_value());
    EXPECT_EQ(checkpoint->selection, saved.selection);
    EXPECT_EQ(checkpoint->alphaChannels, saved.alphaChannels);
    const QByteArray savedRest = encodedRest(saved).value();
    const QByteArray savedWhole = saved.encodedData().value();

    // Each case starts from a fresh copy of the saved record, so changes do not add up from one
    // case to the next.
    for (const ContentCheckpointCase& c : cases()) {
        ImageEditorProjectDocument changed = saved;
        c.apply(changed);
        const auto answer = checkpoint->matches(changed);
        // An assertion, not an expectation: the lines below dereference both optionals and rely on
        // their agreeing about success.
        ASSERT_EQ(answer.has_value(), c.expected.has_value()) << c.change;
        if (!answer)
            continue;
        EXPECT_EQ(*answer, *c.expected) << c.change;
        if (answer->has_value()) {
            // A definite verdict is also held against real encodings, so a wrong entry in the
            // table cannot hide behind a checkpoint that is wrong in the same way.
            EXPECT_EQ(**answer, encodedRest(changed) == savedRest) << c.change << ": the encoder disagrees";
        }

        // The full comparison, made without encoding, against the encoder's.
        const auto whole = changed.encodedData();
        // Undecided cases reach this point too. With a NaN selection point `matches` succeeds
        // without a verdict, yet the whole record cannot be encoded, so `encodesAsSaved` has to
        // report an error there.
        const auto asSaved = checkpoint->encodesAsSaved(changed);
        ASSERT_EQ(asSaved.has_value(), whole.has_value()) << c.change;
        if (asSaved) {
            EXPECT_EQ(*asSaved, *whole == savedWhole) << c.change;
        }
    }
}

// The digests taken a layer at a time are those of the whole texts, for
// every change above and for a record of enough layers to be hashed in
// several pieces.
TEST(ContentCheckpoint, DigestsTakenALayerAtATimeAreThoseOfTheWholeText)
{
    ImageEditorProjectDocument many = savedProject();
    for (int copy = 0; copy < 300; ++copy) {
        ImageEditorProjectLayer layer = many.layers[0];
        // With the original this makes 301 layers, each copy having its own identifier and name
        // but the same payloads.
        layer.id = QUuid::createUuid();
        layer.name = QStringLiteral("Copy %1").arg(copy);
        many.layers.push_back(std::move(layer));
    }
    std::vector<std::pair<std::string, ImageEditorProjectDocument>> records{{"many layers", many}};
    for (const ContentCheckpointCase& c : cases()) {
        records.emplace_back(c.change, savedProject());
        // The change is applied to the last element at once, before another insertion can move the
        // records in memory.
        c.apply(records.back().second);
    }
    // An encoding error is handed through unchanged. The comparisons below therefore also require
    // that a record that cannot be encoded gives the same error text from the digest as from the
    // encoding.
    const auto hashed = [](const std::expected<QByteArray, QString>& bytes) -> std::expected<QByteArray, QString> {
        if (!bytes)
            return std::unexpected(bytes.error());
        return projectEncodingDigest(*bytes);
    };
    for (const auto& [name, record] : records) {
        EXPECT_EQ(record.encodedDigest(), hashed(record.encodedData())) << name;
        EXPECT_EQ(ImageEditorProjectSaveMetadata::fieldsDigest(record),
                  hashed(ImageEditorProjectSaveMetadata::encodedFields(record)))
            << name;
    }
}

// NaN is unequal even to itself, so a checkpoint asked about the very record it was made from
// still finds the selections different and stays undecided.
TEST(ContentCheckpoint, ANonFiniteSelectionNeverMatchesItself)
{
    ImageEditorProjectDocument withNaN = savedProject();
    withNaN.selection->points[1].setY(nan);
    const auto checkpoint = ImageEditorProjectContentCheckpoint::make(withNaN);
    ASSERT_TRUE(checkpoint.has_value()) << "the selection is kept as a value, never encoded here";
    EXPECT_EQ(*checkpoint->matches(withNaN), undecided);
    EXPECT_FALSE(checkpoint->encodesAsSaved(withNaN).has_value()) << "the record cannot be encoded";
}

TEST(ContentCheckpoint, EncoderFailureIsPassedOn)
{
    ImageEditorProjectDocument unencodable = savedProject();
    // Opacity belongs to the part that is encoded when the checkpoint is made, so the failure
    // shows up in `make`, unlike a NaN in the selection.
    unencodable.layers[0].opacity = infinity;
    EXPECT_FALSE(ImageEditorProjectContentCheckpoint::make(unencodable).has_value());
}

} // namespace
} // namespace nilt
