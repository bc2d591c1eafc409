/*
 * Builds the labels, buttons and dividers from which the sheets are assembled, and puts a symbol
 * on a button or label. Colours are written into each widget's own palette when it is built or
 * given a symbol, so a later theme change reaches them only if the code runs again.
 */
#include "ui/styles/ImageEditorLayerStylePresetSheetWidgets.h"

#include "platform/L10n.h"
#include "ui/icons/NiltSymbolIcons.h"
#include "ui/workspace/EditorFonts.h"
#include "workspace/ImageEditorTheme.h"

#include <QAbstractButton>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace nilt::layerStylePresetSheets {

QString text(const char* key) { return L10n::string(QString::fromLatin1(key)); }

QColor secondaryColor() { return ImageEditorTheme::qColor(ImageEditorTheme::secondaryText()); }

QLabel* makeLabel(const QString& content, int points, QFont::Weight weight, QWidget* parent, bool secondary)
{
    auto* label = new QLabel(content, parent);
    label->setFont(editorSystemFont(points, weight));
    if (secondary) {
        // The palette is copied and only WindowText changed, the role a QLabel draws its text
        // with.
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, secondaryColor());
        label->setPalette(palette);
    }
    return label;
}

QPushButton* makeButton(const QString& title, const QString& identifier, QWidget* parent)
{
    auto* button = new QPushButton(title, parent);
    button->setObjectName(identifier);
    button->setFocusPolicy(Qt::NoFocus);
    // Inside a QDialog push buttons are auto-default, so Return in a text field could press one.
    button->setAutoDefault(false);
    // Labels are never cut: the sheet widens instead.
    button->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    return button;
}

QFrame* makeDivider(QWidget* parent, bool vertical)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(vertical ? QFrame::VLine : QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    return line;
}

void setSymbol(QAbstractButton& button, QStringView symbol, const QString& glyph, const QColor& color)
{
    // The bundled icon leaves the button's text alone, so a title stays beside it, while the glyph
    // replaces the text.
    if (niltSymbolIconEntry(symbol)) {
        button.setIcon(niltSymbolIcon(symbol, color));
        return;
    }
    button.setText(glyph);
    QPalette palette = button.palette();
    palette.setColor(QPalette::ButtonText, color);
    button.setPalette(palette);
}

void setSymbol(QLabel& label, QStringView symbol, const QString& glyph, const QColor& color, int points)
{
    if (niltSymbolIconEntry(symbol)) {
        // Here points is the symbol's logical edge length; the label's pixel ratio at this moment
        // decides the sharpness.
        label.setPixmap(niltSymbolPixmap(symbol, QSize(points, points), color, label.devicePixelRatioF()));
        return;
    }
    label.setText(glyph);
    label.setFont(editorSystemFont(points));
    QPalette palette = label.palette();
    palette.setColor(QPalette::WindowText, color);
    label.setPalette(palette);
}

} // namespace nilt::layerStylePresetSheets
