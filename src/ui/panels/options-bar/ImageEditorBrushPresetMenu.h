#pragma once

#include "ui/controls/ImageEditorOptionControls.h"

class QMenu;
class QToolButton;
class QWidget;

namespace nilt {

class ImageEditorView;

// The brush preset menu of the painting tools' option group: favourites,
// recents, built-in and custom presets (each item applies its preset), then
// the preset commands. Its title follows the settings: the preset's name,
// marked as modified once a setting drifts from it.
QToolButton* makeBrushPresetMenuButton(QWidget* parent, ImageEditorOptionControlUpdates& updates,
                                       ImageEditorView& view);
// Refills the menu from the current presets; it runs each time it opens.
void fillBrushPresetMenu(QMenu& menu, ImageEditorView& view);

} // namespace nilt
