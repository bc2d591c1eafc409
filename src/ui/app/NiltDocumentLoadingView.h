#pragma once

#include "app/NiltDocumentLoadingPresentation.h"

#include <QFutureWatcher>
#include <QImage>
#include <QPixmap>
#include <QTimer>
#include <QVariantAnimation>
#include <QWidget>

namespace nilt {

// Fills an editor window while a document handed over from outside is being
// opened into it: the start-up artwork with a status capsule (spinner and
// one line naming the stage) at the bottom. It has no controls; the
// workspace sets a new presentation as the open moves on and removes the
// view when the open ends.
class NiltDocumentLoadingView : public QWidget {
    Q_OBJECT
public:
    explicit NiltDocumentLoadingView(NiltDocumentLoadingPresentation presentation, QWidget* parent = nullptr);

    const NiltDocumentLoadingPresentation& presentation() const { return presentation_; }
    // A new stage cross-fades the capsule over 0.18 s.
    void setPresentation(const NiltDocumentLoadingPresentation& presentation);

    // The text as the capsule shows it in `availableWidth` pixels: one line,
    // shortened in the middle so the start and the extension stay.
    QString displayedText(int availableWidth) const;

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

    // The start-up picture of the application's resources, decoded on a
    // worker from the first call of prepareStartupArtwork() on (a window
    // calls it as it is made): a view shown before it lands paints without
    // it and again once it has. startupArtwork() gives it at once, waiting
    // for the worker or decoding it here when none has started.
    static void prepareStartupArtwork();
    static const QImage& startupArtwork();
    // How often the main thread decoded the artwork or waited for it.
    static int startupArtworkMainThreadWaits();

    // The view as it paints now, drawn straight into a picture: a grab would
    // first send every widget of the window the geometry events it is owed.
    [[nodiscard]] QPixmap picture() const;

    static constexpr int minimumContentWidth = 1160;
    static constexpr int minimumContentHeight = 720;
    static constexpr int stageAnimationMs = 180;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void paintContent(QPainter& painter) const;
    QFont statusFont() const;
    QRectF capsuleRect(const QString& text) const;
    void paintCapsule(QPainter& painter, const QString& text, double opacity) const;
    void paintSpinner(QPainter& painter, QPointF center, double opacity) const;
    void updateAccessibility();

    NiltDocumentLoadingPresentation presentation_;
    QString previousMessage_;
    double transition_ = 1.0;
    QVariantAnimation stageAnimation_;
    QTimer spinnerTimer_;
    int spinnerPhase_ = 0;
    // Paints again once the artwork lands, when it had not yet.
    QFutureWatcher<QImage> artworkLanding_;
};

} // namespace nilt
