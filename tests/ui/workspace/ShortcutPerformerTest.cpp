// Shortcut actions that reach the view model through the editor view's
// performer: pixel corrections, adjustments, clearing pixels, select all
// layers and the panel summaries.
#include "support/EventLoopSupport.h"
#include "support/ViewModelTestSupport.h"

#include "editor/ImageEditorViewModel.h"
#include "input/ImageEditorKeyboardShortcutAction.h"
#include "platform/L10n.h"
#include "ui/workspace/ImageEditorView.h"

#include <QImage>
#include <gtest/gtest.h>

#include <memory>

namespace nilt {
namespace {

using Case = ImageEditorKeyboardShortcutActionCase;

// Each fixture is a fresh 40 by 30 document behind a shown editor view, so a test acts through the
// view and reads the result from the shared view model. `viewModel` has to stay declared before
// `view`, whose initializer uses it.
struct ShortcutViewFixture {
    std::shared_ptr<ImageEditorViewModel> viewModel = test::makeViewModel(QSizeF(40, 30));
    std::unique_ptr<ImageEditorView> view = std::make_unique<ImageEditorView>(viewModel, test::testDefaults());

    ShortcutViewFixture()
    {
        // The invert test counts on this exact colour.
        test::fillSelectedLayers(*viewModel, QColor(200, 40, 40));
        view->resize(1000, 700);
        view->show();
        test::settle();
    }
    void perform(Case kind) { view->performKeyboardShortcutAction(ImageEditorKeyboardShortcutAction{kind, {}}); }
    // Reads the document anew at each call, so it sees the last action's result. It needs a
    // selected layer, and (5, 5) lies inside the 10 by 10 selection that is cleared below.
    QRgb pixel() const { return viewModel->document.get().selectedLayer()->image.bitmap.pixel(5, 5); }
};

TEST(RemainingShortcuts, PixelCorrectionsChangeTheSelectedLayer)
{
    {
        // The inner block ends this fixture, so desaturation below starts from the red fill and
        // not from inverted pixels.
        ShortcutViewFixture f;
        f.perform(Case::invertPixels);
        // Each channel becomes 255 minus itself: 200 gives 55 and 40 gives 215. The mask leaves
        // alpha out of the comparison.
        EXPECT_EQ(f.pixel() & 0xFFFFFF, qRgb(55, 215, 215) & 0xFFFFFF);
    }
    ShortcutViewFixture f;
    f.perform(Case::desaturate);
    // Equal channels prove a grey without fixing which one.
    EXPECT_EQ(qRed(f.pixel()), qGreen(f.pixel()));
    EXPECT_EQ(qGreen(f.pixel()), qBlue(f.pixel()));
}

TEST(RemainingShortcuts, ClearSelectAllAndSummaries)
{
    ShortcutViewFixture f;
    ImageEditorDocument document = f.viewModel->document.get();
    document.selection = ImageEditorSelection::fromRect(QRectF(0, 0, 10, 10));
    f.viewModel->document = document;
    f.perform(Case::clearSelectionPixels);
    EXPECT_EQ(qAlpha(f.pixel()), 0);

    f.perform(Case::selectAllLayers);
    EXPECT_EQ(f.viewModel->document.get().selectedLayerIDs.size(), f.viewModel->document.get().layers.size());

    f.viewModel->colors.foregroundColor = RGBAColor{1, 0, 0, 1};
    f.perform(Case::showColorSummary);
    EXPECT_TRUE(f.viewModel->workspace.statusText.get().contains(QStringLiteral("R 255  G 0  B 0")));
    // Kept to show that opening the brushes panel leaves the colour summary in the status text.
    const QString status = f.viewModel->workspace.statusText.get();
    f.perform(Case::showBrushesPanel);
    EXPECT_TRUE(f.viewModel->documentLevel.isBrushPresetManagerPresented.get());
    EXPECT_EQ(f.viewModel->workspace.statusText.get(), status);

    f.perform(Case::levels);
    EXPECT_EQ(f.viewModel->workspace.statusText.get(),
              L10n::format(QStringLiteral("imageEditor.status.adjustmentReady"),
                           L10n::string(QStringLiteral("imageEditor.adjustment.levels"))));
}

} // namespace
} // namespace nilt
