#pragma once

#include "editor/styles/ImageEditorGradientOverlayStopDraftEditing.h"

#include <QUuid>
#include <QWidget>

#include <set>

class QLabel;
class QPushButton;
class QToolButton;

namespace nilt {

class ImageEditorColorWellControl;
class ImageEditorViewModel;

// The track of the stops editor: the draft's gradient over a checkerboard,
// a diamond per midpoint and a handle per stop. Presses select, drags move,
// a double click inserts; all of it edits the draft only.
class ImageEditorGradientOverlayStopTrack : public QWidget {
    Q_OBJECT
public:
    explicit ImageEditorGradientOverlayStopTrack(ImageEditorGradientOverlayStopsDraft& draft,
                                                 QWidget* parent = nullptr);

    [[nodiscard]] QSize sizeHint() const override { return {200, 46}; }
    [[nodiscard]] QSize minimumSizeHint() const override { return {60, 46}; }

signals:
    void draftEdited();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    enum class Grab { none, stop, midpoint };
    ImageEditorGradientOverlayStopsDraft& draft_;
    Grab grab_ = Grab::none;
    int grabIndex_ = -1;
};

// The gradient overlay's colour stops edited as a draft that Apply writes
// to every style target in one undo step and Cancel throws away. The draft
// follows the active layer's stops whenever they or the selection change.
class ImageEditorGradientOverlayStopsEditor : public QWidget {
    Q_OBJECT
public:
    explicit ImageEditorGradientOverlayStopsEditor(ImageEditorViewModel& viewModel, QWidget* parent = nullptr);

    // Reloads the draft when the applied stops or the selection moved on,
    // then redraws.
    void refresh();
    void reloadDraft();
    void applyDraft();

    [[nodiscard]] ImageEditorGradientOverlayStopsDraft& draft() { return draft_; }
    [[nodiscard]] ImageEditorGradientOverlayStopTrack* track() const { return track_; }

private:
    void redraw();
    void stepSelected(int field, int direction);

    ImageEditorViewModel& viewModel_;
    ImageEditorGradientOverlayStopsDraft draft_;
    ImageEditorGradientStops loadedStops_;
    std::set<QUuid> loadedSelection_;
    QLabel* mixed_;
    QLabel* count_;
    ImageEditorGradientOverlayStopTrack* track_;
    QToolButton* add_;
    QToolButton* remove_;
    QLabel* stopLabel_;
    ImageEditorColorWellControl* well_;
    QLabel* valueLabels_[3];
    QWidget* stepperRows_[3];
    QPushButton* apply_;
    QPushButton* cancel_;
};

} // namespace nilt
