#pragma once

#include "editor/ImageEditorViewModel.h"
#include "platform/EnumNames.h"
#include "platform/NumberSetting.h"
#include "ui/inspector/sections/ImageEditorAdjustmentRows.h"
#include "ui/inspector/sections/ImageEditorLayerStyleSection.h"
#include "workspace/sections/ImageEditorAdjustmentRowRules.h"

#include <QBoxLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <vector>

// The rows the adjustment and fill editors build from: a column, a group
// named for tests, and slider, check box and picker rows over pending
// controls, each refreshed with its group.
namespace nilt::adjustment_editor_rows {

using namespace ImageEditorAdjustmentRowRules;
using Group = ImageEditorStyleRowGroup;

inline QVBoxLayout* column(QWidget* widget, int spacing)
{
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

inline Group* editorGroup(ImageEditorViewModel& viewModel, const char* name)
{
    auto* group = new Group(viewModel);
    group->setObjectName(QString::fromLatin1(name));
    return group;
}

inline std::function<QString(double)> textOf(ValueText kind)
{
    return [kind](double value) { return valueText(value, kind); };
}

// A slider row over one pending double control.
inline ImageEditorAdjustmentSliderRow* addSlider(Group* group, QBoxLayout* layout, const char* titleKey,
                                                 Published<double>& control, SliderRange range, ValueText kind)
{
    auto* row = new ImageEditorAdjustmentSliderRow(
        group->viewModel(), QString::fromLatin1(titleKey), range, [&control] { return control.get(); },
        [&control](double value) { control.set(value); }, textOf(kind));
    layout->addWidget(row);
    group->addRefresh([row] { row->refresh(); });
    return row;
}

inline ImageEditorAdjustmentCheckBoxRow* addCheckBox(Group* group, QBoxLayout* layout, const char* titleKey,
                                                     Published<bool>& control)
{
    auto* row = new ImageEditorAdjustmentCheckBoxRow(
        QString::fromLatin1(titleKey), [&control] { return control.get(); }, [&control](bool on) { control.set(on); });
    layout->addWidget(row);
    group->addRefresh([row] { row->refresh(); });
    return row;
}

// A picker over every case of E, or the given ones.
template <typename E>
ImageEditorAdjustmentPickerRow* addPicker(Group* group, QBoxLayout* layout, const char* labelKey, Published<E>& control,
                                          std::vector<E> cases = {})
{
    if (cases.empty()) {
        const auto all = allCases<E>();
        cases.assign(all.begin(), all.end());
    }
    std::vector<QString> titles;
    for (const E value : cases)
        titles.push_back(title(value));
    auto* row = new ImageEditorAdjustmentPickerRow(
        QString::fromLatin1(labelKey), titles,
        [&control, cases] {
            const auto found = std::find(cases.begin(), cases.end(), control.get());
            return found == cases.end() ? -1 : int(found - cases.begin());
        },
        [&control, cases](int index) {
            if (index >= 0 && index < int(cases.size()))
                control.set(cases[std::size_t(index)]);
        });
    layout->addWidget(row);
    group->addRefresh([row] { row->refresh(); });
    return row;
}

constexpr SliderRange unit{0, 1, 0.05};
constexpr SliderRange signedUnit{-1, 1, 0.05};

// A slider over a stored setting: the range and step it declares.
constexpr SliderRange adjustmentSliderOf(const NumberSetting& setting)
{
    return {setting.edited.lower, setting.edited.upper, setting.step};
}

inline ImageEditorAdjustmentSliderRow* addSlider(Group* group, QBoxLayout* layout, const char* titleKey,
                                                 Published<double>& control, const NumberSetting& setting,
                                                 ValueText kind)
{
    return addSlider(group, layout, titleKey, control, adjustmentSliderOf(setting), kind);
}

} // namespace nilt::adjustment_editor_rows
