#pragma once

#include <QObject>

#include <functional>

class QMenu;

namespace nilt {

class ImageEditorView;

// The Channels submenu of the Select menu: saving the selection, a layer's
// mask or transparency, or a colour channel as an alpha channel, and the
// commands on the selected alpha channel. Items enable from the editor each
// time the submenu opens.
void populateChannelMenuItems(QMenu* select, QObject* context, const std::function<ImageEditorView*()>& editorView);

} // namespace nilt
