#include "ui/app/NiltApplicationAppearance.h"

#include "platform/PainterRowBands.h"
#include "ui/commands/NiltMenuBelowBar.h"
#include "workspace/ImageEditorTheme.h"

#include <QApplication>
#include <QIcon>
#include <QPainter>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleFactory>

#include <algorithm>

namespace nilt::NiltApplicationAppearance {
namespace {

// The most spans Fusion's scroll bar makes in a row of the device: the
// groove's and the handle's fills with their edges and lines, counted with
// the antialiased ends of its rounded handle.
constexpr int scrollBarSpansPerRow = 8;

// Fusion, except that a menu taller than the screen scrolls in one column:
// Fusion would spread it into several columns across the window; and a
// scroll bar is drawn in bands of rows, so that the window's thread draws a
// tall one itself: Qt hands each of its fills taller than about a hundred
// rows to its global pool in pieces and waits for them, behind whatever
// work holds that pool.
class EditorStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override
    {
        if (control != CC_ScrollBar || !option || !painter) {
            QProxyStyle::drawComplexControl(control, option, painter, widget);
            return;
        }
        paintInRowBandsOnTheWindowsThread(*painter, QRectF(option->rect), scrollBarSpansPerRow,
                                          [&] { QProxyStyle::drawComplexControl(control, option, painter, widget); });
    }
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        const int base = QProxyStyle::pixelMetric(metric, option, widget);
        if (metric == PM_MenuDesktopFrameWidth)
            if (const auto* menu = dynamic_cast<const NiltMenuBelowBar*>(widget))
                return std::max(base, menu->screenMarginKeepingTheBarClear());
        return base;
    }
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
