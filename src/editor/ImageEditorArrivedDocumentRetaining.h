#pragma once

namespace nilt {

class ImageEditorViewModel;

// As the document changes: a document of many layers of which the history
// holds nothing in the turn after (one that arrived whole, assigned at
// once, where an edit's entry holds what it wrote by then) is copied for
// the history on a worker, and the copy lands in a turn of its own. The
// first step then recorded of it (a stroke's release) finds its layers
// retained already and copies only what its edit wrote, where it copied
// every layer on the window's thread, tens of milliseconds at ten thousand.
// An open copies its document on its own worker and needs none of this.
// The copy is held until the history records or takes back a step, which
// then holds what it needs of it, or another document arrives.
void retainArrivedDocumentAhead(ImageEditorViewModel& viewModel);

// Whether such a copy is being made, or that look is still to be taken:
// what a test waits for.
[[nodiscard]] bool isArrivedDocumentBeingRetained(const ImageEditorViewModel& viewModel);

} // namespace nilt
