#pragma once

class QLayout;

namespace nilt {

// Empties `layout`, nested layouts included. Its widgets are hidden and
// detached at once, so no search or repaint finds them, and deleted later:
// the control whose signal led here may still be on the stack.
void deleteLayoutItemsLater(QLayout* layout);

} // namespace nilt
