#pragma once

#include <QString>

#include <functional>

namespace nilt {

class ImageEditorViewModel;
class ImageEditorRetainedDocument;
class ImageEditorRetainedBitmapsAhead;

// What lands a restore of the live document to a retained one (an undo, a
// jump to an earlier state): the whole restore, taking the bitmaps made
// ahead (none when nothing was made ahead) instead of making them again.
using ImageEditorRestoreLanding = std::function<void(ImageEditorViewModel&, ImageEditorRetainedBitmapsAhead*)>;

// NOTE: a restore that gives back a large layer's bitmap from the history's
// tiles (the undo of a fill, a filter, a merge; a jump back over strokes)
// spent most of its turn on the system clearing that bitmap's fresh pages,
// 64 MiB for a 4096 x 4096 layer: tens of milliseconds, hundreds when
// memory was short. On a canvas past a frame's work, with the window
// running its work in the background and nothing else running, the bitmaps
// the restore to `target` would make are made on a worker instead, the
// document held still meanwhile with `status` shown, and `land` lands the
// restore whole when they are there, as it would have been made at once.
// Whatever needs the document first lands it at once, another undo or jump
// too, so that restores keep their order and no more than one is under
// way. False, with nothing started, when the restore is to be made at once.
bool restoreOnAWorker(ImageEditorViewModel& viewModel, const ImageEditorRetainedDocument& target, const QString& status,
                      ImageEditorRestoreLanding land);

} // namespace nilt
