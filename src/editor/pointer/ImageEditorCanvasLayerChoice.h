#pragma once

#include <QString>
#include <QUuid>

namespace nilt {

// One entry of the canvas's layer chooser, the menu of everything under
// the pointer: the layer it selects, its title, and whether it carries a
// check mark.
struct ImageEditorCanvasLayerChoice {
    QUuid id;
    QString title;
    bool isSelected = false;
    friend bool operator==(const ImageEditorCanvasLayerChoice&, const ImageEditorCanvasLayerChoice&) = default;
};

} // namespace nilt
