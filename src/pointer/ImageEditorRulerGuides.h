#pragma once

#include "document/ImageEditorGuide.h"

#include <QUuid>

#include <QString>
#include <vector>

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

// A guide through the middle of the canvas, placed as `addGuide` places it.
void addVerticalCenterGuide(ImageEditorViewModel& viewModel);
void addHorizontalCenterGuide(ImageEditorViewModel& viewModel);
// Removes the guide with `id` as one undo step ("imageEditor.history.
// guideDelete"); an unknown id changes nothing. Allowed while locked.
void deleteGuide(ImageEditorViewModel& viewModel, const QUuid& id);
// Removes every guide as one undo step; with none there is only the status
// "imageEditor.status.noGuides".
void clearGuides(ImageEditorViewModel& viewModel);
// "imageEditor.guides.summary" with the vertical, then horizontal count.
[[nodiscard]] QString guidesSummary(const ImageEditorViewModel& viewModel);

// The document's guides carried into a resampled image: each position
// scaled along its axis, rounded and held inside the new size. None is
// dropped.
[[nodiscard]] std::vector<ImageEditorGuide> guidesScaledForImageResize(const ImageEditorViewModel& viewModel,
                                                                       double scaleX, double scaleY, double newWidth,
                                                                       double newHeight);
// The document's guides carried into a resized, cropped or revealed canvas:
// each shifted by the change of origin; a guide that lands outside the new
// size is dropped, the others are rounded.
[[nodiscard]] std::vector<ImageEditorGuide> guidesOffsetForCanvasChange(const ImageEditorViewModel& viewModel,
                                                                        double dx, double dy, double newWidth,
                                                                        double newHeight);

} // namespace nilt
