#include "ui/app/NiltApplicationAppearance.h"

#include "workspace/ImageEditorTheme.h"

#include <QApplication>
#include <QIcon>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleFactory>

namespace nilt::NiltApplicationAppearance {
namespace {

// Fusion, except that a menu taller than the screen scrolls in one column:
// Fusion would spread it into several columns across the window.
class EditorStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        if (hint == SH_Menu_Scrollable)
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

} // namespace

void apply()
{
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion")))
        QApplication::setStyle(new EditorStyle(fusion));
    QApplication::setPalette(ImageEditorTheme::applicationPalette());
    QApplication::setWindowIcon(applicationIcon());
}

QIcon applicationIcon() { return QIcon(QStringLiteral(":/desktop/nilt.svg")); }

} // namespace nilt::NiltApplicationAppearance
