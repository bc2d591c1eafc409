// The filter sections of the inspector in a whole window, read against the
// filter settings table: a flag's row is a check box in its filter's group,
// over its control, governing the rows its row names.
#include "support/EditorViewFixture.h"
#include "support/EventLoopSupport.h"

#include "editor/ImageEditorViewModel.h"
#include "editor/state/ImageEditorFilterControlTable.h"
#include "platform/L10n.h"
#include "ui/controls/ImageEditorTypedValueField.h"
#include "ui/inspector/ImageEditorInspectorFilterSection.h"
#include "ui/inspector/ImageEditorInspectorStepSlider.h"
#include "workspace/inspector/ImageEditorFilterParameterRows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

#include <type_traits>
#include <vector>

namespace nilt {
namespace {

using test::settle;
namespace Rows = ImageEditorFilterParameterRows;

class FilterSectionWindow : public ::testing::Test, public test::EditorViewFixture {
protected:
    FilterSectionWindow() { open(); }

    void choose(ImageEditorFilter filter)
    {
        viewModel->filterControls.selectedFilter = filter;
        settle();
    }
};

// The first filter, in order, whose group shows a field's row.
ImageEditorFilter firstShowing(const ImageEditorFilterSettingField& field)
{
    for (unsigned bit = 0; bit < 32; ++bit) {
        if (field.rowShownBy().contains(ImageEditorFilter(bit)))
            return ImageEditorFilter(bit);
    }
    return ImageEditorFilter::gaussianBlur;
}

TEST_F(FilterSectionWindow, EveryFlagOfTheTableIsACheckBoxOverItsControl)
{
    ImageEditorFilterControlsState& controls = viewModel->filterControls;
    int flags = 0;
    forEachFilterSettingControl([&](auto, const ImageEditorFilterSettingField& field, const auto& control) {
        auto& published = controls.*control.member;
        if constexpr (std::is_same_v<std::remove_cvref_t<decltype(published)>, Published<bool>>) {
            ++flags;
            SCOPED_TRACE(std::string(field.key.data(), field.key.size()));
            ASSERT_TRUE(field.row.labelKey) << "a flag the panel does not show";
            choose(firstShowing(field));
            auto* box = find<QCheckBox>(QLatin1String(field.row.identifier));
            ASSERT_TRUE(box);
            EXPECT_TRUE(box->isVisible());
            EXPECT_EQ(box->isChecked(), published.get());
            const bool before = published.get();
            box->click();
            settle();
            EXPECT_EQ(published.get(), !before);
            // The rows from the one it names on follow it; those before do not.
            bool governed = false;
            for (const Rows::Row* row : Rows::rowsFor(firstShowing(field))) {
                governed = governed || (!field.row.governsFrom.isEmpty() && row->key == field.row.governsFrom);
                auto* shown = find<QWidget>(QLatin1String(row->identifier));
                ASSERT_TRUE(shown);
                EXPECT_EQ(shown->isEnabled(), !governed || published.get()) << row->identifier;
            }
            EXPECT_EQ(governed, !field.row.governsFrom.isEmpty()) << "the governed row is not the filter's";
            box->click();
            settle();
        }
    });
    EXPECT_EQ(flags, 2);
}

// A number parameter added in one row of the table the controls are made
// from, and nowhere else: the real section shows it as a slider in its
// filter's group, labelled, ranged and valued by its row, and a move of the
// slider lands in the parameter's override.
TEST_F(FilterSectionWindow, ANumberParameterAddedInATableRowIsASliderOfItsFilter)
{
    const QLatin1StringView key("gaussianBlurSpread");
    std::vector<ImageEditorFilterSettingField> table(filterSettingFields().begin(), filterSettingFields().end());
    table.push_back({.key = key,
                     .readBy = ImageEditorFilterSet::of(ImageEditorFilter::gaussianBlur),
                     .number = numberSetting(2, 90),
                     .row = {"imageEditor.filter.motionBlurDistance", "imageEditor.filter.motionBlurDistanceValue",
                             ImageEditorFilterValueRule::integer, 54, "image-editor-filter-gaussian-blur-spread"},
                     .absent = {.followsStrength = true, .factor = 40}});
    ImageEditorFilterControlsState controls(viewModel.get(), viewModel->document, table);
    controls.selectedFilter = ImageEditorFilter::sharpen;
    controls.selectedFilter = ImageEditorFilter::gaussianBlur;
    controls.filterIntensity = 0.5;
    QWidget host;
    host.resize(360, 900);
    auto* section =
        new ImageEditorInspectorFilterSection(*view, ImageEditorInspectorFilterSection::Part::filters, controls, &host);
    section->resize(host.size());
    host.show();
    section->refreshFromViewModel();
    settle();

    auto* row = host.findChild<ImageEditorInspectorFilterSliderRow*>("image-editor-filter-gaussian-blur-spread");
    ASSERT_TRUE(row);
    EXPECT_TRUE(row->isVisible());
    auto* label = row->findChild<QLabel*>();
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), L10n::string(QStringLiteral("imageEditor.filter.motionBlurDistance")));
    ImageEditorInspectorStepSlider* slider = row->slider();
    EXPECT_EQ(slider->minimumValue(), 2);
    EXPECT_EQ(slider->maximumValue(), 90);
    EXPECT_EQ(slider->step(), 1);
    // None set: the stand-in over the strength, 40 × 0.5.
    EXPECT_EQ(controls.addedOverride(key)->get(), std::nullopt);
    EXPECT_EQ(slider->value(), slider->positionOfValue(20));
    EXPECT_EQ(row->valueField()->text(),
              L10n::format(QStringLiteral("imageEditor.filter.motionBlurDistanceValue"), qint64(20)));

    QTest::keyClick(slider, Qt::Key_End);
    settle();
    EXPECT_EQ(controls.addedOverride(key)->get(), std::optional(90.0));
    section->refreshFromViewModel();
    EXPECT_EQ(row->valueField()->text(),
              L10n::format(QStringLiteral("imageEditor.filter.motionBlurDistanceValue"), qint64(90)));

    // Another filter neither shows it nor keeps what was set.
    controls.selectedFilter = ImageEditorFilter::sharpen;
    section->refreshFromViewModel();
    settle();
    EXPECT_FALSE(row->isVisible());
    EXPECT_EQ(controls.addedOverride(key)->get(), std::nullopt);
    // The view model's own controls were made from the settings table alone.
    EXPECT_EQ(viewModel->filterControls.addedOverride(key), nullptr);
    EXPECT_FALSE(find<QWidget>(QStringLiteral("image-editor-inspector-filters"))
                     ->findChild<QWidget*>("image-editor-filter-gaussian-blur-spread"));
}

} // namespace
} // namespace nilt
