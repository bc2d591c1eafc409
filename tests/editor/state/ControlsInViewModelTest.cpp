#include "editor/ImageEditorViewModel.h"
#include "platform/UserDefaults.h"

#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace nilt {
namespace {

// The filter controls of a real view model read its document's canvas, and
// creation runs no observer of the controls.
TEST(ControlsInViewModel, FilterParametersFollowTheViewModelsDocument)
{
    QTemporaryDir folder;
    UserDefaults defaults(std::make_unique<QSettings>(folder.filePath(QStringLiteral("defaults.ini")), QSettings::IniFormat));
    QImage bitmap(1440, 900, workingFormat);
    bitmap.fill(Qt::transparent);
    ImageEditorViewModel viewModel(QStringLiteral("controls"), PlatformImage(bitmap), defaults);

    const ImageEditorFilterControlsState& filters = viewModel.filterControls;
    EXPECT_EQ(filters.selectedFilter(), ImageEditorFilter::gaussianBlur);
    EXPECT_EQ(filters.filterIntensity(), 0.5);
    EXPECT_FALSE(filters.filterHighPassGainPercent().has_value());
    EXPECT_DOUBLE_EQ(filters.effectiveFilterOffsetXPixels(), 90);
    EXPECT_DOUBLE_EQ(filters.effectiveFilterLiquifyPushXPixels(), 21.2625);

    viewModel.document.modify([](ImageEditorDocument& document) { document.canvasSize = QSizeF(200, 100); });
    EXPECT_DOUBLE_EQ(filters.effectiveFilterOffsetXPixels(), 12.5);
    EXPECT_DOUBLE_EQ(filters.filterLiquifyPushPixelScale(), 9.45);

    EXPECT_EQ(viewModel.fillControls.gradientFillColorStops().size(), 2u);
    EXPECT_EQ(viewModel.adjustmentControls.selectedAdjustment(), ImageEditorAdjustment::brightness);
}

} // namespace
} // namespace nilt
