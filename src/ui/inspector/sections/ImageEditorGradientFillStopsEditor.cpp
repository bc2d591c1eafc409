/*
 * Edits the colour stops held in the view model's fill controls and keeps only a selected index of
 * its own. The track, buttons, colour well and steppers pass each gesture to the fill stop
 * operations. Reads go through `currentStops`, so the painted handles, the hit tests and the
 * labels index the same normalised list. Adding or removing returns an optional index that moves
 * the selection here, while drags, colours and stepper edits leave the redraw to a later `refresh`
 * from the owning group.
 */
#include "ui/inspector/sections/ImageEditorGradientFillStopsEditor.h"

#include "adjustments/ImageEditorGradientFillStopEditing.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/styles/ImageEditorGradientOverlayStopDraftEditing.h"
#include "platform/L10n.h"
#include "ui/controls/ImageEditorColorWell.h"
#include "ui/inspector/ImageEditorInspectorValueStepper.h"
#include "ui/inspector/sections/ImageEditorGradientStopEditorParts.h"
#include "workspace/ImageEditorTheme.h"
#include "workspace/inspector/ImageEditorInspectorNumbers.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace nilt {

namespace {

namespace Geometry = ImageEditorGradientStopTrackGeometry;
using Stops = std::vector<ImageEditorGradientColorStop>;

constexpr double stripTop = 2;
constexpr double stripHeight = 14;
constexpr double stopY = 26;

// Serves both as the painted handle and as its hit area. For x = 50 it spans 44 to 56 across and
// 18 to 34 down, below the strip, which ends at 16, and within the track's height of 36.
QRectF stopRect(double x) { return {x - 6, stopY - 8, 12, 16}; }

// The result is a fresh copy. `refresh` takes an element from it without testing for an empty
// list, so the normalised list must hold at least one stop.
Stops currentStops(const ImageEditorViewModel& viewModel)
{
    return ImageEditorGradientOverlayStopDraftEditing::normalized(viewModel.fillControls.gradientFillColorStops.get());
}

QLabel* smallLabel(QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, ImageEditorTheme::qColor(ImageEditorTheme::mutedText()));
    label->setPalette(palette);
    return label;
}

} // namespace

// The strip of the gradient with one handle per stop under it.
class ImageEditorGradientFillStopTrack : public QWidget {
public:
    explicit ImageEditorGradientFillStopTrack(ImageEditorGradientFillStopsEditor& editor)
        : QWidget(&editor),
          editor_(editor)
    {
        setObjectName(QStringLiteral("image-editor-gradient-fill-stop-track"));
        setFixedHeight(36);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The lower bound of zero keeps the strip from getting a negative width when the track is
        // narrower than its two insets.
        const QRectF strip(Geometry::inset, stripTop, std::max(0.0, width() - 2 * Geometry::inset), stripHeight);
        const Stops stops = currentStops(editor_.viewModel_);
        paintGradientStopBand(painter, strip, stops, ImageEditorGradientStopBandBackdrop::white);
        for (int i = 0; i < int(stops.size()); ++i) {
            const ImageEditorGradientColorStop& stop = stops[std::size_t(i)];
            // The handle's colour gets alpha 1, so a stop with low opacity still shows its colour.
            paintGradientStopHandle(painter, stopRect(Geometry::handleX(stop.position, width())),
                                    RGBAColor{stop.red, stop.green, stop.blue, 1}.toQColor(), i == editor_.selected_);
        }
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        const Stops stops = currentStops(editor_.viewModel_);
        dragged_ = -1;
        // Runs backwards because later handles are painted over earlier ones; where two overlap,
        // the one on top takes the press.
        for (int i = int(stops.size()) - 1; i >= 0; --i) {
            if (stopRect(Geometry::handleX(stops[std::size_t(i)].position, width())).contains(event->position())) {
                dragged_ = i;
                editor_.select(i);
                return;
            }
        }
    }
    // Both -1, no drag, and 0, the first stop, fail the test below. The index found at the press
    // serves for the whole drag, so a move must not change the stop's place in the list.
    void mouseMoveEvent(QMouseEvent* event) override
    {
        // End stops stay put; the operation refuses them.
        if (dragged_ > 0)
            moveGradientFillStop(editor_.viewModel_, dragged_, Geometry::locationForX(event->position().x(), width()));
    }
    void mouseReleaseEvent(QMouseEvent*) override { dragged_ = -1; }
    // Any height in the track counts, as only x is used. If no stop was added the selection stays.
    // `dragged_` is not set here, so moving on with the button held drags nothing.
    void mouseDoubleClickEvent(QMouseEvent* event) override
    {
        if (const std::optional<int> added =
                addGradientFillStop(editor_.viewModel_, Geometry::locationForX(event->position().x(), width())))
            editor_.select(*added);
    }

private:
    ImageEditorGradientFillStopsEditor& editor_;
    int dragged_ = -1;
};

