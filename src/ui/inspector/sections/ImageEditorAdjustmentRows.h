#pragma once

#include "workspace/sections/ImageEditorAdjustmentRowRules.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QSlider;

namespace nilt {

class ImageEditorViewModel;

// The shared rows of the adjustment and fill editors. They edit pending
// controls of the view model (nothing reaches the document until a button
// commits them) and re-read those controls on `refresh`.

// A title over a slider: the title and the value text on one line, the
// slider below. The slider works in whole ticks from the lower end, so a
// refresh only moves the handle (signals blocked) and never writes back.
class ImageEditorAdjustmentSliderRow : public QWidget {
    Q_OBJECT
public:
    ImageEditorAdjustmentSliderRow(ImageEditorViewModel& viewModel, const QString& titleKey,
                                   ImageEditorAdjustmentRowRules::SliderRange range, std::function<double()> read,
                                   std::function<void(double)> write, std::function<QString(double)> text,
                                   QWidget* parent = nullptr);

    void refresh();
    [[nodiscard]] QSlider* slider() const { return slider_; }
    [[nodiscard]] QString valueText() const;

private:
    ImageEditorViewModel& viewModel_;
    ImageEditorAdjustmentRowRules::SliderRange range_;
    std::function<double()> read_;
    std::function<void(double)> write_;
    std::function<QString(double)> text_;
    QLabel* value_;
    QSlider* slider_;
};

// A check box bound to a flag.
class ImageEditorAdjustmentCheckBoxRow : public QWidget {
    Q_OBJECT
public:
    ImageEditorAdjustmentCheckBoxRow(const QString& titleKey, std::function<bool()> read,
                                     std::function<void(bool)> write, QWidget* parent = nullptr);
    void refresh();
    [[nodiscard]] QCheckBox* checkBox() const { return box_; }

private:
    std::function<bool()> read_;
    QCheckBox* box_;
};

// A labelled pop-up over the cases of an enumeration, by index.
class ImageEditorAdjustmentPickerRow : public QWidget {
    Q_OBJECT
public:
    ImageEditorAdjustmentPickerRow(const QString& labelKey, const std::vector<QString>& titles,
                                   std::function<int()> read, std::function<void(int)> write,
                                   QWidget* parent = nullptr);
    void refresh();
    [[nodiscard]] QComboBox* comboBox() const { return combo_; }

private:
    std::function<int()> read_;
    QComboBox* combo_;
};

// A caption above a group of rows: bold 10 points, muted.
QLabel* adjustmentCaption(const QString& key);

} // namespace nilt
