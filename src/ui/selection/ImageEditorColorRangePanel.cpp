/*
 * Builds the Color Range sheet and keeps it in step with the view model, and hands the sheet
 * system the factories for this panel and the Fill panel. A control's handler writes to the view
 * model or calls a command on it; the view model's groupsChanged signal then brings refresh(),
 * which redraws the controls from the stored values. The preview pair is costlier, so
 * refreshPreviews() first compares a stamp of the document and settings with the one last asked
 * for. A small canvas is previewed at once, a large one on a worker whose result is dropped if
 * something newer was asked for meanwhile. All widgets must exist before the first refresh(),
 * which the constructor therefore calls last.
 */
#include "ui/selection/ImageEditorColorRangePanel.h"

#include "document/ImageEditorLentDocument.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/selection/ImageEditorColorRangeSampleMode.h"
#include "editor/work/ImageEditorFileReadLanding.h"
#include "platform/EnumNames.h"
#include "platform/L10n.h"
#include "platform/PainterRowBands.h"
#include "render/ImageEditorDocumentCompositor.h"
#include "render/ImageEditorFrameBudget.h"
#include "selection/ImageEditorColorRangeCommands.h"
#include "ui/controls/ImageEditorColorWell.h"
#include "ui/selection/ImageEditorSelectionFillPanel.h"
#include "ui/workspace/ImageEditorView.h"
#include "ui/workspace/ImageEditorViewSheets.h"

#include <QCheckBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace nilt {
namespace {

// Both are in widget pixels. The inset counts on both sides, so a picture gets at most 160 - 2 * 6
// = 148 pixels of height.
constexpr int previewHeight = 160;
constexpr int previewInset = 6;

// A preview box: the image fitted inside the inset on a dark ground. The
// source box reports the canvas point under a click.
class PreviewBox : public QLabel {
public:
    // The height is pinned from both ends, so a picture of any shape leaves the sheet's layout as
    // it is; only the width follows the column.
    explicit PreviewBox(QWidget* parent) : QLabel(parent)
    {
        setMinimumHeight(previewHeight);
        setMaximumHeight(previewHeight);
        setMinimumWidth(200);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    // update() only schedules the paint, so setting several images before the event loop runs
    // again costs one repaint, of the last one.
    void setImage(const PlatformImage& image)
    {
        image_ = image;
        update();
    }
    // Left empty on the selection preview, where mouseReleaseEvent then ignores clicks.
    std::function<void(QPointF canvasPoint)> onSample;

protected:
    // Paints the whole box itself and never calls QLabel's own painting, so a text or pixmap set
    // on the label would not show.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // The ground, the picture and the border in bands and tiles the
        // window's thread keeps: a box as tall as this, drawn whole, hands
        // its rows (and its border's pixels, a span each) to Qt's pool.
        const QRectF whole(rect());
        paintInRowBands(painter, whole, 1, [&] { painter.fillRect(rect(), QColor::fromRgbF(0.11, 0.11, 0.11)); });
        if (image_.hasBitmap()) {
            const QSizeF box = QSizeF(size());
            const QSizeF size = image_.size;
            // The smaller of the two ratios makes the whole picture fit. In a 256 x 160 box a 4000
            // x 3000 image gets min(244 / 4000, 148 / 3000) = 0.0493 and is drawn about 197 x 148.
            // The ratio is not capped at 1, so a 100 x 50 image grows by 2.44. The floors of 1
            // keep an empty image from dividing by zero and a tiny box from giving a negative
            // scale.
            const double scale =
                std::min(std::max(1.0, box.width() - 2 * previewInset) / std::max(1.0, size.width()),
                         std::max(1.0, box.height() - 2 * previewInset) / std::max(1.0, size.height()));
            const QSizeF drawn(scale * size.width(), scale * size.height());
            const QRectF target(QPointF((box.width() - drawn.width()) / 2, (box.height() - drawn.height()) / 2), drawn);
            paintInRowBands(painter, target, 3, [&] { painter.drawImage(target, image_.bitmap); });
        }
        // The border comes after the picture so that nothing covers it. The rectangle is one pixel
        // smaller each way because a one pixel pen draws the right and bottom edges at x + width
        // and y + height, which would fall outside the widget.
        painter.setPen(QColor::fromRgbF(0.38, 0.38, 0.38, 0.75));
        paintInColumns(painter, whole, 16, 5, [&](const QRectF&) { painter.drawRect(rect().adjusted(0, 0, -1, -1)); });
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (!onSample || event->button() != Qt::LeftButton)
            return;
        // The box's size and the image's size are all that is passed on, not previewInset or the
        // drawn rectangle. A change to the fit in paintEvent must therefore be matched in
        // colorRangeSourcePoint, or clicks would sample beside the pixel shown. Without a point,
        // nothing is sampled.
        if (const std::optional<QPointF> point = colorRangeSourcePoint(event->position(), QSizeF(size()), image_.size))
            onSample(*point);
    }

private:
    PlatformImage image_;
};

QLabel* columnTitle(const char* key, QWidget* parent)
{
    auto* label = new QLabel(L10n::string(QString::fromLatin1(key)), parent);
    QFont font = label->font();
    font.setPointSize(11);
    font.setWeight(QFont::DemiBold);
    label->setFont(font);
    return label;
}

// Shows the colour opaque whatever its alpha: the style sheet takes fill.name(), which is
// "#rrggbb" and carries none. An excluded colour is told from an included one by the minus sign
// alone.
QWidget* swatch(const RGBAColor& color, bool excluded, QWidget* parent)
{
    auto* box = new QLabel(parent);
    box->setFixedSize(18, 18);
    box->setAlignment(Qt::AlignCenter);
    const QColor fill = color.withAlpha(1).toQColor();
    box->setStyleSheet(
        QStringLiteral("background: %1; border: 1px solid rgb(97,97,97); border-radius: 3px; color: white;")
            .arg(fill.name()));
    if (excluded)
        box->setText(QStringLiteral("−"));
    return box;
}

} // namespace

