#pragma once

#include "platform/EnumNames.h"
#include "platform/L10n.h"
#include "ui/controls/ControlBinding.h"
#include "workspace/options/ImageEditorOptionsBarLayout.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <utility>
#include <vector>

class QCheckBox;
class QComboBox;
class QIcon;
class QLabel;
class QSlider;
class QToolButton;

namespace nilt {

// The refreshers of the controls of one built row: each sets its control
// from the model with the control's signals blocked, so a refresh never
// writes back. Controls write only on a user action.
class ImageEditorOptionControlUpdates {
public:
    void add(std::function<void()> update) { updates_.push_back(std::move(update)); }
    void run() const
    {
        for (const auto& update : updates_)
            update();
    }
    void clear() { updates_.clear(); }
    [[nodiscard]] std::size_t size() const { return updates_.size(); }

private:
    std::vector<std::function<void()>> updates_;
};

// Texts of a control; an empty key leaves that text out.
struct ImageEditorOptionTexts {
    QString titleKey;
    QString helpKey;
    QString identifier;
    // The accessibility hint repeats the help text.
    bool hintIsHelp = false;
};

namespace ImageEditorOptionControls {

// The small system font of the option texts, and a fixed-pitch one for
// value texts, so digits do not jiggle while a slider moves.
[[nodiscard]] QFont titleFont();
[[nodiscard]] QFont valueFont(int points = 11);

// Option checkbox: never takes focus, natural size, help tooltip.
QCheckBox* checkbox(QWidget* parent, ImageEditorOptionControlUpdates& updates, const ImageEditorOptionTexts& texts,
                    ControlBinding<bool> binding, std::function<bool()> isEnabled = {});

// Option menu picker over integer tags: a pop-up without focus; items whose
// `isItemEnabled` answers false are greyed. `width` 0 keeps the natural size.
struct PickerItem {
    QString title;
    int tag = 0;
};
QComboBox* picker(QWidget* parent, ImageEditorOptionControlUpdates& updates, const ImageEditorOptionTexts& texts,
                  std::vector<PickerItem> items, ControlBinding<int> binding, int width = 0,
                  std::function<bool()> isEnabled = {}, std::function<bool(int)> isItemEnabled = {});

// A segmented picker: an exclusive group of checkable segments, each named
// by the identifier and the segment's tag.
QWidget* segmented(QWidget* parent, ImageEditorOptionControlUpdates& updates, const ImageEditorOptionTexts& texts,
                   std::vector<PickerItem> items, ControlBinding<int> binding, int width);
// An integer stepper: the value text, which takes a typed number, and a
// minus and plus button, stopping at the bounds.
QWidget* intStepper(QWidget* parent, ImageEditorOptionControlUpdates& updates, const ImageEditorOptionTexts& texts,
                    std::function<QString(int)> text, ControlBinding<int> binding, int minimum, int maximum);
// The look of every segmented picker's segments: the chosen one filled with
// the accent, so the current choice reads at a glance.
void styleSegments(QWidget& picker);

// Items of every case of a titled enumeration, in declaration order.
template <TitledEnum E>
std::vector<PickerItem> enumItems()
{
    std::vector<PickerItem> items;
    for (E value : allCases<E>())
        items.push_back({title(value), static_cast<int>(value)});
    return items;
}

template <TitledEnum E>
ControlBinding<int> enumBinding(std::function<E()> get, std::function<void(E)> set)
{
    return {[get] { return static_cast<int>(get()); }, [set](const int& tag) { set(static_cast<E>(tag)); }};
}

// Option slider: title, slider over `spec`'s range in whole steps, value
// text. `sliderWidth` is the tool's slider width.
QWidget* slider(QWidget* parent, ImageEditorOptionControlUpdates& updates,
                const ImageEditorOptionsBarLayout::SliderSpec& spec, ControlBinding<double> binding, int sliderWidth,
                const QString& identifier = {});

// A stepper over a number: its value text and a minus and a plus button,
// which stop at the bounds. Each step goes through steppedValue, so a step
// up and one back give the value it started from.
QWidget* stepper(QWidget* parent, ImageEditorOptionControlUpdates& updates, const ImageEditorOptionTexts& texts,
                 std::function<QString(double)> valueText, ControlBinding<double> binding, double minimum,
                 double maximum, double step);

// Option separator: a 20-point divider line.
QWidget* separator(QWidget* parent);

// A plain text in the option font; `secondary` dims it.
QLabel* label(QWidget* parent, const QString& text, bool secondary = false, int points = 11);

// The common tail of every control: no focus, tooltip, hint, identifier.
void applyTexts(QWidget& widget, const ImageEditorOptionTexts& texts);

// A symbol drawn in white, as the bar's dark buttons show them.
[[nodiscard]] QIcon whiteSymbol(const QString& symbol);

// A titled menu button of the bar (distribute, marquee shape): borderless,
// never focused, opening its menu on a press.
QToolButton* menuButton(QWidget* parent, const QString& identifier, const QString& helpKey);

} // namespace ImageEditorOptionControls

} // namespace nilt
