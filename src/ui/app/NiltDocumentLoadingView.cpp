/*
 * Paints the screen shown while a document loads: a backdrop with a centred capsule near the
 * bottom that holds a spinner and a status line. The backdrop is the file's merged image when
 * there is one, otherwise start-up artwork decoded once on a worker and shared by the process. The
 * timer, the stage animation and the end of the decode only change state or ask for a repaint;
 * paintContent then draws from that state, for the widget and for picture() alike. Painting never
 * waits for the artwork, and the backdrop stays black until it lands.
 */
#include "ui/app/NiltDocumentLoadingView.h"

#include "editor/work/ImageEditorWorkerPools.h"
#include "platform/OutOfMemory.h"
#include "platform/PainterRowBands.h"
#include "platform/WorkerPriority.h"
#include "ui/workspace/WindowScreenFit.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <utility>

namespace nilt {

namespace {

constexpr double capsuleSpacing = 10;
constexpr double capsuleHorizontalPadding = 18;
constexpr double capsuleVerticalPadding = 11;
constexpr double capsuleBottomMargin = 24;
constexpr double spinnerDiameter = 16; // the small control size
constexpr int spinnerTickCount = 12;
// One turn of the spinner takes 12 steps of 80 ms, 960 ms in all.
constexpr int spinnerIntervalMs = 80;
constexpr double previewMargin = 32;
// Room under the merged image for the capsule.
constexpr double previewBottomMargin = 96;

QColor white(double opacity) { return QColor::fromRgbF(1, 1, 1, float(opacity)); }

QColor black(double opacity) { return QColor::fromRgbF(0, 0, 0, float(opacity)); }

// The start-up artwork, once for the process: decoding it takes some 25 ms,
// most of a loading view's first turn had it been decoded there. Main
// thread only, but for the decode itself.
struct NiltLoadingViewArtwork {
    QFuture<QImage> decoding;
    QImage image;
    bool isLanded = false;
    int mainThreadWaits = 0;

    static NiltLoadingViewArtwork& shared()
    {
        // Allocated and never deleted, so no image or future is destroyed during static
        // destruction at exit.
        static auto& artwork = *new NiltLoadingViewArtwork;
        return artwork;
    }
    static QImage decode() { return QImage(QStringLiteral(":/assets/StartupArtwork.png")); }

    void land(QImage landed)
    {
        // Landing happens once. Clearing the future makes it invalid, so isLanded, not the future,
        // is what tells later callers that the decode has been done. A failed decode lands as a
        // null image and is not tried again.
        image = std::move(landed);
        decoding = {};
        isLanded = true;
    }
    // What the decoding made: none, short of memory, as the artwork is
    // only a picture behind the text.
    QImage decoded() const { return OutOfMemory::endedIn(decoding) ? QImage() : decoding.result(); }
    // The artwork when it has landed, or null.
    const QImage& ifLanded()
    {
        // Asks only whether the decode has finished, so a paint can call this without blocking.
        if (!isLanded && decoding.isValid() && decoding.isFinished())
            land(decoded());
        return image;
    }
};

} // namespace

NiltDocumentLoadingView::NiltDocumentLoadingView(NiltDocumentLoadingPresentation presentation, QWidget* parent)
    : QWidget(parent),
      presentation_(std::move(presentation))
{
    setObjectName(QStringLiteral("nilt.documentLoading"));
    WindowScreenFit::letMinimumGiveWay(*this, {minimumContentWidth, minimumContentHeight});
    // Qt no longer clears the background before a paint, so paintContent has to cover the whole
    // view itself; its black fill does that.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);

    stageAnimation_.setDuration(stageAnimationMs);
    stageAnimation_.setEasingCurve(QEasingCurve::InOutQuad);
    stageAnimation_.setStartValue(0.0);
    stageAnimation_.setEndValue(1.0);
    connect(&stageAnimation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        transition_ = value.toDouble();
        update();
    });

