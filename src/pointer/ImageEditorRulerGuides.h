#pragma once

#include "document/ImageEditorGuide.h"

#include <QUuid>

namespace nilt {

class ImageEditorViewModel;

// Adds a ruler guide at `position` (canvas pixels along its axis, rounded
// half away from zero and held inside the canvas) as one undo step with the
// history entry "imageEditor.history.guideAdd", and turns extras, guides and
// rulers on so the new guide shows. Allowed while guides are locked.
void addGuide(ImageEditorViewModel& viewModel, ImageEditorGuideOrientation orientation, double position);

// One drag of an existing guide, from its first change to its end, is one
// undo step at most. The begin records that step (nothing while a move is
// already open, or while guides are locked: status
// "imageEditor.status.guidesLocked"); each move places the guide as
// `addGuide` does and stores it only when it changes by 0.1 pixel or more;
// the finish appends "imageEditor.history.guideMove" when the guide changed
// and otherwise withdraws the step, so a drag that ends where it started
// leaves no trace.
void beginGuideMove(ImageEditorViewModel& viewModel, const QUuid& id);
void moveGuide(ImageEditorViewModel& viewModel, const QUuid& id, double position);
void finishGuideMove(ImageEditorViewModel& viewModel);

} // namespace nilt
