/*
 * Builds the small controls of an options bar, each tied to a binding instead of keeping a value
 * of its own. User input is written to the binding, and the value comes back through a closure
 * registered with the updates object, which reads the binding and sets the widget. Signal blockers
 * in several of these closures keep a refresh from being taken for input. The closures hold plain
 * widget pointers, so they must not be run after their control has been destroyed.
 */
#include "ui/controls/ImageEditorOptionControls.h"

#include "ui/controls/ImageEditorTypedValueField.h"
#include "ui/icons/NiltSymbolIcons.h"
#include "ui/workspace/EditorFonts.h"
#include "workspace/ImageEditorTheme.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QPushButton>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QSignalBlocker>
#include <QSlider>
#include <QStandardItemModel>
#include <QToolButton>

#include <cmath>

namespace nilt::ImageEditorOptionControls {

namespace Layout = ImageEditorOptionsBarLayout;

QFont titleFont() { return editorSystemFont(11, QFont::Medium); }

// Fixed-pitch digits keep a number from shifting sideways as it changes. The family is replaced
// while the size and weight of the editor font remain, and the style hint lets Qt pick another
// monospaced font if that family name has no match.
QFont valueFont(int points)
{
    QFont font = editorSystemFont(points, QFont::Medium);
    font.setFamily(QStringLiteral("monospace"));
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    return font;
}

// Empty texts leave the matching property of the widget untouched, but keyboard focus is removed
// in every case. The help text doubles as the accessible description only when the texts ask for
// it.
void applyTexts(QWidget& widget, const ImageEditorOptionTexts& texts)
{
    widget.setFocusPolicy(Qt::NoFocus);
    if (!texts.helpKey.isEmpty()) {
        const QString help = L10n::string(texts.helpKey);
        widget.setToolTip(help);
        if (texts.hintIsHelp)
            widget.setAccessibleDescription(help);
    }
    if (!texts.titleKey.isEmpty())
        widget.setAccessibleName(L10n::string(texts.titleKey));
    if (!texts.identifier.isEmpty())
        widget.setObjectName(texts.identifier);
}

QCheckBox* checkbox(QWidget* parent, ImageEditorOptionControlUpdates& updates, const ImageEditorOptionTexts& texts,
                    ControlBinding<bool> binding, std::function<bool()> isEnabled)
{
    auto* box = new QCheckBox(L10n::string(texts.titleKey), parent);
    applyTexts(*box, texts);
    box->setFont(titleFont());
    box->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // `clicked` is the user's action only; a refresh sets the box silently.
    QObject::connect(box, &QCheckBox::clicked, box, [binding](bool checked) { binding.write(checked); });
    updates.add([box, binding, isEnabled] {
        const QSignalBlocker blocker(box);
        box->setChecked(binding.value());
        // A missing condition means enabled. The condition is asked again on each update, so it
        // can follow state outside the binding.
        box->setEnabled(!isEnabled || isEnabled());
    });
    return box;
}

QComboBox* picker(QWidget* parent, ImageEditorOptionControlUpdates& updates, const ImageEditorOptionTexts& texts,
                  std::vector<PickerItem> items, ControlBinding<int> binding, int width,
                  std::function<bool()> isEnabled, std::function<bool(int)> isItemEnabled)
{
    auto* box = new QComboBox(parent);
    applyTexts(*box, texts);
    box->setFont(editorSystemFont(11, QFont::Normal));
    for (const PickerItem& item : items)
        box->addItem(item.title, item.tag);
    if (width > 0)
        box->setFixedWidth(width);
    else
        box->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // activated comes from a choice by the user, not from setCurrentIndex, and also fires when the
    // current item is picked again.
    QObject::connect(box, &QComboBox::activated, box, [box, binding](int index) {
        if (index >= 0)
            binding.write(box->itemData(index).toInt());
    });
    updates.add([box, binding, isEnabled, isItemEnabled] {
        const QSignalBlocker blocker(box);
        if (isItemEnabled) {
            // Single items can be switched off only through the standard item model, which a
            // QComboBox uses by default; with another model the items stay as they are.
            if (auto* model = qobject_cast<QStandardItemModel*>(box->model())) {
                for (int row = 0; row < box->count(); ++row) {
                    if (QStandardItem* item = model->item(row))
                        item->setEnabled(isItemEnabled(box->itemData(row).toInt()));
                }
            }
        }
        // A bound tag that no item has makes findData return -1, which leaves the box with nothing
        // selected instead of showing a wrong item.
        box->setCurrentIndex(box->findData(binding.value()));
        box->setEnabled(!isEnabled || isEnabled());
    });
    return box;
}

QWidget* segmented(QWidget* parent, ImageEditorOptionControlUpdates& updates, const ImageEditorOptionTexts& texts,
                   std::vector<PickerItem> items, ControlBinding<int> binding, int width)
{
    auto* picker = new QWidget(parent);
    applyTexts(*picker, texts);
    picker->setFixedWidth(width);
    auto* layout = new QHBoxLayout(picker);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* group = new QButtonGroup(picker);
    group->setExclusive(true);
    for (const PickerItem& item : items) {
        auto* segment = new QPushButton(item.title, picker);
        segment->setObjectName(texts.identifier + QStringLiteral("-") + QString::number(item.tag));
        segment->setCheckable(true);
        segment->setFocusPolicy(Qt::NoFocus);
        segment->setFont(editorSystemFont(11, QFont::Medium));
        // The tag becomes the button's id, so idClicked delivers it directly. A tag of -1 cannot
        // be used, because QButtonGroup reads it as a request to assign an id itself.
        group->addButton(segment, item.tag);
        layout->addWidget(segment, 1);
    }
    styleSegments(*picker);
    QObject::connect(group, &QButtonGroup::idClicked, picker, [binding](int tag) { binding.write(tag); });
    updates.add([group, binding] {
        const QSignalBlocker blocker(group);
        // A bound value without a segment changes nothing, so the segment checked before stays
        // checked. Checking one unchecks the others, because the group is exclusive.
        if (QAbstractButton* button = group->button(binding.value()))
            button->setChecked(true);
    });
    return picker;
}

QWidget* intStepper(QWidget* parent, ImageEditorOptionControlUpdates& updates, const ImageEditorOptionTexts& texts,
                    std::function<QString(int)> text, ControlBinding<int> binding, int minimum, int maximum)
{
    auto* box = new QWidget(parent);
    applyTexts(*box, texts);
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    auto* label = new ImageEditorTypedValueField(box);
    label->setObjectName(texts.identifier + QStringLiteral("-value"));
    label->setFont(editorSystemFont(11, QFont::Medium));
    label->setRange(minimum, maximum);
    label->setDecimals(0);
    // The field reports a double, which is rounded to the nearest integer with halves away from
    // zero: 2.5 becomes 3.
    label->onValueTyped = [binding](double typed) { binding.write(int(std::lround(typed))); };
    layout->addWidget(label);
    auto* minus = new QToolButton(box);
    auto* plus = new QToolButton(box);
    // The two buttons differ only in name suffix and sign, so one loop sets them up; their order
    // here is also their order in the row.
    for (auto [button, name, sign] : {std::tuple{minus, QStringLiteral("-decrement"), QStringLiteral("−")},
                                      std::tuple{plus, QStringLiteral("-increment"), QStringLiteral("+")}}) {
        button->setObjectName(texts.identifier + name);
        button->setText(sign);
        button->setFocusPolicy(Qt::NoFocus);
        button->setAutoRaise(true);
        button->setFixedSize(18, 18);
        layout->addWidget(button);
    }
    // Both buttons read the binding at the moment of the click, so they continue from a value
    // changed elsewhere. With a maximum of 10, plus at 10 stays at 10.
    QObject::connect(minus, &QToolButton::clicked, box,
                     [binding, minimum] { binding.write(std::max(minimum, binding.value() - 1)); });
    QObject::connect(plus, &QToolButton::clicked, box,
                     [binding, maximum] { binding.write(std::min(maximum, binding.value() + 1)); });
    updates.add([label, minus, plus, text, binding, minimum, maximum] {
        const int value = binding.value();
        const QString shown = text(value);
        // The field gets the formatted text and the number behind it, since the text may hold more
        // than digits.
        label->setShown(shown, value);
        // The width is measured again for each shown text, because the formatter can return a
        // longer one as the value grows.
        label->setMinimumWidth(label->fontMetrics().horizontalAdvance(shown) + ImageEditorTypedValueField::textPadding
                               + 8);
        minus->setEnabled(value > minimum);
        plus->setEnabled(value < maximum);
    });
    return box;
}

void styleSegments(QWidget& picker)
{
    // Both states drawn by the one sheet, so choosing a segment never
    // changes its size.
    const QColor accent = ImageEditorTheme::qColor(ImageEditorTheme::accent());
    // The sheet is set on the container and reaches the push buttons inside it. The checked border
    // is the accent colour made 25 percent brighter, to stand out from the fill.
    picker.setStyleSheet(
        QStringLiteral("QPushButton { background: rgba(255, 255, 255, 15); border: 1px solid rgba(255, 255, 255, 46);"
                       " border-radius: 4px; padding: 2px 6px; }"
                       "QPushButton:hover { background: rgba(255, 255, 255, 30); }"
                       "QPushButton:checked { background: %1; color: white; border-color: %2; }")
            .arg(accent.name(), accent.lighter(125).name()));
}

QWidget* slider(QWidget* parent, ImageEditorOptionControlUpdates& updates, const Layout::SliderSpec& spec,
                ControlBinding<double> binding, int sliderWidth, const QString& identifier)
{
    auto* row = new QWidget(parent);
    row->setObjectName(identifier);
    row->setFocusPolicy(Qt::NoFocus);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    auto* title = new QLabel(L10n::string(spec.titleKey), row);
    title->setFont(titleFont());
    layout->addWidget(title);
    auto* bar = new QSlider(Qt::Horizontal, row);
    // Without an identifier the bar stays unnamed too, instead of being called just "-slider".
    bar->setObjectName(identifier.isEmpty() ? QString() : identifier + QStringLiteral("-slider"));
    bar->setFocusPolicy(Qt::NoFocus);
    bar->setFixedWidth(sliderWidth);
    // QSlider works on integers, so the bar counts step positions from 0, and the Layout functions
    // convert between a position and the real value.
    bar->setRange(0, Layout::sliderStepCount(spec));
    bar->setSingleStep(1);
    bar->setPageStep(1);
    bar->setAccessibleName(title->text());
    layout->addWidget(bar);
    auto* value = new QLabel(row);
    value->setFont(valueFont());
    value->setFixedWidth(spec.valueWidth);
    value->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    layout->addWidget(value);
    // valueChanged also fires when code moves the bar. The blocker in the update below is
    // therefore essential: without it a refresh would write the value of the nearest position back
    // and alter a binding that lies between two positions.
    QObject::connect(bar, &QSlider::valueChanged, bar, [spec, binding, value](int position) {
        const double newValue = Layout::sliderValue(position, spec);
        // The number is set here as well as in the update, so it follows the bar even before the
        // next update runs.
        value->setText(Layout::formattedOptionValue(newValue, spec));
        binding.write(newValue);
    });
    updates.add([bar, value, spec, binding] {
        const QSignalBlocker blocker(bar);
        const double current = binding.value();
        bar->setValue(Layout::sliderPosition(current, spec));
        // The text is made from the bound value, not from the bar's position, so it does not take
        // on the bar's rounding.
        value->setText(Layout::formattedOptionValue(current, spec));
    });
    return row;
}

QWidget* stepper(QWidget* parent, ImageEditorOptionControlUpdates& updates, const ImageEditorOptionTexts& texts,
                 std::function<QString(double)> valueText, ControlBinding<double> binding, double minimum,
                 double maximum, double step)
{
    auto* box = new QWidget(parent);
    applyTexts(*box, texts);
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    QLabel* text = label(box, QString());
    text->setFont(valueFont());
    // The text takes the spare width, which pushes both buttons to the right end of the row.
    layout->addWidget(text, 1);
    auto* minus = new QToolButton(box);
    auto* plus = new QToolButton(box);
    minus->setObjectName(texts.identifier + QStringLiteral("-decrement"));
    plus->setObjectName(texts.identifier + QStringLiteral("-increment"));
    minus->setText(QStringLiteral("−"));
    plus->setText(QStringLiteral("+"));
    for (QToolButton* button : {minus, plus}) {
        button->setFocusPolicy(Qt::NoFocus);
        button->setAutoRaise(true);
        button->setFixedSize(18, 18);
        layout->addWidget(button);
    }
    // Both buttons share this closure and differ only in the sign of steps. The bound value is
    // read at each click, and the limits go along with it to steppedValue.
    auto stepBy = [binding, minimum, maximum, step](int steps) {
        binding.write(Layout::steppedValue(binding.value(), step, steps, minimum, maximum));
    };
    QObject::connect(minus, &QToolButton::clicked, box, [stepBy] { stepBy(-1); });
    QObject::connect(plus, &QToolButton::clicked, box, [stepBy] { stepBy(1); });
    updates.add([text, minus, plus, valueText, binding, minimum, maximum] {
        const double value = binding.value();
        text->setText(valueText(value));
        // At or beyond a limit the button that leads further out is disabled, while the other
        // still leads back.
        minus->setEnabled(value > minimum);
        plus->setEnabled(value < maximum);
    });
    return box;
}

QWidget* separator(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFixedSize(1, 20);
    // The frame has no line style of its own; what shows is its background, 1 by 20 pixels, so it
    // must be filled with the Window colour set below.
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, ImageEditorTheme::qColor(ImageEditorTheme::border(), 0.65));
    line->setPalette(palette);
    return line;
}

QLabel* label(QWidget* parent, const QString& text, bool secondary, int points)
{
    auto* label = new QLabel(text, parent);
    label->setFont(editorSystemFont(points, QFont::Medium));
    if (secondary) {
        // The widget's palette is copied, changed in one role and set again, so its other colours
        // are kept.
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, ImageEditorTheme::qColor(ImageEditorTheme::secondaryText()));
        label->setPalette(palette);
    }
    return label;
}

QIcon whiteSymbol(const QString& symbol) { return niltSymbolIcon(symbol, Qt::white); }

QToolButton* menuButton(QWidget* parent, const QString& identifier, const QString& helpKey)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(identifier);
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoRaise(true);
    // The menu opens as soon as the button is pressed, so the button needs no click handler.
    button->setPopupMode(QToolButton::InstantPopup);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setFont(editorSystemFont(11, QFont::DemiBold));
    button->setToolTip(L10n::string(helpKey));
    // The menu starts empty, to be filled through the button's menu(). setMenu does not take
    // ownership, so the button is made its parent to have it deleted along with it.
    button->setMenu(new QMenu(button));
    return button;
}

} // namespace nilt::ImageEditorOptionControls