    spinnerTimer_.setInterval(spinnerIntervalMs);
    connect(&spinnerTimer_, &QTimer::timeout, this, [this] {
        spinnerPhase_ = (spinnerPhase_ + 1) % spinnerTickCount;
        // Repaints just the capsule. toAlignedRect rounds outwards, and the 2 extra pixels take in
        // the outline and its antialiased edge.
        update(capsuleRect(presentation_.message()).toAlignedRect().adjusted(-2, -2, 2, 2));
    });
    prepareStartupArtwork();
    NiltLoadingViewArtwork& artwork = NiltLoadingViewArtwork::shared();
    // A null image with a valid future means the decode is still running; one that landed as null
    // has no future left to watch. The signal is connected before setFuture so that a decode
    // ending in between is not missed. The repaint it asks for is what lands the image, through
    // ifLanded().
    if (artwork.ifLanded().isNull() && artwork.decoding.isValid()) {
        connect(&artworkLanding_, &QFutureWatcherBase::finished, this, qOverload<>(&QWidget::update));
        artworkLanding_.setFuture(artwork.decoding);
    }
    updateAccessibility();
}

// The spinner turns only while the view is on screen.
void NiltDocumentLoadingView::showEvent(QShowEvent* event)
{
    spinnerTimer_.start();
    QWidget::showEvent(event);
}

void NiltDocumentLoadingView::hideEvent(QHideEvent* event)
{
    spinnerTimer_.stop();
    QWidget::hideEvent(event);
}

void NiltDocumentLoadingView::setPresentation(const NiltDocumentLoadingPresentation& presentation)
{
    // An equal presentation returns here, so repeated reports of the same state do not restart the
    // fade.
    if (presentation == presentation_)
        return;
    // The stage and the old message must be read before presentation_ is overwritten. Only a
    // change of stage fades; a new message within a stage leaves transition_ alone.
    const bool stageChanged = presentation.stage != presentation_.stage;
    previousMessage_ = presentation_.message();
    presentation_ = presentation;
    updateAccessibility();
    if (stageChanged) {
        transition_ = 0;
        // Starting an animation that is already running does nothing in Qt, so it is stopped first
        // to make the new fade begin at 0.
        stageAnimation_.stop();
        stageAnimation_.start();
    }
    update();
}

void NiltDocumentLoadingView::updateAccessibility()
{
    // One element: the spinner and the text read as one label; the
    // artwork is painted, so it is not announced.
    setAccessibleName(presentation_.message());
}

QSize NiltDocumentLoadingView::minimumSizeHint() const { return {minimumContentWidth, minimumContentHeight}; }

QSize NiltDocumentLoadingView::sizeHint() const { return minimumSizeHint(); }

void NiltDocumentLoadingView::prepareStartupArtwork()
{
    // Starts the decode at most once: later calls find either a valid future or a landed image.
    // The fields have no lock, hence the main thread rule.
    NiltLoadingViewArtwork& artwork = NiltLoadingViewArtwork::shared();
    if (!artwork.isLanded && !artwork.decoding.isValid())
        artwork.decoding = OutOfMemory::run(ImageEditorWorkerPools::fileReads(),
                                            WorkerPriority::lowering(&NiltLoadingViewArtwork::decode));
}

const QImage& NiltDocumentLoadingView::startupArtwork()
{
    NiltLoadingViewArtwork& artwork = NiltLoadingViewArtwork::shared();
    // ifLanded() is called here for its side effect, taking over a finished decode. The test is on
    // isLanded because a landed image may be null.
    if (artwork.ifLanded(); artwork.isLanded)
        return artwork.image;
    // Counts the calls that found no finished artwork. Such a call blocks on the running decode,
    // or decodes on this thread when none was started.
    ++artwork.mainThreadWaits;
    artwork.land(artwork.decoding.isValid() ? artwork.decoded() : NiltLoadingViewArtwork::decode());
    return artwork.image;
}

int NiltDocumentLoadingView::startupArtworkMainThreadWaits()
{
    return NiltLoadingViewArtwork::shared().mainThreadWaits;
}

QFont NiltDocumentLoadingView::statusFont() const
{
    QFont font = this->font();
    font.setPixelSize(13);
    font.setWeight(QFont::Medium);
    return font;
}

