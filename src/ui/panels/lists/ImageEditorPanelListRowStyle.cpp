/*
 * Builds a dock list row's background as one style rule, bound to its object name.
 */
#include "ui/panels/lists/ImageEditorPanelListRowStyle.h"

#include "workspace/ImageEditorTheme.h"

#include <QColor>
#include <QString>

namespace nilt {

QString panelListRowStyle(const QString& objectName, bool selected, double selectedOpacity)
{
    const QColor background = selected ? ImageEditorTheme::qColor(ImageEditorTheme::accent(), selectedOpacity)
                                       : QColor::fromRgbF(1, 1, 1, 0.04f);
    // HexArgb writes the alpha too; the default format would lose the opacity.
    return QStringLiteral("#%1 { background: %2; border-radius: 4px; }")
        .arg(objectName, background.name(QColor::HexArgb));
}

} // namespace nilt
