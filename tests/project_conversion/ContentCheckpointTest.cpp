/*
 * Checks that a checkpoint made from a project can judge a later state of that project as the
 * same, different or undecided. One function builds the baseline, each case edits a copy of it,
 * and the checkpoint is asked to match that copy. The answer has two layers: the outer optional is
 * empty when the project cannot be encoded, the inner one when the checkpoint leaves the question
 * open.
 */
#include "ProjectConversionSupport.h"

#include "project/ImageEditorProjectContentCheckpoint.h"

#include <limits>

namespace nilt {
namespace {

using test::documentOf;
using test::patternedImage;
using test::pixelLayer;
using test::projectOf;

// Carries a selection and two channels that differ in name and byte, so that the cases have
// something to move, drop, invert or swap.
ImageEditorProjectDocument savedProject()
{
    ImageEditorDocument document = documentOf({pixelLayer(QStringLiteral("Paper"), patternedImage(4, 3))});
    document.selection = ImageEditorSelection::fromRect(QRectF(0, 0, 2, 2));
    document.alphaChannels = {
        test::alphaChannel(QStringLiteral("A"), ImageEditorSelectionMask{1, 1, {1}}),
        test::alphaChannel(QStringLiteral("B"), ImageEditorSelectionMask{1, 1, {2}})};
    auto project = projectOf(document);
    EXPECT_TRUE(project.has_value());
    return *project;
}

TEST(ContentCheckpoint, AnswersTrueFalseOrUndecided)
{
    const ImageEditorProjectDocument saved = savedProject();
    const auto checkpoint = ImageEditorProjectContentCheckpoint::make(saved);
    ASSERT_TRUE(checkpoint.has_value());
    EXPECT_EQ(checkpoint->selection, saved.selection);
    EXPECT_EQ(checkpoint->alphaChannels, saved.alphaChannels);

    // Left empty on purpose and compared as a value: the answer expected when only a selection or
    // the alpha channels differ.
    const std::optional<bool> undecided;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* change;
        std::function<void(ImageEditorProjectDocument&)> apply;
        std::optional<bool> expected;
    };
    // Edits to a layer or the grid must give a definite false, edits to selections and channels
    // the undecided answer. The negative zero is there because -0.0 == 0.0 holds in C++, so a
    // plain comparison of coordinates would take that edit for no change.
    const std::vector<Case> cases{
        {"unchanged", [](ImageEditorProjectDocument&) {}, true},
        {"layer renamed", [](ImageEditorProjectDocument& p) { p.layers[0].name = QStringLiteral("Renamed"); }, false},
        {"grid shown", [](ImageEditorProjectDocument& p) { p.isGridVisible = true; }, false},
        {"selection moved",
         [](ImageEditorProjectDocument& p) { p.selection = ImageEditorSelection::fromRect(QRectF(1, 0, 2, 2)); },
         undecided},
        {"selection dropped", [](ImageEditorProjectDocument& p) { p.selection.reset(); }, undecided},
        {"selection inverted", [](ImageEditorProjectDocument& p) { p.selection->isInverted = true; }, undecided},
        {"zero made negative", [](ImageEditorProjectDocument& p) { p.selection->points[0].setX(-0.0); }, undecided},
        {"saved selection added",
         [](ImageEditorProjectDocument& p) { p.savedSelection = ImageEditorSelection::fromRect(QRectF(0, 0, 1, 1)); },
         undecided},
        {"channels swapped",
         [](ImageEditorProjectDocument& p) { std::swap(p.alphaChannels[0], p.alphaChannels[1]); }, undecided},
        {"channel byte", [](ImageEditorProjectDocument& p) { p.alphaChannels[1].mask.alpha = {9}; }, undecided},
    };
    for (const Case& c : cases) {
        // Starts from the saved project again, so that edits do not add up from case to case.
        ImageEditorProjectDocument changed = saved;
        c.apply(changed);
        const auto answer = checkpoint->matches(changed);
        // Only the outer optional is required here. An undecided answer passes this line and is
        // compared on the next.
        ASSERT_TRUE(answer.has_value()) << c.change;
        EXPECT_EQ(*answer, c.expected) << c.change;
    }

    // A coordinate that is no number never matches, not even itself.
    ImageEditorProjectDocument withNaN = saved;
    withNaN.selection->points[1].setY(nan);
    const auto nanCheckpoint = ImageEditorProjectContentCheckpoint::make(withNaN);
    ASSERT_TRUE(nanCheckpoint.has_value()) << "the selection is kept as a value, never encoded here";
    EXPECT_EQ(*nanCheckpoint->matches(withNaN), undecided);
}

TEST(ContentCheckpoint, EncoderFailureIsPassedOn)
{
    const ImageEditorProjectDocument saved = savedProject();
    const auto checkpoint = ImageEditorProjectContentCheckpoint::make(saved);
    ASSERT_TRUE(checkpoint.has_value());

    ImageEditorProjectDocument unencodable = saved;
    // A layer's numbers are encoded, unlike the selection above, so infinity makes both calls fail
    // with an empty outer optional, which is not the same as undecided.
    unencodable.layers[0].opacity = std::numeric_limits<double>::infinity();
    EXPECT_FALSE(ImageEditorProjectContentCheckpoint::make(unencodable).has_value());
    EXPECT_FALSE(checkpoint->matches(unencodable).has_value());
}

} // namespace
} // namespace nilt