QString NiltDocumentLoadingView::displayedText(int availableWidth) const
{
    const QFontMetricsF metrics(statusFont());
    QString line = presentation_.message();
    line.replace(u'\n', u' ');
    return metrics.elidedText(line, Qt::ElideMiddle, availableWidth);
}

QRectF NiltDocumentLoadingView::capsuleRect(const QString& text) const
{
    // Measures with the same font and the same eliding as paintCapsule, so the capsule fits the
    // text drawn in it. In a view 800 wide the text may take 800 - 48 - 36 - 16 - 10 = 690; a text
    // 200 wide gives a capsule of 262, starting at x = 269. In a very narrow view the text's share
    // stops at 0 and the capsule stays 62 wide.
    const QFontMetricsF metrics(statusFont());
    const double maximumTextWidth = std::max(0.0, width() - 2 * capsuleBottomMargin - 2 * capsuleHorizontalPadding
                                                      - spinnerDiameter - capsuleSpacing);
    const QString shown = metrics.elidedText(QString(text).replace(u'\n', u' '), Qt::ElideMiddle, maximumTextWidth);
    const double textWidth = std::min(metrics.horizontalAdvance(shown), maximumTextWidth);
    const double contentHeight = std::max(spinnerDiameter, metrics.height());
    const double capsuleWidth = capsuleHorizontalPadding * 2 + spinnerDiameter + capsuleSpacing + textWidth;
    const double capsuleHeight = capsuleVerticalPadding * 2 + contentHeight;
    return {(width() - capsuleWidth) / 2.0, height() - capsuleBottomMargin - capsuleHeight, capsuleWidth,
            capsuleHeight};
}

void NiltDocumentLoadingView::paintSpinner(QPainter& painter, QPointF center, double opacity) const
{
    painter.save();
    painter.translate(center);
    const double outer = spinnerDiameter / 2.0;
    const double inner = outer * 0.45;
    for (int tick = 0; tick < spinnerTickCount; ++tick) {
        // The leading tick is brightest; the trail fades behind it.
        const int age = (spinnerPhase_ - tick + spinnerTickCount) % spinnerTickCount;
        const double tickOpacity = 0.9 * opacity * (1.0 - 0.75 * age / double(spinnerTickCount - 1));
        painter.setPen(QPen(white(tickOpacity), 1.6, Qt::SolidLine, Qt::RoundCap));
        const double angle = tick * 2.0 * M_PI / spinnerTickCount;
        // With y pointing down, tick 0 points straight up and tick 3 to the right, so a rising
        // phase turns the spinner clockwise.
        const QPointF direction(std::sin(angle), -std::cos(angle));
        painter.drawLine(direction * inner, direction * outer);
    }
    painter.restore();
}

void NiltDocumentLoadingView::paintCapsule(QPainter& painter, const QString& text, double opacity) const
{
    if (opacity <= 0)
        return;
    const QRectF capsule = capsuleRect(text);
    const double radius = capsule.height() / 2.0;
    QPainterPath outline;
    outline.addRoundedRect(capsule, radius, radius);
    painter.setPen(QPen(white(0.12 * opacity), 1));
    // The outline's hairline is drawn a span a pixel, some hundreds along
    // its top and bottom.
    paintRoundedInRowBands(painter, capsule.adjusted(-1, -1, 1, 1), radius, 4, [&](const RoundedRowBand&) {
        painter.fillPath(outline, black(0.32 * opacity));
        painter.drawPath(outline);
    });

    // Takes off the padding that capsuleRect added, leaving exactly the spinner, the gap and the
    // text's width.
    const QRectF content = capsule.adjusted(capsuleHorizontalPadding, capsuleVerticalPadding, -capsuleHorizontalPadding,
                                            -capsuleVerticalPadding);
    paintSpinner(painter, QPointF(content.left() + spinnerDiameter / 2.0, content.center().y()), opacity);
    const QRectF textRect(content.left() + spinnerDiameter + capsuleSpacing, content.top(),
                          content.width() - spinnerDiameter - capsuleSpacing, content.height());
    painter.setFont(statusFont());
    painter.setPen(white(0.9 * opacity));
    const QFontMetricsF metrics(statusFont());
    // The extra half pixel absorbs rounding in the subtractions above, which could otherwise elide
    // a text that just fits.
    const QString shown =
        metrics.elidedText(QString(text).replace(u'\n', u' '), Qt::ElideMiddle, textRect.width() + 0.5);
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
}

