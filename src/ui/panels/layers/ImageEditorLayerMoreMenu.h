#pragma once

#include "document/ImageEditorLayerLabelColor.h"

#include <QString>
#include <QStringView>

#include <functional>

class QAction;
class QMenu;

namespace nilt {

class ImageEditorView;

// The action bar's more menu: grouping, group expansion, smart objects,
// rasterizing, layer effects, merging and the label colour of the selected
// layers. Built from the editor's state each time it opens.
void populateLayerMoreMenu(ImageEditorView& editorView, QMenu& menu);

// The label colour items of the selected layers: "none", a divider, then
// one item per colour. Shared by the more menu and the panel's tag button.
void populateLayerLabelColorMenu(ImageEditorView& editorView, QMenu& menu);

// A menu item for one label colour: a swatch-coloured tag and the colour's
// title, unless a title is given.
QAction* addLabelColorMenuItem(QMenu& menu, ImageEditorLayerLabelColor color, QStringView symbol,
                               const QString& identifier, bool enabled, std::function<void()> action);

} // namespace nilt
