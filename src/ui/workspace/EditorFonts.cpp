#include "ui/workspace/EditorFonts.h"

#include <QApplication>

namespace nilt {

QFont editorSystemFont(int points, QFont::Weight weight)
{
    QFont font = QApplication::font();
    // Pixel sizes: the layout is measured in view points, not typographic ones.
    font.setPixelSize(points);
    font.setWeight(weight);
    return font;
}

} // namespace nilt
