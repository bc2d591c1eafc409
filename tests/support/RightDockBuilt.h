#pragma once

#include "ui/assembly/ImageEditorRootLayout.h"
#include "ui/workspace/ImageEditorView.h"

namespace nilt::test {

// The right dock mounted and made. The mount is a state, and the refresh of
// a turn after it makes the dock, so a test that goes on to use the dock
// waits for both.
inline bool isRightDockBuilt(const ImageEditorView& view)
{
    return view.state().isRightDockMounted && view.rootLayout() && view.rootLayout()->rightDock();
}

template <typename Pointer>
    requires requires(const Pointer& view) { view.get(); }
inline bool isRightDockBuilt(const Pointer& view)
{
    return view && isRightDockBuilt(*view);
}

inline bool isRightDockBuilt(const ImageEditorView* view)
{
    return view && isRightDockBuilt(*view);
}

} // namespace nilt::test
