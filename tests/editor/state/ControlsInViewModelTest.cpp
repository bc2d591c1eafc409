#include "document/filters/ImageEditorFilterSettingsKeys.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/filters/ImageEditorFilterControlLoading.h"
#include "platform/UserDefaults.h"
#include "support/SourcePaths.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace nilt {
namespace {

// A real view model of a transparent canvas, with defaults of its own.
struct ControlsViewModel {
    ControlsViewModel(int width, int height) : viewModel(QStringLiteral("controls"), canvas(width, height), defaults) {}
    static PlatformImage canvas(int width, int height)
    {
        QImage bitmap(width, height, workingFormat);
        bitmap.fill(Qt::transparent);
        return PlatformImage(bitmap);
    }

    QTemporaryDir folder;
    UserDefaults defaults{
        std::make_unique<QSettings>(folder.filePath(QStringLiteral("defaults.ini")), QSettings::IniFormat)};
    ImageEditorViewModel viewModel;
};

// The filter controls of a real view model read its document's canvas, and
// creation runs no observer of the controls.
TEST(ControlsInViewModel, FilterParametersFollowTheViewModelsDocument)
{
    ControlsViewModel controls(1440, 900);
    ImageEditorViewModel& viewModel = controls.viewModel;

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

// Every stored key of the filter settings set: numbers from `number` on by
// `step`, flags off, choices the last case but one.
ImageEditorFilterSettings everyFilterFieldFrom(double number, double step)
{
    QJsonObject object = toJson(ImageEditorFilterSettings{});
    QStringList keys = object.keys();
    keys.append(optionalFilterSettingsKeys());
    for (const QString& key : keys)
        object.insert(key, number += step);
    object.insert(QStringLiteral("addNoiseMonochromatic"), false);
    object.insert(QStringLiteral("oilPaintLightingEnabled"), false);
    object.insert(QStringLiteral("addNoiseDistribution"), QStringLiteral("gaussian"));
    object.insert(QStringLiteral("offsetUndefinedAreaMode"), QStringLiteral("repeatEdgePixels"));
    return fromJson<ImageEditorFilterSettings>(object).value();
}

// Loaded into the controls for each filter and read back as the settings it
// applies, from a full record and from an empty one (the parameters then
// follow the strength): the bytes the field-by-field loader gave.
TEST(ControlsInViewModel, FilterSettingsLoadIntoTheControlsAndReadBackForEveryFilter)
{
    ControlsViewModel controls(40, 30);
    ImageEditorViewModel& viewModel = controls.viewModel;
    ImageEditorFilterControlsState& filters = viewModel.filterControls;

    const ImageEditorFilterSettings records[] = {
        everyFilterFieldFrom(0.101, 0.001), everyFilterFieldFrom(6.01, 0.06), {}};
    QJsonArray read;
    for (const ImageEditorFilterSettings& record : records) {
        for (const ImageEditorFilter kind : allCases<ImageEditorFilter>()) {
            filters.selectedFilter = kind;
            filters.filterIntensity = 0.3;
            loadFilterControlsFromSettings(viewModel, record);
            QJsonObject settings = toJson(currentFilterSettings(viewModel));
            settings.insert(QStringLiteral("filter"), toString(kind));
            read.append(settings);
        }
    }
    EXPECT_EQ(QJsonDocument(read).toJson(QJsonDocument::Indented),
              test::fixtureBytes(QStringLiteral("settings/filter-controls-loaded.json")));
}

} // namespace
} // namespace nilt
