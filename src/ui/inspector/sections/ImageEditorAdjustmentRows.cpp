/*
 * Implements the slider, check box and picker rows that editors are built from. A row knows
 * nothing about the setting behind it: it calls its read function to fill the widget and its write
 * function when the user changes it. Constructors connect the widget and then refresh, so a row
 * shows its value from the start. Each refresh blocks the widget's signals, which keeps a read
 * from turning into a write.
 */
#include "ui/inspector/sections/ImageEditorAdjustmentRows.h"

#include "platform/L10n.h"
#include "workspace/ImageEditorTheme.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

namespace nilt {

namespace {

using namespace ImageEditorAdjustmentRowRules;

QString mutedStyle()
{
    return QStringLiteral("color: %1;")
        .arg(ImageEditorTheme::qColor(ImageEditorTheme::mutedText()).name(QColor::HexRgb));
}

QLabel* titleLabel(const QString& key, QWidget* parent)
{
    auto* label = new QLabel(L10n::string(key), parent);
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    font.setPointSizeF(11);
    font.setWeight(QFont::DemiBold);
    label->setFont(font);
    label->setStyleSheet(mutedStyle());
    return label;
}

} // namespace

// The read and text functions are already called by the refresh at the end of the constructor, so
// whatever they reach must exist before the row is made.
ImageEditorAdjustmentSliderRow::ImageEditorAdjustmentSliderRow(ImageEditorViewModel& viewModel, const QString& titleKey,
                                                               SliderRange range, std::function<double()> read,
                                                               std::function<void(double)> write,
                                                               std::function<QString(double)> text, QWidget* parent)
    : QWidget(parent),
      viewModel_(viewModel),
      range_(range),
      read_(std::move(read)),
      write_(std::move(write)),
      text_(std::move(text))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(3);
    auto* header = new QHBoxLayout;
    QLabel* title = titleLabel(titleKey, this);
    // An ignored width hint lets a long title be cut off instead of forcing the inspector to grow
    // wider.
    title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    header->addWidget(title, 1);
    header->addStretch(1);
    value_ = titleLabel(QString(), this);
    // Digits of equal width, so the text does not jitter while dragging.
    QFont digits = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    digits.setPointSizeF(11);
    value_->setFont(digits);
    header->addWidget(value_);
    layout->addLayout(header);
    slider_ = new QSlider(Qt::Horizontal, this);
    slider_->setRange(0, tickCount(range_));
    slider_->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(slider_);
    // The text is taken from read_ after the write, not from the tick, so it shows what was really
    // stored when the write was changed or refused.
    connect(slider_, &QSlider::valueChanged, this, [this](int tick) {
        (void)writeFinite(viewModel_, valueForTick(tick, range_), write_);
        value_->setText(text_(read_()));
    });
    refresh();
}

QString ImageEditorAdjustmentSliderRow::valueText() const { return value_->text(); }

void ImageEditorAdjustmentSliderRow::refresh()
{
    // One read serves both widgets, so they cannot disagree. The text shows the value itself,
    // while the slider can only stand on a whole tick.
    const double value = read_();
    // Otherwise setValue would emit valueChanged and store the tick's value in place of the exact
    // one.
    const QSignalBlocker blocker(slider_);
    slider_->setValue(tickForValue(value, range_));
    value_->setText(text_(value));
}

ImageEditorAdjustmentCheckBoxRow::ImageEditorAdjustmentCheckBoxRow(const QString& titleKey, std::function<bool()> read,
                                                                   std::function<void(bool)> write, QWidget* parent)
    : QWidget(parent),
      read_(std::move(read))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    box_ = new QCheckBox(L10n::string(titleKey), this);
    box_->setFocusPolicy(Qt::NoFocus);
    box_->setStyleSheet(mutedStyle());
    layout->addWidget(box_);
    layout->addStretch(1);
    // The write function lives only in this connection; unlike read_, no other method needs it.
    connect(box_, &QCheckBox::toggled, this, [write = std::move(write)](bool on) { write(on); });
    refresh();
}

void ImageEditorAdjustmentCheckBoxRow::refresh()
{
    // setChecked emits toggled when the state changes, and that would call the write function
    // during a refresh.
    const QSignalBlocker blocker(box_);
    box_->setChecked(read_());
}

ImageEditorAdjustmentPickerRow::ImageEditorAdjustmentPickerRow(const QString& labelKey,
                                                               const std::vector<QString>& titles,
                                                               std::function<int()> read,
                                                               std::function<void(int)> write, QWidget* parent)
    : QWidget(parent),
      read_(std::move(read))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(titleLabel(labelKey, this));
    combo_ = new QComboBox(this);
    combo_->setFocusPolicy(Qt::NoFocus);
    for (const QString& title : titles)
        combo_->addItem(title);
    layout->addWidget(combo_, 1);
    // activated is sent when the user picks an entry, also when it is the current one, and not
    // when the index is set by code.
    connect(combo_, &QComboBox::activated, this, [write = std::move(write)](int index) { write(index); });
    refresh();
}

void ImageEditorAdjustmentPickerRow::refresh()
{
    const QSignalBlocker blocker(combo_);
    // A read result of -1 clears the selection, which is how a value without an entry is shown.
    combo_->setCurrentIndex(read_());
}

// The label comes without a parent; the caller gives it one, directly or by adding it to a layout.
QLabel* adjustmentCaption(const QString& key)
{
    auto* label = new QLabel(L10n::string(key));
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    font.setPointSizeF(10);
    font.setBold(true);
    label->setFont(font);
    label->setStyleSheet(mutedStyle());
    return label;
}

} // namespace nilt
