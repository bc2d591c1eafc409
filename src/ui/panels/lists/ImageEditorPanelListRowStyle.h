#pragma once

class QString;

namespace nilt {

// The style sheet of the dock list row named `objectName`: rounded, the
// accent at `selectedOpacity` behind a selected row, a faint white behind
// any other.
QString panelListRowStyle(const QString& objectName, bool selected, double selectedOpacity = 0.28);

} // namespace nilt