ImageEditorGradientFillStopsEditor::ImageEditorGradientFillStopsEditor(ImageEditorViewModel& viewModel, QWidget* parent)
    : QWidget(parent),
      viewModel_(viewModel)
{
    setObjectName(QStringLiteral("image-editor-gradient-fill-stops"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);

    count_ = smallLabel(this);
    layout->addWidget(count_);
    track_ = new ImageEditorGradientFillStopTrack(*this);
    layout->addWidget(track_);

    stopLabel_ = smallLabel(this);
    const ImageEditorGradientStopButtons buttons =
        addGradientStopRow(this, layout, stopLabel_, QStringLiteral("image-editor-gradient-fill-stop"));
    add_ = buttons.add;
    remove_ = buttons.remove;
    well_ = buttons.well;
    // `selected_` is read when the colour changes, not when the callback is made, so the edit goes
    // to the stop selected at that moment.
    well_->onColorChange = [this](const RGBAColor& color) { setGradientFillStopColor(viewModel_, selected_, color); };
    connect(add_, &QToolButton::clicked, this, [this] {
        if (const std::optional<int> added = addGradientFillStopInLargestGap(viewModel_))
            select(*added);
    });
    // A returned index of 2 selects stop 1, and a returned 0 stays at 0. An empty result means
    // that nothing was removed and the selection is kept.
    connect(remove_, &QToolButton::clicked, this, [this] {
        if (const std::optional<int> next = removeGradientFillStop(viewModel_, selected_))
            select(std::max(*next - 1, 0));
    });

    // Steppers land in the layout in the order of the calls, which sets their order on screen.
    const auto makeStepper = [&](const char* key, const char* identifier, double minimum, double maximum) {
        auto* stepper = new ImageEditorInspectorValueStepper(QLatin1String(key), minimum, maximum, 1, true, this);
        stepper->setObjectName(QLatin1String(identifier));
        layout->addWidget(stepper);
        return stepper;
    };
    opacity_ = makeStepper("imageEditor.properties.shapeGradientStopOpacity", "image-editor-gradient-fill-stop-opacity",
                           0, 100);
    location_ = makeStepper("imageEditor.properties.shapeGradientStopPosition",
                            "image-editor-gradient-fill-stop-location", 0, 100);
    midpoint_ = makeStepper("imageEditor.properties.shapeGradientStopMidpoint",
                            "image-editor-gradient-fill-stop-midpoint", 0, 100);
    // The steppers show percentages of fractions; each click is one step of 1 %.
    connect(opacity_, &ImageEditorInspectorValueStepper::stepRequested, this,
            [this](double percent) { setGradientFillStopOpacity(viewModel_, selected_, percent / 100); });
    // Takes the same operation as a drag on the track, so typed steps and drags obey the same
    // limits; 35 on the stepper becomes 0.35.
    connect(location_, &ImageEditorInspectorValueStepper::stepRequested, this,
            [this](double percent) { moveGradientFillStop(viewModel_, selected_, percent / 100); });
    connect(midpoint_, &ImageEditorInspectorValueStepper::stepRequested, this,
            [this](double percent) { setGradientFillStopMidpoint(viewModel_, selected_, percent / 100); });
    // Has to be last, because `refresh` uses every label, button and stepper created above.
    refresh();
}

void ImageEditorGradientFillStopsEditor::showEvent(QShowEvent* event)
{
    resetSelection();
    QWidget::showEvent(event);
}

void ImageEditorGradientFillStopsEditor::resetSelection()
{
    selected_ = 0;
    refresh();
}

void ImageEditorGradientFillStopsEditor::select(int index)
{
    selected_ = index;
    refresh();
}

void ImageEditorGradientFillStopsEditor::refresh()
{
    const Stops stops = currentStops(viewModel_);
    const int count = int(stops.size());
    // The list can shrink from outside, for instance by undo: with index 4 and three stops left
    // the selection becomes 2. `std::clamp` needs count to be at least 1, otherwise its upper
    // bound falls below the lower one.
    selected_ = std::clamp(selected_, 0, count - 1);
    const ImageEditorGradientColorStop& stop = stops[std::size_t(selected_)];
    const bool isEnd = selected_ == 0 || selected_ == count - 1;
    count_->setText(L10n::format(QStringLiteral("imageEditor.properties.shapeGradientStopCount"), qint64(count)));
    stopLabel_->setText(
        L10n::format(QStringLiteral("imageEditor.properties.shapeGradientStopColor"), qint64(selected_ + 1)));
    add_->setEnabled(count < ImageEditorGradientColorStop::maximumCount);
    // With two stops both are ends, so the button can never take the list below two.
    remove_->setEnabled(!isEnd && count > 2);
    const RGBAColor color{stop.red, stop.green, stop.blue, 1};
    // An equal colour is not set again, so an edit that came from the well is not pushed back into
    // it.
    if (!(well_->color() == color))
        well_->setColor(color);
    opacity_->setShownValue(stop.alpha * 100);
    location_->setShownValue(stop.position * 100);
    location_->setEnabled(!isEnd);
    midpoint_->setShownValue(stop.midpoint * 100);
    // A midpoint lies between a stop and the one after it, so the last stop has none to show.
    midpoint_->setVisible(selected_ != count - 1);
    track_->update();
}

} // namespace nilt