// Keeps a reference to the view model, which must outlive the panel. The member pointers are first
// set in this body, so nothing here may call refresh() before the last of them has its widget.
ImageEditorColorRangePanel::ImageEditorColorRangePanel(ImageEditorViewModel& viewModel, QWidget* parent)
    : QWidget(parent),
      viewModel_(viewModel)
{
    setObjectName(QStringLiteral("image-editor-color-range-panel"));
    setFixedWidth(560);
    // Installs the sheet's layout on this panel, so no other layout may be set on it. The header
    // comes back with a stretch at its end, which pushes the close button to the right edge.
    const auto [column, header] =
        selectionSheetColumn(this, L10n::string(QStringLiteral("imageEditor.colorRange.title")));
    auto* close = new QToolButton(this);
    close->setText(QStringLiteral("✕"));
    close->setAutoRaise(true);
    close->setToolTip(L10n::string(QStringLiteral("imageEditor.action.cancel")));
    // Closing just clears the flag. The handler puts no setting back, and the controls have
    // already written theirs to the view model.
    connect(close, &QToolButton::clicked, this,
            [this] { viewModel_.selectionSettings.isColorRangeSheetPresented = false; });
    header->addWidget(close);

    auto* previews = new QHBoxLayout;
    previews->setSpacing(12);
    for (const bool isSource : {true, false}) {
        auto* stack = new QVBoxLayout;
        stack->setSpacing(6);
        stack->addWidget(columnTitle(
            isSource ? "imageEditor.colorRange.sourcePreview" : "imageEditor.colorRange.selectionPreview", this));
        // The members hold the boxes as plain QLabel pointers, since PreviewBox is known in this
        // file alone. refreshPreviews casts them back with static_cast, so both must stay
        // PreviewBox objects.
        auto* box = new PreviewBox(this);
        stack->addWidget(box);
        previews->addLayout(stack, 1);
        if (isSource) {
            box->setObjectName(QStringLiteral("image-editor-color-range-source"));
            box->onSample = [this](QPointF point) { sampleColorRange(viewModel_, point); };
            sourcePreview_ = box;
        } else {
            box->setObjectName(QStringLiteral("image-editor-color-range-preview"));
            selectionPreview_ = box;
        }
    }
    column->addLayout(previews);

    auto* controls = new QVBoxLayout;
    controls->setSpacing(12);
    auto* colorRow = new QHBoxLayout;
    colorRow->addWidget(new QLabel(L10n::string(QStringLiteral("imageEditor.colorRange.sampleColor")), this));
    colorWell_ = new ImageEditorColorWellControl(this);
    colorWell_->setObjectName(QStringLiteral("image-editor-color-range-color"));
    colorWell_->onColorChange = [this](const RGBAColor& color) { setColorRangeColor(viewModel_, color); };
    colorRow->addWidget(colorWell_);
    colorRow->addStretch(1);
    controls->addLayout(colorRow);

    auto* modeRow = new QHBoxLayout;
    modeRow->setSpacing(8);
    // The buttons are stored in the order of allCases, and refresh() pairs button i with case i.
    // Skipping or reordering a mode here would check the wrong button there.
    for (const ImageEditorColorRangeSampleMode mode : allCases<ImageEditorColorRangeSampleMode>()) {
        auto* button = new QToolButton(this);
        button->setObjectName(QStringLiteral("image-editor-color-range-mode-") + toString(mode));
        button->setCheckable(true);
        button->setFixedSize(28, 24);
        button->setText(mode == ImageEditorColorRangeSampleMode::add        ? QStringLiteral("+")
                        : mode == ImageEditorColorRangeSampleMode::subtract ? QStringLiteral("−")
                                                                            : QStringLiteral("•"));
        button->setToolTip(nilt::title(mode));
        // clicked is not emitted by setChecked, so refresh() can check the buttons without
        // blocking their signals.
        connect(button, &QToolButton::clicked, this,
                [this, mode] { viewModel_.selectionSettings.colorRangeSampleMode = mode; });
        modeRow->addWidget(button);
        modeButtons_.push_back(button);
    }
    modeRow->addStretch(1);
    sampleCount_ = new QLabel(this);
    sampleCount_->setObjectName(QStringLiteral("image-editor-color-range-sample-count"));
    modeRow->addWidget(sampleCount_);
    controls->addLayout(modeRow);

    // As high as one swatch, so the row keeps its place while there are no samples and the
    // controls below do not jump when the first one arrives.
    auto* swatchRow = new QWidget(this);
    swatchRow->setFixedHeight(18);
    swatches_ = new QHBoxLayout(swatchRow);
    swatches_->setContentsMargins(0, 0, 0, 0);
    swatches_->setSpacing(6);
    controls->addWidget(swatchRow);

    auto* fuzzinessRow = new QHBoxLayout;
    fuzzinessRow->setSpacing(10);
    fuzzinessRow->addWidget(new QLabel(L10n::string(QStringLiteral("imageEditor.colorRange.fuzziness")), this));
    fuzziness_ = new QSlider(Qt::Horizontal, this);
    fuzziness_->setObjectName(QStringLiteral("image-editor-color-range-fuzziness"));
    fuzziness_->setRange(0, 100);
    // Runs at every step of a drag. A stored tolerance of 0.404 stands at 40: a signal for 40
    // leaves it alone, while moving to 41 writes 0.41.
    connect(fuzziness_, &QSlider::valueChanged, this, [this](int value) {
        const double tolerance = value / 100.0;
        // The slider only writes what the user moved, not its own rounding of
        // a value set elsewhere.
        if (std::lround(viewModel_.selectionSettings.colorRangeTolerance.get() * 100) != value)
            viewModel_.selectionSettings.colorRangeTolerance = tolerance;
    });
    fuzzinessRow->addWidget(fuzziness_, 1);
    fuzzinessValue_ = new QLabel(this);
    fuzzinessValue_->setFixedWidth(48);
    fuzzinessValue_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    fuzzinessRow->addWidget(fuzzinessValue_);
    controls->addLayout(fuzzinessRow);

    invert_ = new QCheckBox(L10n::string(QStringLiteral("imageEditor.colorRange.invert")), this);
    invert_->setObjectName(QStringLiteral("image-editor-color-range-invert"));
    connect(invert_, &QCheckBox::toggled, this,
            [this](bool on) { viewModel_.selectionSettings.colorRangeInverted = on; });
    controls->addWidget(invert_);
    column->addLayout(controls);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* cancel = new QPushButton(L10n::string(QStringLiteral("imageEditor.action.cancel")), this);
    cancel->setObjectName(QStringLiteral("image-editor-color-range-cancel"));
    connect(cancel, &QPushButton::clicked, this,
            [this] { viewModel_.selectionSettings.isColorRangeSheetPresented = false; });
    buttons->addWidget(cancel);
    auto* apply = new QPushButton(L10n::string(QStringLiteral("imageEditor.action.applySelection")), this);
    apply->setObjectName(QStringLiteral("image-editor-color-range-apply"));
    apply->setDefault(true);
    connect(apply, &QPushButton::clicked, this, [this] { applyColorRangePanel(viewModel_); });
    buttons->addWidget(apply);
    column->addLayout(buttons);

    // Any change of the view model's groups lands here, the panel's own writes included. With the
    // panel as the context object, Qt drops the connection when the panel is destroyed.
    connect(&viewModel_, &ObservableObject::groupsChanged, this, [this] { refresh(); });
    refresh();
}

