#pragma once

#include "platform/RGBAColor.h"
#include "styles/ImageEditorLayerStyleTargets.h"
#include "workspace/sections/ImageEditorStyleRowRules.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <span>
#include <vector>

class QBoxLayout;
class QComboBox;
class QLabel;
class QPushButton;
class QToolButton;

namespace nilt {

class ImageEditorTypedValueField;

class ImageEditorColorWellControl;
class ImageEditorViewModel;

// The generic rows of the layer style section. Each row is bound to the
// view model by a small description (readers and one setter) and keeps no
// value of its own: `refresh` reads everything again, and every user change
// calls the setter once.

// A number edited by a pair of arrows within a closed range.
struct ImageEditorStyleStepperBinding {
    QString valueKey;
    QString identifier;
    double minimum = 0;
    double maximum = 1;
    double step = 1;
    // 100 for fractions shown as percent.
    double displayScale = 1;
    // The value over the targets; when empty the row shows `start` alone
    // (no mixed text, never disabled), as the offset and angle readouts do.
    std::function<ImageEditorLayerStyleValueState<double>(const ImageEditorViewModel&)> state;
    // Where a step starts: the selected layer's value or the row's default.
    std::function<double(const ImageEditorViewModel&)> start;
    std::function<void(ImageEditorViewModel&, double)> set;
    // Overrides the usual rule (style targets and an available state).
    std::function<bool(const ImageEditorViewModel&)> enabled;
};

class ImageEditorStyleStepperRow : public QWidget {
    Q_OBJECT
public:
    ImageEditorStyleStepperRow(ImageEditorViewModel& viewModel, ImageEditorStyleStepperBinding binding,
                               QWidget* parent = nullptr);

    void refresh();
    // One click of an arrow: +1 up, -1 down.
    void step(int direction);

    [[nodiscard]] QString valueText() const;
    [[nodiscard]] QToolButton* upButton() const { return up_; }
    [[nodiscard]] ImageEditorTypedValueField* valueField() const { return label_; }
    [[nodiscard]] QToolButton* downButton() const { return down_; }
    [[nodiscard]] const ImageEditorStyleStepperBinding& binding() const { return binding_; }
    // Wide enough for the whole value text beside the arrows.
    [[nodiscard]] QSize sizeHint() const override;

private:
    ImageEditorViewModel& viewModel_;
    ImageEditorStyleStepperBinding binding_;
    ImageEditorTypedValueField* label_;
    QToolButton* up_;
    QToolButton* down_;
};

// Rows side by side while the column has room for their whole texts, one
// above the other when it has not, so no value text is cut.
class ImageEditorStyleRowLine : public QWidget {
public:
    explicit ImageEditorStyleRowLine(QWidget* parent = nullptr);
    [[nodiscard]] QBoxLayout* rows() const { return layout_; }
    // As narrow as its widest row: narrower than the rows side by side, the
    // line stacks them.
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;

private:
    QBoxLayout* layout_;
};

// A closed set of cases in a menu picker, the multiple-values item first
// while the targets differ.
struct ImageEditorStylePickerBinding {
    QString labelKey;
    QString identifier;
    // The item titles and the current item (none while unavailable).
    std::function<std::pair<std::vector<QString>, std::optional<int>>(const ImageEditorViewModel&)> items;
    // Called with the chosen item's index; the row ignores the no-value item.
    std::function<void(ImageEditorViewModel&, int)> choose;
    std::function<bool(const ImageEditorViewModel&)> enabled;
};

template <typename E>
ImageEditorStylePickerBinding
makeStylePickerBinding(QString labelKey, QString identifier,
                       std::function<ImageEditorLayerStyleValueState<E>(const ImageEditorViewModel&)> state,
                       std::function<void(ImageEditorViewModel&, E)> set, std::vector<E> cases)
{
    using namespace ImageEditorStyleRowRules;
    ImageEditorStylePickerBinding binding;
    binding.labelKey = std::move(labelKey);
    binding.identifier = std::move(identifier);
    binding.items = [state, cases](const ImageEditorViewModel& viewModel) {
        const ImageEditorLayerStyleValueState<E> current = state(viewModel);
        const std::vector<PickerItem<E>> items = pickerItems<E>(current, std::span<const E>(cases));
        std::vector<QString> titles;
        titles.reserve(items.size());
        for (const PickerItem<E>& item : items)
            titles.push_back(item.title);
        return std::pair{titles, pickerCurrentIndex(current, items)};
    };
    binding.choose = [state, set, cases](ImageEditorViewModel& viewModel, int index) {
        const std::vector<PickerItem<E>> items = pickerItems<E>(state(viewModel), std::span<const E>(cases));
        if (index < 0 || index >= int(items.size()) || !items[std::size_t(index)].value)
            return;
        set(viewModel, *items[std::size_t(index)].value);
    };
    return binding;
}

class ImageEditorStylePickerRow : public QWidget {
    Q_OBJECT
public:
    ImageEditorStylePickerRow(ImageEditorViewModel& viewModel, ImageEditorStylePickerBinding binding,
                              QWidget* parent = nullptr);

