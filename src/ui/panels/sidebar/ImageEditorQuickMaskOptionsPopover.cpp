/*
 * Shows the quick mask's overlay settings in a pop-up and writes each choice straight to the view
 * model. While building a control, the constructor also registers a callback in updates_ that
 * copies the current setting into that control, and refresh() runs these callbacks. Settings thus
 * flow one way through the callbacks and the other way through the click, colour and slider
 * handlers. The pop-up also paints its own background and keeps the view state's presented flag in
 * step when it closes.
 */
#include "ui/panels/sidebar/ImageEditorQuickMaskOptionsPopover.h"

#include "editor/ImageEditorViewModel.h"
#include "selection/ImageEditorQuickMask.h"
#include "ui/controls/ImageEditorColorWell.h"
#include "ui/workspace/EditorButtonSurface.h"
#include "ui/workspace/EditorFonts.h"
#include "ui/workspace/ImageEditorView.h"
#include "workspace/ImageEditorTheme.h"
#include "workspace/state/ImageEditorViewState.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>

namespace nilt {
namespace {

namespace Controls = ImageEditorOptionControls;

// These match the slider's positions 0 to 19: position 0 is 0.05, and position 19 is 0.05 + 19 ×
// 0.05 = 1.
constexpr double minimumOpacity = 0.05;
constexpr double opacityStep = 0.05;

QLabel* caption(QWidget* parent, const QString& key)
{
    QLabel* label = Controls::label(parent, L10n::string(key), true, 11);
    return label;
}

// Makes one button for each value of the enum. A click passes the button's value to `choose`, and
// the registered update compares `current()` with that value, so the highlight follows the setting
// and not the click. The callables are copied into the handlers, because the parameters end with
// this call, while the raw button pointers require that the updates are not run after the row is
// deleted.
template <TitledEnum E>
QWidget* segmentRow(QWidget* parent, ImageEditorOptionControlUpdates& updates, const QString& identifierPrefix,
                    std::function<E()> current, std::function<void(E)> choose)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    for (E value : allCases<E>()) {
        auto* button = new EditorButtonSurface(EditorSegmentButtonStyle{}, row);
        button->setObjectName(identifierPrefix + toString(value));
        button->setText(title(value));
        QObject::connect(button, &QAbstractButton::clicked, button, [choose, value] { choose(value); });
        updates.add([button, current, value] { button->setButtonStyle(EditorSegmentButtonStyle{current() == value}); });
        layout->addWidget(button);
    }
    layout->addStretch(1);
    return row;
}

} // namespace

