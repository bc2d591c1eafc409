#include "ui/app/NiltApplicationAppearance.h"

#include "platform/PainterRowBands.h"
#include "ui/commands/NiltMenuBelowBar.h"
#include "workspace/ImageEditorTheme.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QIcon>
#include <QPainter>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOption>

#include <algorithm>

namespace nilt::NiltApplicationAppearance {
namespace {

// The most spans Fusion's scroll bar makes in a row of the device: the
// groove's and the handle's fills with their edges and lines, counted with
// the antialiased ends of its rounded handle.
constexpr int scrollBarSpansPerRow = 8;

// The chosen segment of a row of choices: a checked button of an exclusive
// group. Fusion only darkens a checked button a shade, which on the dark
// palette is a few levels of grey; the chosen one has to show at a glance.
bool isChosenSegment(const QStyleOption* option, const QWidget* widget)
{
    const auto* button = qobject_cast<const QAbstractButton*>(widget);
    if (!option || !(option->state & QStyle::State_On) || !button || !button->isCheckable())
        return false;
    return button->autoExclusive() || (button->group() && button->group()->exclusive());
}

// Worn on the selection's colours, whatever the palette: the button's fill
// becomes the highlight and its label the highlighted text.
void wearSelectionColours(QPalette& palette)
{
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Button, palette.color(group, QPalette::Highlight));
        palette.setColor(group, QPalette::ButtonText, palette.color(group, QPalette::HighlightedText));
    }
}

// Fusion, except that a chosen segment wears the selection's colours
// (above); that a menu taller than the screen scrolls in one column:
// Fusion would spread it into several columns across the window; and a
// scroll bar is drawn in bands of rows, so that the window's thread draws a
// tall one itself: Qt hands each of its fills taller than about a hundred
// rows to its global pool in pieces and waits for them, behind whatever
// work holds that pool.
class EditorStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        if (element == CE_PushButton && isChosenSegment(option, widget))
            if (const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option)) {
                QStyleOptionButton chosen = *button;
                wearSelectionColours(chosen.palette);
                QProxyStyle::drawControl(element, &chosen, painter, widget);
                return;
            }
        QProxyStyle::drawControl(element, option, painter, widget);
    }
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override
    {
        if (control == CC_ToolButton && isChosenSegment(option, widget))
            if (const auto* button = qstyleoption_cast<const QStyleOptionToolButton*>(option)) {
                QStyleOptionToolButton chosen = *button;
                wearSelectionColours(chosen.palette);
                QProxyStyle::drawComplexControl(control, &chosen, painter, widget);
                return;
            }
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