void NiltDocumentLoadingView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintContent(painter);
}

QPixmap NiltDocumentLoadingView::picture() const
{
    // The pixmap has device pixels but is painted in the widget's coordinates: a 400 by 300 view
    // at ratio 2 gives 800 by 600 pixels. The ratio must be set before the painter opens, or the
    // content would fill only a quarter of it.
    QPixmap picture(size() * devicePixelRatio());
    picture.setDevicePixelRatio(devicePixelRatio());
    QPainter painter(&picture);
    paintContent(painter);
    return picture;
}

void NiltDocumentLoadingView::paintContent(QPainter& painter) const
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF bounds = rect();
    painter.setClipRect(bounds);
    painter.fillRect(bounds, Qt::black);

    // A file's merged image, once decoded, stands in for the artwork: the
    // user sees the document while its layers still decode. It fits inside
    // the view above the capsule, never enlarged.
    const QImage& preview = presentation_.preview;
    const QImage& artwork = NiltLoadingViewArtwork::shared().ifLanded();
    if (!preview.isNull()) {
        const QRectF room = bounds.adjusted(previewMargin, previewMargin, -previewMargin, -previewBottomMargin);
        // For a 4000 by 3000 image in an 800 by 600 view, the room is 736 by 472 and the scale
        // min(0.184, 0.157, 1), so it is drawn about 629 by 472.
        const double scale = std::min({room.width() / preview.width(), room.height() / preview.height(), 1.0});
        // A view no wider than 64 or no taller than 128 leaves no room, and the image is skipped.
        if (scale > 0) {
            const QSizeF drawn(preview.width() * scale, preview.height() * scale);
            const QRectF target(room.center().x() - drawn.width() / 2.0, room.center().y() - drawn.height() / 2.0,
                                drawn.width(), drawn.height());
            // This grey shows through wherever the merged image is transparent.
            painter.fillRect(target, QColor(0x3a, 0x3a, 0x3a));
            paintInRowBands(painter, target, 3, [&] { painter.drawImage(target, preview); });
        }
    } else if (!artwork.isNull() && artwork.width() > 0 && artwork.height() > 0) {
        // The artwork fills the view keeping its aspect ratio; what
        // overflows is cut off at the edges.
        const double scale = std::max(bounds.width() / artwork.width(), bounds.height() / artwork.height());
        const QSizeF drawn(artwork.width() * scale, artwork.height() * scale);
        const QRectF target(bounds.center().x() - drawn.width() / 2.0, bounds.center().y() - drawn.height() / 2.0,
                            drawn.width(), drawn.height());
        paintInRowBands(painter, target.intersected(bounds), 3, [&] { painter.drawImage(target, artwork); });
    }

    // The shade keeps the capsule readable over the artwork; the merged
    // image leaves it room instead.
    if (preview.isNull()) {
        // The shade covers the lower half only, and is still just 0.08 dark halfway down it.
        QLinearGradient shade(QPointF(0, bounds.center().y()), QPointF(0, bounds.bottom()));
        shade.setColorAt(0.0, black(0));
        shade.setColorAt(0.5, black(0.08));
        shade.setColorAt(1.0, black(0.68));
        const QRectF shaded(0, bounds.center().y(), bounds.width(), bounds.height() / 2.0);
        paintInRowBands(painter, shaded, 3, [&] { painter.fillRect(shaded, shade); });
    }

    // The two capsules cross-fade, each sized to its own message. At transition 1 the old one is
    // left out, and at 0 paintCapsule skips the new one.
    if (transition_ < 1.0 && !previousMessage_.isEmpty())
        paintCapsule(painter, previousMessage_, 1.0 - transition_);
    paintCapsule(painter, presentation_.message(), transition_);
}

} // namespace nilt