// previewed_ stands for the last request, finished or not. Three things hang on it: skipping work
// already done or under way, dropping late results, and, when reset, letting the same request be
// made again.
void ImageEditorColorRangePanel::refreshPreviews()
{
    Previewed asked{documentStamp(viewModel_), colorRangePreviewSettings(viewModel_)};
    // The panel hears every change of the editor's state; most leave the
    // previews as they are.
    if (previewed_ == asked)
        return;
    // Set before the work starts, so a refresh that comes while a worker is busy with the same
    // request does not start it twice.
    previewed_ = asked;
    const QSizeF canvas = viewModel_.document.get().canvasSize;
    // A colour range reads every pixel of the composite: over a large canvas,
    // with the composite perhaps still to make, more than a frame's time.
    if (!canvasTakesOverAFrame(canvas)) {
        // Refused memory, the previews shown stand, asked for again at the
        // next change.
        const std::optional<PlatformImage> composite = viewModel_.currentImageUnlessRefused();
        if (!composite) {
            // An empty previewed_ equals no request, so the next call gets past the check above
            // even if document and settings are unchanged.
            previewed_.reset();
            return;
        }
        static_cast<PreviewBox*>(sourcePreview_)->setImage(*composite);
        static_cast<PreviewBox*>(selectionPreview_)->setImage(colorRangePreviewImage(*composite, asked.settings));
        return;
    }
    struct Previews {
        PlatformImage source;
        PlatformImage selection;
    };
    // Copied out before the call because asked itself is moved into the landing function. The
    // order in which arguments are evaluated is not fixed, so reading asked.settings inside the
    // call could find it already moved from.
    ImageEditorColorRangePreviewSettings settings = asked.settings;
    // The document only when the composite is still to make, lent to the
    // worker, which reads it where it lies: a stroke begun meanwhile takes
    // its layer back (stopping a composite being made at its next band)
    // instead of copying it, and the previews are asked again.
    const std::optional<PlatformImage>& held = viewModel_.cachedCurrentImage;
    // held is a reference, but its capture copies the optional, so the worker reads its own and
    // not the view model's. lent is null exactly when held has an image, which is why the worker
    // touches it only in the other branch. An empty result means the document was taken back.
    ImageEditorWorkerPools::readThenLand(
        this,
        [held, lent = held ? nullptr : ImageEditorLentDocument::lend(viewModel_.document.get()),
         settings = std::move(settings)]() -> std::optional<Previews> {
            PlatformImage composite;
            if (held) {
                composite = *held;
            } else {
                const std::optional<ImageEditorLentDocument::Reading> reading = lent->read();
                if (!reading)
                    return std::nullopt;
                composite = renderedImage(reading->document());
                // Asked after rendering, since the document may be taken back while the composite
                // is being made; what was rendered by then may be incomplete and is thrown away.
                if (lent->wasReclaimed())
                    return std::nullopt;
            }
            // Must come before the return, which moves the composite out.
            PlatformImage selection = colorRangePreviewImage(composite, settings);
            return Previews{std::move(composite), std::move(selection)};
        },
        [this, asked = std::move(asked)](std::optional<Previews> previews) {
            // Previews asked for since stand for these.
            if (previewed_ != asked)
                return;
            if (!previews) {
                // Taken back by a write that changed nothing in the end:
                // asked again once the writer's hold has ended, lest the
                // document be read beside the write the hold is for.
                previewed_.reset();
                // The callback may run after the panel is gone, hence the QPointer. If another
                // refresh has asked for the same previews by then, the check at the top of
                // refreshPreviews ends this call.
                ImageEditorLentDocument::afterHolds([panel = QPointer(this)] {
                    if (panel)
                        panel->refreshPreviews();
                });
                return;
            }
            static_cast<PreviewBox*>(sourcePreview_)->setImage(previews->source);
            static_cast<PreviewBox*>(selectionPreview_)->setImage(previews->selection);
        });
}

