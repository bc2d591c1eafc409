#include "ui/app/NiltApplicationAppearance.h"

#include "workspace/ImageEditorTheme.h"

#include <QApplication>
#include <QIcon>
#include <QStyle>
#include <QStyleFactory>

namespace nilt::NiltApplicationAppearance {

void apply()
{
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion")))
        QApplication::setStyle(fusion);
    QApplication::setPalette(ImageEditorTheme::applicationPalette());
    QApplication::setWindowIcon(applicationIcon());
}

QIcon applicationIcon()
{
    return QIcon(QStringLiteral(":/desktop/nilt.svg"));
}

} // namespace nilt::NiltApplicationAppearance
