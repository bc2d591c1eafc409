/*
 * Shows a histogram summary as a bar chart, with source and channel buttons above it and a line of
 * probe text below. A button click only writes the choice to the view model; refresh then brings
 * buttons, chart and text in step, using a summary its caller supplies. The chart keeps its own
 * copy of that summary, both to paint and to turn a mouse position into a bin. Hover and drag pass
 * through the gesture functions into the editor view's state, which painting reads back for the
 * highlights and refresh for the probe text.
 */
#include "ui/panels/navigator/ImageEditorHistogramSection.h"

#include "editor/ImageEditorViewModel.h"
#include "editor/panels/ImageEditorHistogramComputation.h"
#include "panels/ImageEditorHistogramReadouts.h"
#include "platform/EnumNames.h"
#include "platform/L10n.h"
#include "platform/PainterRowBands.h"
#include "ui/controls/ImageEditorGlyphButton.h"
#include "ui/workspace/ImageEditorView.h"
#include "workspace/ImageEditorTheme.h"
#include "workspace/panels/ImageEditorHistogramChartGesture.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace nilt {
namespace {

namespace Gesture = ImageEditorHistogramChartGesture;
using Channel = ImageEditorHistogramChannel;
using Source = ImageEditorHistogramSource;

// The chart is 40 high, so centring this area leaves 1 above and 1 below: the bottom lies at (40 +
// 38) / 2 = 39 and the top at 1.
constexpr double barAreaHeight = 38;

// The bars of one bin, bottom up, in the channel's colours.
struct BarPart {
    QColor color;
    // A share of barAreaHeight, not a length: 0.5 is drawn 19 high.
    double height;
};

// The three rgb parts are not stacked. Each rises from the same baseline, red first, then green,
// then blue, and their opacity below 1 lets the colours mix where they overlap.
std::vector<BarPart> barParts(const ImageEditorHistogramBin& bin, Channel channel)
{
    const auto c = [](Qt::GlobalColor color, double opacity) {
        QColor q(color);
        q.setAlphaF(float(opacity));
        return q;
    };
    switch (channel) {
    case Channel::rgb:
        return {{c(Qt::red, 0.55), bin.red}, {c(Qt::green, 0.45), bin.green}, {c(Qt::blue, 0.55), bin.blue}};
    case Channel::luminance:
        return {{c(Qt::white, 0.62), bin.luminance}};
    case Channel::red:
        return {{c(Qt::red, 0.72), bin.red}};
    case Channel::green:
        return {{c(Qt::green, 0.62), bin.green}};
    case Channel::blue:
        return {{c(Qt::blue, 0.72), bin.blue}};
    }
    // Reached only by a value outside the enumerators, which then draws no bars.
    return {};
}

} // namespace

ImageEditorHistogramChart::ImageEditorHistogramChart(ImageEditorView& editorView, QWidget* parent)
    : QWidget(parent),
      editorView_(editorView)
{
    setObjectName(QStringLiteral("image-editor-histogram-chart"));
    setAccessibleName(L10n::string(QStringLiteral("imageEditor.histogram.title")));
    setFixedHeight(40);
    // Without tracking, moves arrive only while a button is held, and hovering would probe
    // nothing.
    setMouseTracking(true);
}

void ImageEditorHistogramChart::setSummary(ImageEditorHistogramSummary summary)
{
    summary_ = std::move(summary);
    update();
}

std::optional<int> ImageEditorHistogramChart::barAt(double x) const
{
    // The current width goes in with x, so the answer follows a resize without anything being
    // stored.
    return ImageEditorHistogram::binIndexForLocationX(summary_, x, width());
}

void ImageEditorHistogramChart::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), 4, 4);
    painter.setClipPath(clip);
    // The bars are each a fill of their own, a few spans a row.
    paintRoundedInRowBands(painter, QRectF(rect()), 4, 4, [&](const RoundedRowBand&) { paintChart(painter); });
}

