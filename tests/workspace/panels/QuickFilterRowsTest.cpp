// The quick filter panel's parameter rows, without a window: which control
// each filter's slider edits and the text shown beside it.
#include "support/FilterControlWrites.h"
#include "support/SourcePaths.h"
#include "support/ViewModelTestSupport.h"

#include "document/filters/ImageEditorFilter.h"
#include "editor/ImageEditorViewModel.h"
#include "platform/EnumNames.h"
#include "platform/L10n.h"
#include "workspace/panels/ImageEditorQuickFilterRows.h"

#include <gtest/gtest.h>

#include <limits>

namespace nilt {
namespace {

namespace Rows = ImageEditorQuickFilterRows;

// Goes the way from row to text: it takes the rows of the filter selected now, reads the row's
// value from the controls and formats it. Choose the filter before calling it; an index past the
// last row throws from at().
QString shown(ImageEditorViewModel& viewModel, std::size_t index = 0)
{
    const auto rows = Rows::rows(viewModel.filterControls.selectedFilter.get());
    return Rows::valueText(rows.at(index), rows.at(index).read(viewModel.filterControls));
}

TEST(QuickFilterRows, EveryFilterHasRowsWhoseTextsAreDefined)
{
    // The number of filters is written by hand here and again in the last test. A filter added at
    // the end of the enum is covered once both bounds are raised.
    for (int i = 0; i < 23; ++i) {
        const auto filter = ImageEditorFilter(i);
        const auto rows = Rows::rows(filter);
        ASSERT_FALSE(rows.empty()) << toString(filter).toStdString();
        for (const Rows::Row& row : rows) {
            // A lookup that returns the key itself has found no text, so comparing the two catches
            // a misspelled or untranslated key.
            EXPECT_NE(L10n::string(row.labelKey), row.labelKey) << row.labelKey.toStdString();
            if (!row.valueKey.isEmpty()) {
                EXPECT_NE(L10n::string(row.valueKey), row.valueKey) << row.valueKey.toStdString();
            }
            EXPECT_TRUE(row.identifier.startsWith(QStringLiteral("image-editor-filter-quick-")));
            // Text rows are plain notes and need neither read nor write. A row with a control
            // needs both, plus a positive step and a range that is not empty, or slider positions
            // would have no meaning.
            if (row.kind != Rows::Kind::text) {
                EXPECT_TRUE(row.read && row.write && row.step > 0 && row.maximum > row.minimum);
            }
        }
    }
    // Filters that work along two axes have a row for each.
    EXPECT_EQ(Rows::rows(ImageEditorFilter::offset).size(), 2u);
    EXPECT_EQ(Rows::rows(ImageEditorFilter::liquifyPush).size(), 2u);
    // The two filters share an identifier, so it does not tell by itself which of them is open.
    EXPECT_EQ(Rows::rows(ImageEditorFilter::minimum).front().identifier,
              Rows::rows(ImageEditorFilter::maximum).front().identifier);
}

TEST(QuickFilterRows, AFreshWindowShowsTheDerivedBlurRadiusAndFilterChangesResetIt)
{
    auto viewModel = test::makeViewModel(QSizeF(400, 300));
    ImageEditorViewModel& vm = *viewModel;
    // No radius has been set here, so the 9.0 is a derived value and not a stored one.
    EXPECT_EQ(shown(vm),
              L10n::format(QStringLiteral("imageEditor.filter.gaussianBlurRadiusValue"), QStringLiteral("9.0")));

    vm.filterControls.selectedFilter = ImageEditorFilter::findEdges;
    const auto note = Rows::rows(ImageEditorFilter::findEdges);
    // A filter without parameters still gives one row, a note saying so, which keeps the list from
    // being empty.
    ASSERT_EQ(note.size(), 1u);
    EXPECT_EQ(note.front().kind, Rows::Kind::text);
    EXPECT_EQ(note.front().labelKey, QStringLiteral("imageEditor.filter.noAdjustableParameters"));
    // The strength is back at full after a filter change; median then shows that same 1.0 as 100%.
    EXPECT_EQ(vm.filterControls.filterIntensity.get(), 1.0);
    vm.filterControls.selectedFilter = ImageEditorFilter::median;
    EXPECT_EQ(shown(vm), QStringLiteral("100%"));
}

TEST(QuickFilterRows, AxisRowsFollowTheCanvasAndSignedRowsAlwaysShowASign)
{
    auto viewModel = test::makeViewModel(QSizeF(1000, 500));
    ImageEditorViewModel& vm = *viewModel;
    vm.filterControls.filterIntensity = 1;
    const auto signedText = [](const char* key, const char* value) {
        return L10n::format(QLatin1String(key), QLatin1String(value));
    };
    vm.filterControls.selectedFilter = ImageEditorFilter::offset;
    // No offset has been stored yet. On a canvas 1000 wide at strength 1 the first axis shows 125,
    // an eighth of the width, while the second rests at zero and still carries a plus.
    EXPECT_EQ(shown(vm, 0), signedText("imageEditor.filter.offsetValue", "+125"));
    EXPECT_EQ(shown(vm, 1), signedText("imageEditor.filter.offsetValue", "+0"));
    vm.filterControls.selectedFilter = ImageEditorFilter::liquifyPush;
    EXPECT_EQ(shown(vm, 0), signedText("imageEditor.filter.liquifyPushValue", "+24"));

    // A slider dragged to -100 and back stores 0: the row no longer follows
    // the strength.
    vm.filterControls.selectedFilter = ImageEditorFilter::vignette;
    // The row is copied because the vector returned by rows() is a temporary that ends with this
    // statement; a pointer into it would dangle.
    const Rows::Row vignette = Rows::rows(ImageEditorFilter::vignette).front();
    // The 0 here is a slider position, the left end, which stands for the value -100. In the call
    // to position() below, 0 is a value.
    vignette.write(vm.filterControls, Rows::valueAtPosition(vignette, 0));
    EXPECT_EQ(shown(vm), signedText("imageEditor.filter.vignetteAmountValue", "-100"));
    vignette.write(vm.filterControls, Rows::valueAtPosition(vignette, Rows::position(vignette, 0)));
    // Lowering the strength now tells a stored zero from an unset value: a row still derived from
    // the strength could change with it, while a stored 0 stays +0.
    vm.filterControls.filterIntensity = 0.2;
    EXPECT_EQ(shown(vm), signedText("imageEditor.filter.vignetteAmountValue", "+0"));
}

TEST(QuickFilterRows, SliderPositionsLandOnWholeStepsWithinTheRange)
{
    const Rows::Row blur = Rows::rows(ImageEditorFilter::gaussianBlur).front();
    struct Case {
        double value;
        int position;
        double back;
    };
    // Position counts steps from the minimum. With a minimum of 0.1 and a step of 0.1, 9.0 lies
    // (9.0 - 0.1) / 0.1 = 89 steps up, and 1000 lies at 9999, the last position. Values outside
    // the range go to the nearer end.
    const Case cases[] = {
        {9.0, 89, 9.0},
        {0.1, 0, 0.1},
        {1000, 9999, 1000},
        {-5, 0, 0.1}, // below the range
        {5000, 9999, 1000}, // above it
        {std::numeric_limits<double>::quiet_NaN(), 0, 0.1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Rows::position(blur, c.value), c.position) << c.value;
        // The way back is compared exactly, so 89 must give 9.0 itself and not a close neighbour
        // left by adding tenths. NaN fails every comparison and would slip through a plain clamp,
        // so it needs its own handling and lands on the minimum.
        EXPECT_EQ(Rows::valueAtPosition(blur, Rows::position(blur, c.value)), c.back) << c.value;
    }
    // A value that is no number still gives a text, never an integer
    // conversion of NaN.
    const Rows::Row wave = Rows::rows(ImageEditorFilter::wave).front();
    // Infinity is as bad as NaN for an integer conversion, which C++ leaves undefined for both;
    // the row shows a signed zero instead.
    EXPECT_EQ(Rows::valueText(wave, std::numeric_limits<double>::infinity()),
              L10n::format(wave.valueKey, QStringLiteral("+0")));
}

// Every filter's rows as the panel builds them, with the field a slider
// move writes and the text a fresh panel shows, pinned in one file.
TEST(QuickFilterRows, EveryFiltersRowsKeepTheirTextsRangesAndBindings)
{
    QString dump;
    for (int i = 0; i < 23; ++i) {
        const auto filter = ImageEditorFilter(i);
        // Each filter gets a fresh view model, since the writes below would otherwise show up in
        // the texts of the filters that follow.
        auto viewModel = test::makeViewModel(QSizeF(1440, 900));
        ImageEditorFilterControlsState& controls = viewModel->filterControls;
        controls.selectedFilter = filter;
        dump += toString(filter) + QStringLiteral(":\n");
        for (const Rows::Row& row : Rows::rows(filter)) {
            // Seventeen significant digits identify a double exactly, so even a tiny change to a
            // range or step alters the dump.
            dump +=
                QStringLiteral("kind=%1 label=%2 value=%3 argument=%4 range=%5..%6 step=%7 width=%8 id=%9")
                    .arg(QString::number(int(row.kind)), row.labelKey, row.valueKey, QString::number(int(row.argument)),
                         QString::number(row.minimum, 'g', 17), QString::number(row.maximum, 'g', 17),
                         QString::number(row.step, 'g', 17), QString::number(row.valueWidth), row.identifier);
            if (row.kind != Rows::Kind::text) {
                // The text must be taken before the write, while the controls still hold what a
                // fresh panel shows.
                const QString shown = Rows::valueText(row, row.read(controls));
                // 37% of the way usually falls between steps: for the blur range 0.1 to 1000 it is
                // 370.063. The value read back afterwards therefore also shows whether a write
                // rounds.
                const double moved = row.minimum + (row.maximum - row.minimum) * 0.37;
                // The helper runs the write and reports the settings it touched, which ties each
                // row to its field without naming the field here.
                const QStringList written =
                    test::filterSettingKeysWrittenBy(*viewModel, [&] { row.write(controls, moved); });
                // This read comes after the write, so "reads" holds the moved value and "shows"
                // the initial one.
                dump += QStringLiteral(" shows=[%1] writes=%2 reads=%3")
                            .arg(shown, written.join(u','), QString::number(row.read(controls), 'g', 17));
            }
            // The line ends outside the condition, so note rows get a line of their own too.
            dump += u'\n';
        }
    }
    // The comparison is byte for byte, so a changed key, range, order or binding fails until the
    // fixture is updated to match. The whole dump is printed on failure because it is the text the
    // fixture would need.
    EXPECT_EQ(dump.toUtf8(), test::fixtureBytes(QStringLiteral("settings/filter-quick-rows.txt")))
        << dump.toStdString();
}

} // namespace
} // namespace nilt
