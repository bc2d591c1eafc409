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

// Moves one ruler guide to `position` (placed as above) as one undo step
// with the history entry "imageEditor.history.guideMove", and shows the
// guides. Locked guides do not move (status "imageEditor.status.guidesLocked");
// a move of less than 0.1 pixel, or of a guide that is gone, changes nothing.
void moveGuide(ImageEditorViewModel& viewModel, const QUuid& id, double position);

} // namespace nilt
