/*
 * Builds the inspector's layer style rows and keeps them in step with the view model through the
 * callbacks in each row's binding. A constructor creates and connects its child widgets and then
 * calls refresh(), which pulls text, enabled state and accessibility texts from the model. User
 * input runs the other way: a handler calls the binding's setter and, except for a colour picked
 * in the well, refreshes the row at once to show what the model now holds. The line widget holds
 * no binding and only arranges rows beside or above each other.
 */
#include "ui/inspector/sections/ImageEditorStyleRowWidgets.h"

#include "editor/ImageEditorViewModel.h"
#include "platform/L10n.h"
#include "styles/ImageEditorLayerStyleTargets.h"
#include "ui/controls/ImageEditorColorWell.h"
#include "ui/controls/ImageEditorTypedValueField.h"
#include "workspace/ImageEditorTheme.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QSignalBlocker>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <utility>

namespace nilt {

namespace {

using namespace ImageEditorStyleRowRules;

// HexRgb writes #rrggbb, so an alpha value is dropped and the text is drawn opaque.
QString colorStyle(const RGBAColor& color)
{
    return QStringLiteral("color: %1;").arg(ImageEditorTheme::qColor(color).name(QColor::HexRgb));
}

// Constructing the layout with the row installs it there, so the row must not have a layout yet
// and owns this one afterwards.
QHBoxLayout* rowLayout(QWidget* row, int spacing)
{
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    layout->setAlignment(Qt::AlignVCenter);
    return layout;
}

QToolButton* arrowButton(Qt::ArrowType arrow, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setArrowType(arrow);
    // A held arrow repeats, one step (and one history entry) per repeat.
    button->setAutoRepeat(true);
    // Clicking an arrow leaves the keyboard focus where it was.
    button->setFocusPolicy(Qt::NoFocus);
    button->setFixedSize(18, 14);
    return button;
}

// The glyphs standing in for the platform's square symbols.
QString symbolGlyph(const QString& symbol)
{
    if (symbol == QLatin1String("checkmark.square.fill"))
        return QStringLiteral("\u2611");
    if (symbol == QLatin1String("minus.square.fill"))
        return QStringLiteral("\u229F");
    // Any name other than the two above ends here, as the empty box.
    return QStringLiteral("\u2610");
}

} // namespace

// Stepper -------------------------------------------------------------------

ImageEditorStyleStepperRow::ImageEditorStyleStepperRow(ImageEditorViewModel& viewModel,
                                                       ImageEditorStyleStepperBinding binding, QWidget* parent)
    : QWidget(parent),
      viewModel_(viewModel),
      binding_(std::move(binding))
{
    // From here on use binding_: the parameter was moved from in the initializer list.
    setObjectName(binding_.identifier);
    QHBoxLayout* layout = rowLayout(this, 4);
    label_ = new ImageEditorTypedValueField(this);
    // Long value texts must not widen the inspector's column: they give way,
    // losing their middle so the value stays in sight.
    label_->setMinimumWidth(0);
    // Ignored also makes the layout count the field as zero wide, which is why sizeHint() adds the
    // text width back.
    label_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // The limits are in stored units and the scale is passed separately: with a scale of 100, a
    // stored 0.25 is displayed as 25.
    label_->setRange(binding_.minimum, binding_.maximum);
    label_->setDecimals(0);
    label_->setScale(binding_.displayScale);
    // A typed number goes straight to the setter without passing through step(); the refresh then
    // replaces the typed text with the model's value.
    label_->onValueTyped = [this](double value) {
        binding_.set(viewModel_, value);
        refresh();
    };
    auto* arrows = new QWidget(this);
    auto* arrowLayout = new QVBoxLayout(arrows);
    arrowLayout->setContentsMargins(0, 0, 0, 0);
    arrowLayout->setSpacing(0);
    up_ = arrowButton(Qt::UpArrow, arrows);
    down_ = arrowButton(Qt::DownArrow, arrows);
    up_->setObjectName(binding_.identifier + QStringLiteral("-up"));
    down_->setObjectName(binding_.identifier + QStringLiteral("-down"));
    arrowLayout->addWidget(up_);
    arrowLayout->addWidget(down_);
    layout->addWidget(label_, 1);
    layout->addWidget(arrows);
    setFocusPolicy(Qt::NoFocus);
    connect(up_, &QToolButton::clicked, this, [this] { step(1); });
    connect(down_, &QToolButton::clicked, this, [this] { step(-1); });
    // Has to come last, since refresh() uses the field and both arrows, which have no value until
    // they are created above.
    refresh();
}

// Steps from the model's unrounded value, not from the rounded number on show, so display rounding
// never enters the stored value. When canStep refuses, the setter is not called and nothing is
// written.
void ImageEditorStyleStepperRow::step(int direction)
{
    const double current = binding_.start(viewModel_);
    if (!canStep(current, direction, binding_.minimum, binding_.maximum))
        return;
    binding_.set(viewModel_, nextStepperValue(current, binding_.step, direction, binding_.minimum, binding_.maximum));
    // The row reads back at once so a held arrow steps from the new value
    // and shows it, without waiting for the coalesced refresh.
    refresh();
}

QString ImageEditorStyleStepperRow::valueText() const { return label_->shownText(); }

// The layout's own hint covers just the 18 wide arrows and the spacing of 4, 22 in all. A text 60
// wide raises that to 82, plus the field's margins and padding.
QSize ImageEditorStyleStepperRow::sizeHint() const
{
    QSize hint = QWidget::sizeHint();
    const QMargins margins = label_->textMargins() + label_->contentsMargins();
    hint.rwidth() += label_->fontMetrics().horizontalAdvance(label_->shownText()) + margins.left() + margins.right()
                     + ImageEditorTypedValueField::textPadding;
    return hint;
}

// With a state reader, the row needs style targets and an available state; without one it starts
// out enabled. Each arrow must also pass canStep in its own direction, while the field depends on
// the row's flag alone.
void ImageEditorStyleStepperRow::refresh()
{
    QString text;
    bool enabled = true;
    if (binding_.state) {
        const ImageEditorLayerStyleValueState<double> state = binding_.state(viewModel_);
        // The qualification is needed: inside this class a plain valueText finds the member
        // function, which takes no arguments.
        text = ImageEditorStyleRowRules::valueText(state, binding_.valueKey, binding_.displayScale);
        enabled = hasLayerStyleTargets(viewModel_) && !state.isUnavailable();
    } else {
        text = L10n::format(binding_.valueKey,
                            qint64(roundedDisplayInteger(binding_.start(viewModel_) * binding_.displayScale)));
    }
    // This replaces the result above instead of narrowing it, so a binding's own rule can enable a
    // row that has no targets.
    if (binding_.enabled)
        enabled = binding_.enabled(viewModel_);
    // Must be read before setShown() replaces the old text. Just the length counts: going from 25
    // to 30 skips the new layout pass, going from 99 to 100 asks for one.
    const bool resized = text.size() != label_->shownText().size();
    label_->setShown(text, binding_.start(viewModel_));
    if (resized)
        updateGeometry();
    // Told again, the accessibility layer hears of a change each time.
    if (accessibleDescription() != text)
        setAccessibleDescription(text);
    const double current = binding_.start(viewModel_);
    up_->setEnabled(enabled && canStep(current, 1, binding_.minimum, binding_.maximum));
    down_->setEnabled(enabled && canStep(current, -1, binding_.minimum, binding_.maximum));
    label_->setEnabled(enabled);
}

// Line ----------------------------------------------------------------------

ImageEditorStyleRowLine::ImageEditorStyleRowLine(QWidget* parent)
    : QWidget(parent),
      layout_(new QBoxLayout(QBoxLayout::LeftToRight, this))
{
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(8);
}

// Side by side, the layout would ask for the sum of its rows, and the parent could then never make
// the line narrow enough to stack. Rows with minimums of 80 and 120 would need 208; this reports
// 120.
QSize ImageEditorStyleRowLine::minimumSizeHint() const
{
    QSize least = QWidget::minimumSizeHint();
    int widest = 0;
    for (int i = 0; i < layout_->count(); ++i)
        widest = std::max(widest, layout_->itemAt(i)->minimumSize().width());
    least.setWidth(widest);
    return least;
}

// A LayoutRequest arrives when a child's hint changes, for example after a stepper's text grew, so
// the direction is chosen again without a resize. Hints of 100 and 120 with spacing 8 want 228: a
// width of 228 keeps them side by side, 227 stacks them.
bool ImageEditorStyleRowLine::event(QEvent* event)
{
    if (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest) {
        // The max keeps an empty line from counting a negative gap.
        int wanted = layout_->spacing() * std::max(layout_->count() - 1, 0);
        for (int i = 0; i < layout_->count(); ++i)
            wanted += layout_->itemAt(i)->sizeHint().width();
        const auto direction = wanted <= width() ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
        // The wanted width does not depend on the current direction, so the choice cannot flip
        // back and forth at one width. Acting on a change alone keeps updateGeometry() from
        // causing further layout requests without end.
        if (layout_->direction() != direction) {
            layout_->setDirection(direction);
            updateGeometry();
        }
    }
    return QWidget::event(event);
}

// Picker --------------------------------------------------------------------

ImageEditorStylePickerRow::ImageEditorStylePickerRow(ImageEditorViewModel& viewModel,
                                                     ImageEditorStylePickerBinding binding, QWidget* parent)
    : QWidget(parent),
      viewModel_(viewModel),
      binding_(std::move(binding))
{
    QHBoxLayout* layout = rowLayout(this, 6);
    auto* label = new QLabel(L10n::string(binding_.labelKey), this);
    // Keeps a translated label from being interpreted as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setStyleSheet(colorStyle(ImageEditorTheme::mutedText()));
    combo_ = new QComboBox(this);
    combo_->setObjectName(binding_.identifier);
    combo_->setFocusPolicy(Qt::NoFocus);
    combo_->setAccessibleName(label->text());
    layout->addWidget(label);
    layout->addWidget(combo_, 1);
    // activated comes from user choices alone, not from setCurrentIndex(), so refresh() cannot
    // write to the model through this connection.
    connect(combo_, &QComboBox::activated, this, &ImageEditorStylePickerRow::choose);
    refresh();
}

// The index is passed on unchecked; bindings from makeStylePickerBinding ignore an index out of
// range or an item without a value. The refresh then moves the box back to the model's item.
void ImageEditorStylePickerRow::choose(int index)
{
    binding_.choose(viewModel_, index);
    refresh();
}

void ImageEditorStylePickerRow::refresh()
{
    auto [titles, current] = binding_.items(viewModel_);
    // Listeners on the combo box would otherwise see index changes while the list is rebuilt.
    const QSignalBlocker blocker(combo_);
    if (titles != titles_) {
        combo_->clear();
        for (const QString& title : titles)
            combo_->addItem(title);
        titles_ = std::move(titles);
    }
    // Set after any rebuild, because adding the first item to an empty box selects it. With no
    // current item, -1 leaves the box blank.
    combo_->setCurrentIndex(current.value_or(-1));
    if (const QString description = current ? combo_->itemText(*current) : QString();
        combo_->accessibleDescription() != description)
        combo_->setAccessibleDescription(description);
    combo_->setEnabled(binding_.enabled ? binding_.enabled(viewModel_) : hasLayerStyleTargets(viewModel_));
}

// Check box -----------------------------------------------------------------

ImageEditorStyleCheckBoxRow::ImageEditorStyleCheckBoxRow(ImageEditorViewModel& viewModel,
                                                         ImageEditorStyleCheckBoxBinding binding, QWidget* parent)
    : QWidget(parent),
      viewModel_(viewModel),
      binding_(std::move(binding))
{
    QHBoxLayout* layout = rowLayout(this, 0);
    button_ = new QPushButton(this);
    button_->setObjectName(binding_.identifier);
    button_->setFlat(true);
    button_->setFocusPolicy(Qt::NoFocus);
    button_->setAccessibleName(L10n::string(binding_.labelKey));
    layout->addWidget(button_);
    layout->addStretch(1);
    connect(button_, &QPushButton::clicked, this, &ImageEditorStyleCheckBoxRow::press);
    refresh();
}

// The button is not checkable; the next flag is derived from the model's state at the moment of
// the click.
void ImageEditorStyleCheckBoxRow::press()
{
    binding_.set(viewModel_, checkBoxNextFlag(binding_.state(viewModel_)));
    refresh();
}

void ImageEditorStyleCheckBoxRow::refresh()
{
    const ImageEditorLayerStyleSelectionState state = binding_.state(viewModel_);
    // Comes before the early return, as targets can appear or vanish while the state stays the
    // same.
    button_->setEnabled(hasLayerStyleTargets(viewModel_));
    // Stores the new state and compares the old one. On the first call the optional is empty,
    // which equals no state, so the button always gets its first text and style.
    if (std::exchange(shownState_, state) == state)
        return;
    symbol_ = checkBoxSymbol(state);
    // The symbol and the label 6 points apart, as one hit area.
    button_->setText(symbolGlyph(symbol_) + QStringLiteral("  ") + L10n::string(binding_.labelKey));
    const RGBAColor& symbolColor =
        state == ImageEditorLayerStyleSelectionState::off ? ImageEditorTheme::mutedText() : ImageEditorTheme::accent();
    button_->setStyleSheet(
        QStringLiteral("QPushButton { text-align: left; border: none; %1 }").arg(colorStyle(symbolColor)));
    button_->setAccessibleDescription(checkBoxStateTitle(state));
}

// Colour --------------------------------------------------------------------

ImageEditorStyleColorRow::ImageEditorStyleColorRow(ImageEditorViewModel& viewModel,
                                                   ImageEditorStyleColorBinding binding, QWidget* parent)
    : QWidget(parent),
      viewModel_(viewModel),
      binding_(std::move(binding))
{
    QHBoxLayout* layout = rowLayout(this, 8);
    auto* label = new QLabel(L10n::string(binding_.labelKey), this);
    label->setTextFormat(Qt::PlainText);
    label->setStyleSheet(colorStyle(ImageEditorTheme::mutedText()));
    well_ = new ImageEditorColorWellControl(this);
    well_->setFixedWidth(32);
    well_->setFocusPolicy(Qt::NoFocus);
    if (!binding_.identifier.isEmpty())
        well_->setObjectName(binding_.identifier);
    well_->setAccessibleName(label->text());
    well_->onColorChange = [this](const RGBAColor& color) { pick(color); };
    mixed_ = new QLabel(multipleValuesText(), this);
    mixed_->setTextFormat(Qt::PlainText);
    mixed_->setStyleSheet(colorStyle(ImageEditorTheme::mutedText()));
    layout->addWidget(label);
    layout->addWidget(well_);
    layout->addWidget(mixed_);
    layout->addSpacing(4);
    layout->addStretch(1);
    // Without this callback foreground_ stays null, and so does what foregroundButton() returns.
    if (binding_.fromForeground) {
        foreground_ = new QPushButton(L10n::string(binding_.foregroundButtonKey), this);
        foreground_->setFlat(true);
        foreground_->setFocusPolicy(Qt::NoFocus);
        layout->addWidget(foreground_);
        connect(foreground_, &QPushButton::clicked, this, [this] {
            binding_.fromForeground(viewModel_);
            refresh();
        });
    }
    refresh();
}

// The one handler that does not refresh: the colour came from the well itself, and the row reads
// the model again at its next refresh().
void ImageEditorStyleColorRow::pick(const RGBAColor& color) { binding_.set(viewModel_, color); }

void ImageEditorStyleColorRow::refresh()
{
    // A binding without a state reader never counts as mixed, so its note stays hidden.
    const bool mixed = binding_.state && binding_.state(viewModel_).isMixed();
    // The well is told only of a real change: a repaint mid-drag would
    // otherwise fight the colour panel.
    const RGBAColor shown = binding_.shown(viewModel_);
    if (!(well_->color() == shown))
        well_->setColor(shown);
    mixed_->setVisible(mixed);
    if (const QString description = mixed ? multipleValuesText() : QString();
        well_->accessibleDescription() != description)
        well_->setAccessibleDescription(description);
}

} // namespace nilt
