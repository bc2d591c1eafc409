// One answer for the style targets per refresh, never a stale one.
#include "support/ViewModelTestSupport.h"

#include "editor/ImageEditorViewModel.h"
#include "styles/ImageEditorLayerStyleTargets.h"

#include <gtest/gtest.h>

namespace nilt {
namespace {

TEST(StyleTargetsScope, SharesOneAnswerUntilTheLayersOrSelectionChange)
{
    auto viewModel = test::makeViewModel(QSizeF(32, 32));
    auto other = test::makeViewModel(QSizeF(32, 32));
    ImageEditorDocument document = viewModel->document.get();
    const ImageEditorLayer a = ImageEditorLayer::make(QStringLiteral("A"), QSizeF(32, 32));
    const ImageEditorLayer b = ImageEditorLayer::make(QStringLiteral("B"), QSizeF(32, 32));
    document.layers.push_back(a);
    document.layers.push_back(b);
    document.selectedLayerIDs = {a.id, b.id};
    viewModel->document = document;
    // Asked before any scope exists, this is the plain answer that the scoped calls are compared
    // with.
    const std::vector<qsizetype> both = layerStyleTargetIndices(*viewModel, document.selectedLayerIDs);
    ASSERT_EQ(both.size(), 2u);

    const std::vector<qsizetype> otherTargets = layerStyleTargetIndices(*other);
    // The two models must answer differently, or the later check could not tell whose answer came
    // back.
    ASSERT_NE(otherTargets, both);

    // The scope lives to the end of the test, so the document changes below happen while it is
    // active.
    const ImageEditorLayerStyleTargetsScope scope(*viewModel);
    EXPECT_EQ(layerStyleTargetIndices(*viewModel), both);
    EXPECT_EQ(layerStyleTargetIndices(*other), otherTargets) << "another window's model is not answered from the scope";

    // A lock on one layer, then a narrower selection: each is seen at once.
    document.layers.editBack().isLocked = true;
    // The edits touch a local copy; the model sees them through this assignment.
    viewModel->document = document;
    EXPECT_EQ(layerStyleTargetIndices(*viewModel).size(), 1u);
    document.layers.editBack().isLocked = false;
    document.selectedLayerIDs = {b.id};
    viewModel->document = document;
    // The lock is lifted in the same step, so the narrower selection alone must drop the count to
    // one. Layer b was added last, hence both.back().
    EXPECT_EQ(layerStyleTargetIndices(*viewModel), std::vector<qsizetype>{both.back()});
}

} // namespace
} // namespace nilt
