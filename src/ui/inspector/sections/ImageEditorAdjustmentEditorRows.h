/*
 * Makes the rows of an editor and ties them to controls. Each row helper does the same three
 * things: it creates the row with a read and a write function, adds it to the given layout, and
 * registers the row's refresh with the group, so that a refresh of the group reads the controls
 * back into its rows. The functions keep references to the controls, not copies, so a control has
 * to outlive the rows made for it.
 */
#pragma once

#include "editor/ImageEditorViewModel.h"
#include "platform/EnumNames.h"
#include "platform/NumberSetting.h"
#include "ui/inspector/ImageEditorInspectorControls.h"
#include "ui/inspector/sections/ImageEditorAdjustmentRows.h"
#include "ui/inspector/sections/ImageEditorLayerStyleSection.h"
#include "workspace/sections/ImageEditorAdjustmentRowRules.h"

#include <QBoxLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

// The rows the adjustment and fill editors build from: a group
// named for tests, and slider, check box and picker rows over pending
// controls, each refreshed with its group.
namespace nilt::adjustment_editor_rows {

using namespace ImageEditorAdjustmentRowRules;
using Group = ImageEditorStyleRowGroup;

inline Group* editorGroup(ImageEditorViewModel& viewModel, const char* name)
{
    // No parent is passed here, so whoever receives the group has to put it into a widget tree
    // that will own it.
    auto* group = new Group(viewModel);
    group->setObjectName(QString::fromLatin1(name));
    return group;
}

inline std::function<QString(double)> textOf(ValueText kind)
{
    return [kind](double value) { return valueText(value, kind); };
}

// A slider row over what `read` and `write` reach.
inline ImageEditorAdjustmentSliderRow* addSliderRow(Group* group, QBoxLayout* layout, const QString& titleKey,
                                                    SliderRange range, std::function<double()> read,
                                                    std::function<void(double)> write,
                                                    std::function<QString(double)> text)
{
    // The row starts without a parent; adding it to a layout that is installed on a widget gives
    // it one.
    auto* row = new ImageEditorAdjustmentSliderRow(group->viewModel(), titleKey, range, std::move(read),
                                                   std::move(write), std::move(text));
    layout->addWidget(row);
    // The refresh holds a plain pointer, so the row must not be deleted while the group can still
    // refresh.
    group->addRefresh([row] { row->refresh(); });
    return row;
}

// A slider row over one pending double control, stored or computed.
template <typename Control>
ImageEditorAdjustmentSliderRow* addSlider(Group* group, QBoxLayout* layout, const QString& titleKey, Control& control,
                                          SliderRange range, std::function<QString(double)> text)
{
    return addSliderRow(
        group, layout, titleKey, range, [&control] { return control.get(); },
        [&control](double value) { control.set(value); }, std::move(text));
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
    // An empty list stands for all cases of E, so a caller cannot ask for a picker without entries
    // this way.
    if (cases.empty()) {
        const auto all = allCases<E>();
        cases.assign(all.begin(), all.end());
    }
    std::vector<QString> titles;
    for (const E value : cases)
        titles.push_back(title(value));
    // Both functions copy `cases`, because they run long after this call and the combo box index
    // is a position in exactly this list.
    auto* row = new ImageEditorAdjustmentPickerRow(
        QString::fromLatin1(labelKey), titles,
        [&control, cases] {
            // A value outside the list gives -1, which leaves the combo box without a selection.
            // With cases red, green, blue and a control at blue, the distance from the start is 2,
            // the third entry.
            const auto found = std::find(cases.begin(), cases.end(), control.get());
            return found == cases.end() ? -1 : int(found - cases.begin());
        },
        [&control, cases](int index) {
            // An index of -1 or one past the list is dropped and the control keeps its value.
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
    // The QString title and the SliderRange select the template overload above, so this call does
    // not recurse.
    return addSlider(group, layout, QString::fromLatin1(titleKey), control, adjustmentSliderOf(setting), textOf(kind));
}

} // namespace nilt::adjustment_editor_rows