// Brings every control in line with the view model. Controls whose change signals write back are
// set under a QSignalBlocker, so that showing a value does not count as the user editing it.
void ImageEditorColorRangePanel::refresh()
{
    const auto& settings = viewModel_.selectionSettings;
    refreshPreviews();
    colorWell_->setColor(settings.colorRangeColor.get());
    const auto modes = allCases<ImageEditorColorRangeSampleMode>();
    for (std::size_t i = 0; i < modeButtons_.size(); ++i)
        modeButtons_[i]->setChecked(modes[i] == settings.colorRangeSampleMode.get());
    const std::vector<RGBAColor>& include = settings.colorRangeIncludeColors.get();
    const std::vector<RGBAColor>& exclude = settings.colorRangeExcludeColors.get();
    sampleCount_->setText(L10n::format(QStringLiteral("imageEditor.colorRange.sampleCount"), qint64(include.size()),
                                       qint64(exclude.size())));
    // takeAt hands over the layout item, and deleting that does not delete its widget, so both go.
    // The stretch at the end has no widget, and deleting null does nothing; it must go too, or one
    // more would pile up at each refresh.
    while (QLayoutItem* item = swatches_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // Included colours come first, then excluded ones, and the stretch keeps them together at the
    // left.
    for (const RGBAColor& color : include)
        swatches_->addWidget(swatch(color, false, swatches_->parentWidget()));
    for (const RGBAColor& color : exclude)
        swatches_->addWidget(swatch(color, true, swatches_->parentWidget()));
    swatches_->addStretch(1);
    const double tolerance = settings.colorRangeTolerance.get();
    {
        // Without the blocker a stored tolerance of 1.2 would be overwritten by being shown: the
        // slider is set to 100, its handler compares that with 120, and writes 1.0.
        const QSignalBlocker blocker(fuzziness_);
        fuzziness_->setValue(int(std::lround(std::clamp(tolerance, 0.0, 1.0) * 100)));
    }
    fuzzinessValue_->setText(L10n::format(QStringLiteral("imageEditor.colorRange.fuzzinessValue"), tolerance));
    {
        // The checkbox listens to toggled, which setChecked emits as well, so it needs the blocker
        // that the mode buttons do without.
        const QSignalBlocker blocker(invert_);
        invert_->setChecked(settings.colorRangeInverted.get());
    }
}

// Registers functions, not panels: a panel is built when its factory is called, on the view model
// of the view passed in. The parent given to the panel owns it, as is usual in Qt.
void registerSelectionSheetContents()
{
    ImageEditorViewSheets::setContentFactory(ImageEditorViewSheets::Sheet::colorRange,
                                             [](ImageEditorView& view, QWidget* parent) -> QWidget* {
                                                 return new ImageEditorColorRangePanel(view.viewModel(), parent);
                                             });
    ImageEditorViewSheets::setContentFactory(ImageEditorViewSheets::Sheet::selectionFill,
                                             [](ImageEditorView& view, QWidget* parent) -> QWidget* {
                                                 return new ImageEditorSelectionFillPanel(view.viewModel(), parent);
                                             });
}

} // namespace nilt