ImageEditorQuickMaskOptionsPopover::ImageEditorQuickMaskOptionsPopover(ImageEditorView& editorView, QWidget* parent)
    : QWidget(parent, Qt::Popup),
      editorView_(editorView)
{
    setObjectName(QStringLiteral("image-editor-quick-mask-options-popover"));
    setFocusPolicy(Qt::NoFocus);
    setFixedWidth(260);
    setFont(editorSystemFont(12));
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, ImageEditorTheme::qColor(ImageEditorTheme::primaryText()));
    setPalette(palette);
    ImageEditorViewModel& viewModel = editorView_.viewModel();
    auto& settings = viewModel.selectionSettings;

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(12);
    auto* heading = new QLabel(L10n::string(QStringLiteral("imageEditor.quickMask.optionsTitle")), this);
    heading->setFont(editorSystemFont(13, QFont::DemiBold));
    column->addWidget(heading);
    column->addWidget(caption(this, QStringLiteral("imageEditor.quickMask.targetLabel")));
    column->addWidget(segmentRow<ImageEditorQuickMaskOverlayTarget>(
        this, updates_, QStringLiteral("image-editor-quick-mask-target-"),
        [&settings] { return settings.quickMaskOverlayTarget.get(); },
        [&viewModel](ImageEditorQuickMaskOverlayTarget target) { setQuickMaskOverlayTarget(viewModel, target); }));
    column->addWidget(caption(this, QStringLiteral("imageEditor.quickMask.previewLabel")));
    QWidget* previews = segmentRow<ImageEditorQuickMaskPreviewMode>(
        this, updates_, QStringLiteral("image-editor-quick-mask-preview-"),
        [&settings] { return settings.quickMaskPreviewMode.get(); },
        [&viewModel](ImageEditorQuickMaskPreviewMode mode) { setQuickMaskPreviewMode(viewModel, mode); });
    previews->setToolTip(L10n::string(QStringLiteral("imageEditor.help.quickMaskPreview")));
    // The preview choice can be changed only in quick mask mode; the row stays visible but
    // disabled otherwise.
    updates_.add([previews, &settings] { previews->setEnabled(settings.isQuickMaskMode.get()); });
    column->addWidget(previews);

    auto* colorRow = new QHBoxLayout;
    colorRow->setSpacing(8);
    colorRow->addWidget(new QLabel(L10n::string(QStringLiteral("imageEditor.quickMask.color")), this));
    colorRow->addStretch(1);
    ImageEditorColorWell well{{[&settings] { return settings.quickMaskOverlayColor.get(); },
                               [&viewModel](const RGBAColor& color) { setQuickMaskOverlayColor(viewModel, color); }},
                              QStringLiteral("image-editor-quick-mask-color"),
                              L10n::string(QStringLiteral("imageEditor.quickMask.color")),
                              {},
                              {},
                              std::nullopt};
    ImageEditorColorWellControl* colorControl = well.makeView(this);
    colorControl->setFixedSize(26, 26);
    colorRow->addWidget(colorControl);
    // The well description is a local, so the callback keeps a copy of it; the control is owned by
    // the pop-up and captured as a pointer.
    updates_.add([well, colorControl] { well.updateView(*colorControl); });
    column->addLayout(colorRow);

    auto* header = new QHBoxLayout;
    header->addWidget(new QLabel(L10n::string(QStringLiteral("imageEditor.quickMask.opacity")), this));
    header->addStretch(1);
    auto* percent = new QLabel(this);
    percent->setObjectName(QStringLiteral("image-editor-quick-mask-opacity-value"));
    percent->setFont(Controls::valueFont(12));
    header->addWidget(percent);
    column->addLayout(header);
    auto* slider = new QSlider(Qt::Horizontal, this);
    slider->setObjectName(QStringLiteral("image-editor-quick-mask-opacity"));
    slider->setFocusPolicy(Qt::NoFocus);
    slider->setRange(0, 19);
    slider->setPageStep(1);
    // Rounding to nine decimals removes floating-point residue: position 2 gives 0.05 + 0.1, which
    // in doubles is slightly more than 0.15, and is stored as the double nearest 0.15.
    connect(slider, &QSlider::valueChanged, this, [&viewModel](int position) {
        setQuickMaskOverlayOpacity(viewModel, std::round((minimumOpacity + opacityStep * position) * 1e9) / 1e9);
    });
    updates_.add([slider, percent, &settings] {
        const double opacity = settings.quickMaskOverlayOpacity.get();
        // Without the blocker, setValue() would emit valueChanged and write the slider's step back
        // into the setting. An opacity of 0.52 lands on position 9, since 0.47 / 0.05 is 9.4, and
        // would be changed to 0.5 merely by a refresh. The label is made from the setting itself
        // and shows 52%.
        const QSignalBlocker blocker(slider);
        slider->setValue(static_cast<int>(std::round((opacity - minimumOpacity) / opacityStep)));
        percent->setText(QString::number(static_cast<long long>(std::round(opacity * 100))) + QStringLiteral("%"));
    });
    column->addWidget(slider);
    // The first run gives the controls their values, so it comes after the last updates_.add().
    refresh();
}

void ImageEditorQuickMaskOptionsPopover::refresh() { updates_.run(); }

void ImageEditorQuickMaskOptionsPopover::mousePressEvent(QMouseEvent* event)
{
    const QPointF global = event->globalPosition();
    // The press is compared in the anchor's own coordinates, because the two widgets lie in
    // different windows. The anchor is a QPointer, so one that was not set or has been deleted
    // counts as not pressed.
    const bool onAnchor = anchor_ && anchor_->rect().contains(anchor_->mapFromGlobal(global).toPoint());
    // Qt normally sends the press that closes a pop-up on to the widget beneath it, and this
    // attribute stops that. It is set anew on each press, so a press elsewhere outside is still
    // passed on.
    setAttribute(Qt::WA_NoMouseReplay, !rect().contains(event->position().toPoint()) && onAnchor);
    QWidget::mousePressEvent(event);
}

void ImageEditorQuickMaskOptionsPopover::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // The state is written only if the flag is still set. When the flag was cleared first and
    // refresh() then hid the pop-up, there is nothing left to change.
    if (editorView_.state().isQuickMaskOptionsPresented)
        editorView_.updateState([](ImageEditorViewState& state) { state.isQuickMaskOptionsPresented = false; });
}

void ImageEditorQuickMaskOptionsPopover::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), ImageEditorTheme::qColor(ImageEditorTheme::controlBackground()));
    painter.setPen(ImageEditorTheme::qColor(ImageEditorTheme::border()));
    // A rectangle drawn with a one-pixel pen reaches one pixel beyond its width and height. Taking
    // one off each keeps the right and bottom edges inside: at a width of 260 the last column is
    // 259.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

} // namespace nilt