void ImageEditorHistogramChart::paintChart(QPainter& painter) const
{
    // Switched on anew because the bars below leave it off, and a further call with the same
    // painter must not start that way.
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), QColor::fromRgbF(0, 0, 0, 0.18f));
    const int bins = int(summary_.bins.size());
    const double inset = ImageEditorHistogram::chartHorizontalInset;
    // What is left for the bars after both insets and a gap of 1 between neighbours. With an inset
    // of 4, for example, a width of 199 and 64 bins leave 199 - 8 - 63 = 128, so each bar is 2
    // wide and bin 3 starts at 4 + 3 * 3 = 13.
    const double usable = width() - 2 * inset - (bins - 1);
    // An empty summary needs its own test, as usable can still be positive then and the division
    // below would be by zero. Either case leaves just the background.
    if (bins == 0 || usable <= 0)
        return;
    // Bars often start at fractions of a pixel; smoothing would blur their edges and fill the
    // narrow gaps.
    painter.setRenderHint(QPainter::Antialiasing, false);
    const double barWidth = usable / bins;
    const Channel channel = editorView_.viewModel().readouts.selectedHistogramChannel.get();
    const double bottom = (height() + barAreaHeight) / 2;
    for (const ImageEditorHistogramBin& bin : summary_.bins) {
        // The bin's own index places it, not its position in the list, so the indices must run
        // from 0 to bins - 1 to stay inside the chart.
        const double left = inset + double(bin.index) * (barWidth + 1);
        const QRectF cell(left, bottom - barAreaHeight, barWidth, barAreaHeight);
        // The highlight fills the full height of the cell and is painted before the bars, so they
        // stay visible on top of it.
        switch (Gesture::barHighlight(editorView_.state(), int(bin.index))) {
        case Gesture::BarHighlight::inRange:
            painter.fillRect(cell, ImageEditorTheme::qColor(ImageEditorTheme::accent(), 0.24));
            break;
        case Gesture::BarHighlight::probed:
            painter.fillRect(cell, ImageEditorTheme::qColor(ImageEditorTheme::accent(), 0.16));
            break;
        case Gesture::BarHighlight::none:
            break;
        }
        for (const BarPart& part : barParts(bin, channel)) {
            // Even an empty bin keeps a line of height 1: a share of 0.01 gives 0.38 and is raised
            // to 1.
            const double h = std::max(1.0, part.height * barAreaHeight);
            painter.fillRect(QRectF(left, bottom - h, barWidth, h), part.color);
        }
    }
}

// A press reports its position through the same call as a move, so a drag has its first point
// before the mouse moves.
void ImageEditorHistogramChart::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    editorView_.updateState(
        [&](ImageEditorViewState& state) { Gesture::dragChanged(state, summary_, event->position().x(), width()); });
}

void ImageEditorHistogramChart::mouseMoveEvent(QMouseEvent* event)
{
    // While the left button is held, moves feed the drag alone; hoveredBar_ keeps its value until
    // a move without the button.
    if (event->buttons() & Qt::LeftButton) {
        editorView_.updateState([&](ImageEditorViewState& state) {
            Gesture::dragChanged(state, summary_, event->position().x(), width());
        });
        return;
    }
    const std::optional<int> bar = barAt(event->position().x());
    // Moves within one bar end here and cause no state update.
    if (bar == hoveredBar_)
        return;
    // Leaving the old bar and entering the new one share one update, so no state without a probe
    // shows in between. Over no bar, only the leaving part runs.
    editorView_.updateState([&](ImageEditorViewState& state) {
        if (hoveredBar_)
            Gesture::hoverLeft(state, *hoveredBar_);
        if (bar)
            Gesture::hoverEntered(state, *bar);
    });
    hoveredBar_ = bar;
}

void ImageEditorHistogramChart::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    editorView_.updateState(
        [&](ImageEditorViewState& state) { Gesture::dragEnded(state, summary_, event->position().x(), width()); });
}

void ImageEditorHistogramChart::leaveEvent(QEvent* event)
{
    if (hoveredBar_) {
        // The bar is copied and the member emptied before the update, so whatever the update sets
        // off already finds no hovered bar.
        const int left = *hoveredBar_;
        hoveredBar_.reset();
        editorView_.updateState([&](ImageEditorViewState& state) { Gesture::hoverLeft(state, left); });
    }
    QWidget::leaveEvent(event);
}

