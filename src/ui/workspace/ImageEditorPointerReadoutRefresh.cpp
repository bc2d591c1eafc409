/*
 * Searches the whole widget tree below the root on each call, so readouts need no registration,
 * and a root without any is simply left alone.
 */
#include "ui/workspace/ImageEditorPointerReadoutRefresh.h"

#include "ui/panels/ImageEditorStatusReadouts.h"
#include "ui/panels/navigator/ImageEditorNavigatorPanel.h"

#include <QWidget>

namespace nilt {

void refreshPointerReadouts(QWidget& root)
{
    for (ImageEditorStatusReadouts* readouts : root.findChildren<ImageEditorStatusReadouts*>())
        readouts->refresh();
    for (ImageEditorNavigatorPanel* navigator : root.findChildren<ImageEditorNavigatorPanel*>())
        navigator->refreshPointerReadout();
}

} // namespace nilt
