/*
 * Gives a shown editor view first a status of five letters and then one of 400, and checks from
 * the laid-out labels that the zoom readout stays where it was and that the status ends before the
 * canvas size begins.
 */
#include "editor/ImageEditorViewModel.h"
#include "support/EventLoopSupport.h"
#include "support/ViewModelTestSupport.h"
#include "ui/panels/ImageEditorStatusReadouts.h"
#include "ui/workspace/ImageEditorView.h"

#include <QLabel>

#include <gtest/gtest.h>

#include <memory>

namespace nilt {
namespace {

TEST(StatusReadouts, SizeAndZoomKeepTheirPlaceAtTheTrailingEdgeWhateverTheStatus)
{
    std::shared_ptr<ImageEditorViewModel> viewModel = test::makeViewModel(QSizeF(640.5, 480));
    auto view = std::make_unique<ImageEditorView>(viewModel, test::testDefaults());
    view->resize(900, 600);
    view->show();
    test::settle();
    auto* readouts = view->findChild<ImageEditorStatusReadouts*>();
    ASSERT_NE(readouts, nullptr);
    viewModel->tool.zoom = 0.125;
    viewModel->workspace.statusText = QStringLiteral("Short");
    test::settlePublishedChanges();
    test::settle();
    // Both readouts round halves up to whole numbers: a width of 640.5 shows as 641, and a zoom of
    // 0.125, which is 12.5%, as 13%.
    EXPECT_EQ(readouts->canvasSizeLabel()->text(), QStringLiteral("641 x 480 px"));
    EXPECT_EQ(readouts->zoomLabel()->text(), QStringLiteral("13%"));
    // Measured only after the changes have settled, so that it is a laid-out position.
    const int zoomX = readouts->zoomLabel()->mapTo(readouts, QPoint()).x();

    // A status far longer than the bar keeps its whole text but not the room.
    viewModel->workspace.statusText = QString(400, QLatin1Char('w'));
    test::settlePublishedChanges();
    test::settle();
    EXPECT_EQ(readouts->statusLabel()->text().size(), 400);
    EXPECT_EQ(readouts->zoomLabel()->mapTo(readouts, QPoint()).x(), zoomX);
    EXPECT_LE(readouts->statusLabel()->geometry().right(), readouts->canvasSizeLabel()->geometry().left());
}

} // namespace
} // namespace nilt