// Both events can end a drag without a release reaching the chart. The flag in the state limits
// the cancel to a running drag, and the event still goes on to QWidget.
bool ImageEditorHistogramChart::event(QEvent* event)
{
    if ((event->type() == QEvent::UngrabMouse || event->type() == QEvent::Hide)
        && editorView_.state().isHistogramRangeDragging)
        editorView_.updateState([](ImageEditorViewState& state) { Gesture::dragCancelled(state); });
    return QWidget::event(event);
}

ImageEditorHistogramSection::ImageEditorHistogramSection(ImageEditorView& editorView, QWidget* parent)
    : QWidget(parent),
      editorView_(editorView)
{
    setObjectName(QStringLiteral("image-editor-histogram-section"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto* title = new QLabel(L10n::string(QStringLiteral("imageEditor.histogram.title")));
    QFont titleFont = title->font();
    titleFont.setPointSize(10);
    titleFont.setWeight(QFont::DemiBold);
    title->setFont(titleFont);
    column->addWidget(title);

    auto* sources = new QHBoxLayout;
    sources->setSpacing(4);
    // Buttons are stored in the order of allCases, which refresh relies on when it pairs them by
    // index. The channel buttons below follow the same rule.
    for (const Source source : allCases<Source>()) {
        const QString key = QStringLiteral("imageEditor.histogram.source.") + toString(source);
        QToolButton* button = glyphSegmentButton(L10n::string(key + QStringLiteral(".short")), L10n::string(key),
                                                 QStringLiteral("image-editor-histogram-source-") + toString(source));
        connect(button, &QToolButton::clicked, this,
                [this, source] { editorView_.viewModel().readouts.selectedHistogramSource = source; });
        sourceButtons_.push_back(button);
        sources->addWidget(button);
    }
    sources->addStretch(1);
    column->addLayout(sources);

    auto* channels = new QHBoxLayout;
    channels->setSpacing(4);
    for (const Channel channel : allCases<Channel>()) {
        const QString key = QStringLiteral("imageEditor.histogram.channel.") + toString(channel);
        QToolButton* button = glyphSegmentButton(L10n::string(key + QStringLiteral(".short")), L10n::string(key),
                                                 QStringLiteral("image-editor-histogram-channel-") + toString(channel));
        connect(button, &QToolButton::clicked, this,
                [this, channel] { editorView_.viewModel().readouts.selectedHistogramChannel = channel; });
        channelButtons_.push_back(button);
        channels->addWidget(button);
    }
    channels->addStretch(1);
    column->addLayout(channels);

    chart_ = new ImageEditorHistogramChart(editorView_);
    column->addWidget(chart_);
    probe_ = new QLabel;
    probe_->setObjectName(QStringLiteral("image-editor-histogram-probe"));
    // The ignored width keeps a long probe text from widening the whole section.
    probe_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    column->addWidget(probe_);
}

void ImageEditorHistogramSection::refresh(const ImageEditorHistogramSummary& summary)
{
    const ImageEditorViewModel& viewModel = editorView_.viewModel();
    // The checked button shows the source in effect, which need not be the one last chosen; the
    // channel buttons compare with the choice itself.
    const Source effective = effectiveHistogramSource(viewModel);
    const auto sources = allCases<Source>();
    for (std::size_t i = 0; i < sourceButtons_.size(); ++i) {
        sourceButtons_[i]->setChecked(sources[i] == effective);
        sourceButtons_[i]->setEnabled(isHistogramSourceAvailable(viewModel, sources[i]));
    }
    const auto channels = allCases<Channel>();
    for (std::size_t i = 0; i < channelButtons_.size(); ++i)
        channelButtons_[i]->setChecked(channels[i] == viewModel.readouts.selectedHistogramChannel.get());
    chart_->setSummary(summary);
    // Chart and text get the same summary in one call, so the probed bin is read from the data on
    // display.
    probe_->setText(histogramProbeText(viewModel, summary, editorView_.state().histogramProbeBinIndex,
                                       ImageEditorHistogramChartGesture::binRange(editorView_.state())));
}

} // namespace nilt
