// Every row of the inspector's filter sections as the window builds it:
// texts, range, rule, width, identifier, the field a slider move writes and
// the text a fresh window shows, pinned in one file.
#include "support/FilterControlWrites.h"
#include "support/SourcePaths.h"
#include "support/ViewModelTestSupport.h"

#include "document/filters/ImageEditorFilter.h"
#include "platform/EnumNames.h"
#include "workspace/inspector/ImageEditorFilterParameterRows.h"

#include <gtest/gtest.h>

namespace nilt {
namespace {

namespace Rows = ImageEditorFilterParameterRows;

QString describedRow(ImageEditorViewModel& viewModel, const Rows::Row& row)
{
    ImageEditorFilterControlsState& controls = viewModel.filterControls;
    const QString shown = Rows::valueText(row, Rows::value(row, controls));
    // Part way along the slider: inside every range, on no default.
    const double moved = row.minimum + (row.maximum - row.minimum) * 0.37;
    const QStringList written =
        test::filterSettingKeysWrittenBy(viewModel, [&] { Rows::setValue(row, controls, moved); });
    return QStringLiteral("%1 also=%2 label=%3 value=%4 range=%5..%6 step=%7 rule=%8 width=%9 id=%10 placement=%11 "
                          "shows=[%12] writes=%13 reads=%14\n")
        .arg(toString(row.filter), row.alsoFilter ? toString(*row.alsoFilter) : QStringLiteral("-"),
             QLatin1String(row.labelKey), QLatin1String(row.valueKey), QString::number(row.minimum, 'g', 17),
             QString::number(row.maximum, 'g', 17), QString::number(row.step, 'g', 17), QString::number(int(row.rule)),
             QString::number(row.valueWidth))
        .arg(row.identifier ? QLatin1String(row.identifier) : QLatin1String("-"), QString::number(int(row.placement)),
             shown, written.join(u','), QString::number(Rows::value(row, controls), 'g', 17));
}

TEST(FilterParameterRows, EveryFiltersRowsKeepTheirTextsRangesAndBindings)
{
    QString dump;
    for (int i = 0; i < 23; ++i) {
        const auto filter = ImageEditorFilter(i);
        auto viewModel = test::makeViewModel(QSizeF(1440, 900));
        viewModel->filterControls.selectedFilter = filter;
        dump += toString(filter) + QStringLiteral(":\n");
        for (const Rows::Row* row : Rows::rowsFor(filter))
            dump += describedRow(*viewModel, *row);
    }
    EXPECT_EQ(dump.toUtf8(), test::fixtureBytes(QStringLiteral("settings/filter-inspector-rows.txt")))
        << dump.toStdString();
}

} // namespace
} // namespace nilt
