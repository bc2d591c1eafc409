/*
 * Builds a shown editor view on a view model, moves the model's pointer point and compares the
 * status readout's text and position with what that point should give. Published changes are
 * settled before each check, so the readout has been refreshed from the model by then.
 */
#include "editor/ImageEditorViewModel.h"
#include "platform/L10n.h"
#include "support/EventLoopSupport.h"
#include "support/ViewModelTestSupport.h"
#include "ui/panels/ImageEditorStatusReadouts.h"
#include "ui/workspace/ImageEditorView.h"

#include <QLabel>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

namespace nilt {
namespace {

TEST(PointerReadout, ShowsTruncatedCoordinatesBeforeTheSizeAndTheEmptyTextOffCanvas)
{
    std::shared_ptr<ImageEditorViewModel> viewModel = test::makeViewModel(QSizeF(640, 480));
    auto view = std::make_unique<ImageEditorView>(viewModel, test::testDefaults());
    view->resize(900, 600);
    view->show();
    test::settle();
    auto* readouts = view->findChild<ImageEditorStatusReadouts*>();
    ASSERT_NE(readouts, nullptr);

    // Truncation toward zero gives 0 and 12. Rounding would give -1 and 13, and flooring would
    // give -1 for x.
    viewModel->workspace.pointerCanvasPoint = QPointF(-0.7, 12.9);
    test::settlePublishedChanges();
    test::settle();
    EXPECT_EQ(readouts->pointerLabel()->text(),
              L10n::format(QStringLiteral("imageEditor.info.pointer.coordinates"), std::int64_t(0), std::int64_t(12)));
    EXPECT_LT(readouts->pointerLabel()->geometry().right(), readouts->canvasSizeLabel()->geometry().left());

    // An absent point stands for a pointer off the canvas and selects the empty text.
    viewModel->workspace.pointerCanvasPoint = std::nullopt;
    test::settlePublishedChanges();
    test::settle();
    EXPECT_EQ(readouts->pointerLabel()->text(),
              L10n::string(QStringLiteral("imageEditor.info.pointer.coordinates.empty")));
}

} // namespace
} // namespace nilt