    void refresh();
    void choose(int index);
    [[nodiscard]] QComboBox* comboBox() const { return combo_; }

private:
    ImageEditorViewModel& viewModel_;
    ImageEditorStylePickerBinding binding_;
    QComboBox* combo_;
    std::vector<QString> titles_;
};

// A flag over the targets as a tri-state check box: symbol, then label.
struct ImageEditorStyleCheckBoxBinding {
    QString labelKey;
    QString identifier;
    std::function<ImageEditorLayerStyleSelectionState(const ImageEditorViewModel&)> state;
    std::function<void(ImageEditorViewModel&, bool)> set;
};

class ImageEditorStyleCheckBoxRow : public QWidget {
    Q_OBJECT
public:
    ImageEditorStyleCheckBoxRow(ImageEditorViewModel& viewModel, ImageEditorStyleCheckBoxBinding binding,
                                QWidget* parent = nullptr);

    void refresh();
    void press();
    // The symbol name the state shows ("square", "checkmark.square.fill", ...).
    [[nodiscard]] QString symbol() const { return symbol_; }
    [[nodiscard]] QPushButton* button() const { return button_; }

private:
    ImageEditorViewModel& viewModel_;
    ImageEditorStyleCheckBoxBinding binding_;
    QPushButton* button_;
    QString symbol_;
    // The state the button shows: its text and style sheet are set again
    // only when it changes, a sheet's parse and polish being most of a
    // row's refresh.
    std::optional<ImageEditorLayerStyleSelectionState> shownState_;
};

// A colour: label, well, the multiple-values note while mixed, and an
// optional colour-from-foreground button. Never disabled: without a target
// the setter reports it.
struct ImageEditorStyleColorBinding {
    QString labelKey;
    QString identifier;
    std::function<RGBAColor(const ImageEditorViewModel&)> shown;
    // Empty for rows that show the selected layer only.
    std::function<ImageEditorLayerStyleValueState<RGBAColor>(const ImageEditorViewModel&)> state;
    std::function<void(ImageEditorViewModel&, const RGBAColor&)> set;
    QString foregroundButtonKey;
    std::function<void(ImageEditorViewModel&)> fromForeground;
};

class ImageEditorStyleColorRow : public QWidget {
    Q_OBJECT
public:
    ImageEditorStyleColorRow(ImageEditorViewModel& viewModel, ImageEditorStyleColorBinding binding,
                             QWidget* parent = nullptr);

    void refresh();
    // What the well reports for each colour picked.
    void pick(const RGBAColor& color);
    [[nodiscard]] ImageEditorColorWellControl* well() const { return well_; }
    [[nodiscard]] QLabel* mixedNote() const { return mixed_; }
    [[nodiscard]] QPushButton* foregroundButton() const { return foreground_; }

private:
    ImageEditorViewModel& viewModel_;
    ImageEditorStyleColorBinding binding_;
    ImageEditorColorWellControl* well_;
    QLabel* mixed_;
    QPushButton* foreground_ = nullptr;
};

} // namespace nilt
