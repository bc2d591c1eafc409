#pragma once

#include "app/NiltDocumentLoadingPresentation.h"

#include <QImage>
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

    // The start-up picture of the application's resources.
    static const QImage& startupArtwork();

    static constexpr int minimumContentWidth = 1160;
    static constexpr int minimumContentHeight = 720;
    static constexpr int stageAnimationMs = 180;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    struct CapsuleContent {
        QString text;
        double opacity = 1;
    };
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
};

} // namespace nilt
