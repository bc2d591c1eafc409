// The filter sections of the inspector in a whole window, read against the
// filter settings table: a flag's row is a check box in its filter's group,
// over its control, governing the rows its row names.
#include "support/EditorViewFixture.h"
#include "support/EventLoopSupport.h"

#include "editor/ImageEditorViewModel.h"
#include "editor/state/ImageEditorFilterControlTable.h"
#include "workspace/inspector/ImageEditorFilterParameterRows.h"

#include <QCheckBox>
#include <QComboBox>
#include <gtest/gtest.h>

#include <type_traits>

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

} // namespace
} // namespace nilt
