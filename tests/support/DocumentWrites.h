#pragma once

#include "editor/ImageEditorViewModel.h"

#include <utility>

namespace nilt::test {

// How many times `run` writes the view model's document. Every write copies
// the document and makes the composite again where it changed, so an edit
// writes once: its document change with its history entry.
template <typename Fn>
int documentWritesDuring(ImageEditorViewModel& viewModel, Fn&& run)
{
    int writes = -1; // the subscription hears the value it starts from
    const PublishedSubscription counting = viewModel.document.subscribe([&](const ImageEditorDocument&) { ++writes; });
    std::forward<Fn>(run)();
    return writes;
}

} // namespace nilt::test
