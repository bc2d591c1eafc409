#pragma once

#include "canvas/ImageEditorCanvasDisplayImageCache.h"
#include "platform/PlatformImage.h"

#include <optional>
#include <vector>

namespace nilt {

class ImageEditorViewModel;

// What the canvas shows while a move drag has moved: the composite with the
// moving layers drawn at the drag's offset from where they started, halved
// up to `level` times for a view that draws it that small (the image may be
// larger than asked, never smaller). Nothing when no move is running or it
// has not moved (the document's own composite is then the picture), and
// nothing for a moment after the drag begins while the picture's parts are
// made on a worker. Made once per offset.
//
// When the moved layers and all above them are plain pixel layers in the
// normal mode, the parts are made once a drag: the layers below, the moved
// ones alone and the layers above, each composited and halved to the level;
// a move then only lays them over one another at the offset, rounded to the
// level's pixels. At full size they are laid where the view shows alone, in
// the screen's format, the rest left clear, into one of two pictures kept
// for the drag, again only where it changed. Otherwise every offset
// composites the whole document.
// Such a drag's last picture (released before its parts landed, a large
// layer's drag: the composite it began with, which it showed) also stands
// for the document it leaves, until that document's composite, made on a
// worker, lands (or anyone composites it first, or a write changes what it
// shows): the write composites nothing. So does any write that changed too
// much of a large composite to make it again in its turn: the picture it
// replaced stands the same way, and for the writes after it until the last
// one's composite lands.
[[nodiscard]] std::optional<PlatformImage> layerMovePreviewImage(ImageEditorViewModel& viewModel, int level);

// Where each full-size picture given differs from the one given before it,
// within what the view shows: the canvas draws again there alone. The rects
// stay valid until the next call of layerMovePreviewImage.
void appendLayerMovePreviewChanges(ImageEditorViewModel& viewModel,
                                   std::vector<ImageEditorCanvasDisplayImageCache::SourceChange>& changes);

// What the canvas's display cache makes of the composite that took such a
// drag's picture's place, made on the worker with it at the level the canvas
// drew the picture: given once, for the image with `imageKey`.
[[nodiscard]] std::optional<ImageEditorCanvasDisplayImageCache::Made>
takeLayerMoveSettledDisplay(ImageEditorViewModel& viewModel, qint64 imageKey);

// Whether the document's composite is being made on a worker with a picture
// standing for it meanwhile (a write's that changed too much of it, a
// drag's): a reader that can wait reads it once it lands, which writes the
// view model, rather than composite the canvas now.
[[nodiscard]] bool compositeComingFromAWorker(ImageEditorViewModel& viewModel);
// The same, the composite asked of a worker where nothing stands for it (a
// document's first, one dropped by a reader): true while it is on its way,
// and nothing shows meanwhile but what the canvas drew before. False when
// it is there already, or when a drag's own picture is what shows.
bool compositeOnAWorker(ImageEditorViewModel& viewModel);

// The picture standing for the document while its composite is made on a
// worker (see compositeComingFromAWorker), drawn at `level` (at full size
// over the canvas pixels `laid` alone, or all of them when empty): for a
// scale or turn begun meanwhile, until its own picture's parts land.
struct StandingPicture {
    PlatformImage image;
    int level = 0;
    QRect laid;
};
[[nodiscard]] std::optional<StandingPicture> pictureStandingForTheDocument(ImageEditorViewModel& viewModel);

// The canvas pixels the view shows of `whole`.
[[nodiscard]] QRect shownCanvasPixels(const ImageEditorViewModel& viewModel, const QRect& whole);

// Another gesture's last picture, drawn at `level` (at full size over the
// canvas pixels `laid` alone), stands for the document as a finished move
// drag's does, until its composite lands; while it runs, that gesture's
// writes leave none standing. False when the composite is there already.
bool standForLayerMoveSettling(ImageEditorViewModel& viewModel, PlatformImage picture, int level, QRect laid);

} // namespace nilt
