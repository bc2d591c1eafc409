#pragma once

#include "document/ImageEditorDocument.h"
#include "document/ImageEditorHistorySnapshot.h"
#include "document/ImageEditorRetainedDocument.h"

#include <QUuid>

#include <functional>

#include <map>
#include <utility>
#include <vector>

// What a replaced document and its history leave behind (File > Revert, an
// open over the window's document, a new canvas, Clear History, a window
// closing), freed on the letting-go thread: a 10-layer 4096 x 4096
// document and its history are hundreds of megabytes whose pages the
// system took back in the window's turn for 40-120 ms.
//
// Each is freed under the history registry's lock, a retained document or
// a layer at a time, so that nothing the window's thread looks up in the
// registry can take a share of a version it frees (and be left its last
// holder, or tile it for nothing), and the window waits at most a piece's
// time for the lock. Give the history before the document it was kept
// beside: a version the document still shares is not the history's alone,
// so nothing settles it while the rest of the history goes.
namespace nilt::ImageEditorHistoryLettingGo {

void later(std::vector<ImageEditorRetainedDocument> documents);
void later(std::map<QUuid, ImageEditorRetainedDocument> documents);
void later(std::vector<ImageEditorHistorySnapshot> snapshots);
void later(ImageEditorDocument document);
// A document an edit or a restore has just replaced: one of many layers
// goes as later() frees it, where each record it alone held cost the
// window's turn a few cache misses and a free (a comp moving 10,000 layers,
// its undo and its redo spent 1-2 ms of each turn on them); a small one
// goes here and now.
void laterWhenOfManyLayers(ImageEditorDocument document);

// Anything else that may share a document's bitmaps (a saved baseline's
// copy of it, a picture cached of a layer), freed whole under the lock.
void laterWholeHeldBy(std::move_only_function<void()> holder);
template <typename T>
void laterWhole(T value)
{
    laterWholeHeldBy([held = std::move(value)]() mutable { (void)held; });
}

} // namespace nilt::ImageEditorHistoryLettingGo
