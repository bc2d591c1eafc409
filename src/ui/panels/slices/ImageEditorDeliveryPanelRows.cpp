/*
 * Builds the styled widgets that the slices and hotspots panels put in their rows, and reports
 * user actions through plain callbacks, so nothing here reads or changes the document. Each
 * builder returns its outermost widget without a parent; the caller takes it over by adding it to
 * a layout. The composites rest on the simpler builders: a header takes its delete button from
 * makeSymbolButton, and the frame fields take their labels from makeMessage and their inputs from
 * makeField. Callbacks are invoked without an emptiness test, so each one passed in must be
 * callable.
 */
#include "ui/panels/slices/ImageEditorDeliveryPanelRows.h"

#include "platform/L10n.h"
#include "ui/icons/NiltSymbolIcons.h"
#include "ui/workspace/EditorFonts.h"
#include "workspace/ImageEditorTheme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace nilt::ImageEditorDeliveryPanelRows {
namespace {

// The header's whole area is its hit area.
class Header : public QWidget {
public:
    explicit Header(std::function<void()> onSelect) : onSelect_(std::move(onSelect)) {}

protected:
    // Selection happens on the press, not the release. Accepting a left press keeps it from
    // travelling on to the parent widget; other buttons get QWidget's default handling.
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton) {
            event->accept();
            onSelect_();
            return;
        }
        QWidget::mousePressEvent(event);
    }

private:
    std::function<void()> onSelect_;
};

QColor cyan(double opacity)
{
    QColor color(Qt::cyan);
    color.setAlphaF(float(opacity));
    return color;
}

// QString::number ignores the locale, so the alpha has a decimal point, as style sheet syntax
// requires: cyan at 0.18 becomes rgba(0, 255, 255, 0.180).
QString rgba(const QColor& color)
{
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(QString::number(color.alphaF(), 'f', 3));
}

QColor secondaryText() { return ImageEditorTheme::qColor(ImageEditorTheme::secondaryText()); }

} // namespace

// Hands back two things: the row, and through `layout` the column the caller fills. `layout` is
// written without a test and must not be null.
QWidget* makeRow(const QString& objectName, bool selected, QVBoxLayout** layout)
{
    auto* row = new QWidget;
    row->setObjectName(objectName);
    // Lets a bare QWidget paint the background and border of its style sheet.
    row->setAttribute(Qt::WA_StyledBackground);
    const QColor fill = selected ? ImageEditorTheme::qColor(ImageEditorTheme::accent(), 0.25)
                                 : ImageEditorTheme::qColor(ImageEditorTheme::sidebarBackground());
    // The name selector confines fill and outline to the row itself; a rule without it would also
    // put a border around the labels inside. The object name goes into the selector as is, so it
    // must be a valid style sheet identifier.
    row->setStyleSheet(QStringLiteral("#%1 { background: %2; border: 1px solid %3; border-radius: 6px; }")
                           .arg(objectName, rgba(fill), rgba(cyan(selected ? 0.7 : 0.18))));
    auto* column = new QVBoxLayout(row);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(6);
    *layout = column;
    return row;
}

QToolButton* makeSymbolButton(QStringView symbol, const QString& help, const QString& objectName)
{
    auto* button = new QToolButton;
    button->setObjectName(objectName);
    button->setIcon(niltSymbolIcon(symbol, secondaryText()));
    button->setIconSize(QSize(12, 12));
    button->setToolTip(help);
    // The button shows only an icon, so the help text also serves as its name for assistive tools.
    button->setAccessibleName(help);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

QWidget* makeHeader(const QString& objectName, bool selected, const QString& title, const QString& deleteHelp,
                    std::function<void()> onSelect, std::function<void()> onDelete)
{
    auto* header = new Header(std::move(onSelect));
    header->setObjectName(objectName);
    auto* layout = new QHBoxLayout(header);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    auto* symbol = new QLabel;
    symbol->setPixmap(niltSymbolPixmap(selected ? u"scope" : u"rectangle.dashed", QSize(14, 14), QColor(Qt::cyan),
                                       header->devicePixelRatioF()));
    layout->addWidget(symbol);
    auto* titleLabel = new QLabel(title);
    titleLabel->setObjectName(objectName + QStringLiteral("-title"));
    titleLabel->setFont(editorSystemFont(12, QFont::DemiBold));
    QPalette palette = titleLabel->palette();
    palette.setColor(QPalette::WindowText, ImageEditorTheme::qColor(ImageEditorTheme::primaryText()));
    titleLabel->setPalette(palette);
    // A label otherwise guesses whether its text is rich; this shows a title containing markup
    // exactly as written.
    titleLabel->setTextFormat(Qt::PlainText);
    titleLabel->setMinimumWidth(0);
    // With its size hint ignored and no minimum, a long title is cut off instead of widening the
    // dock, and the stretch below gives it the width left by the symbol and the button.
    titleLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    layout->addWidget(titleLabel, 1);
    QToolButton* remove = makeSymbolButton(u"trash", deleteHelp, objectName + QStringLiteral("-delete"));
    QObject::connect(remove, &QToolButton::clicked, remove, [onDelete = std::move(onDelete)] { onDelete(); });
    layout->addWidget(remove);
    return header;
}

// A fontSize of 0 or less keeps the widget's default font, as the hotspot link field does.
QLineEdit* makeField(const QString& text, const QString& placeholder, const QString& objectName, int fontSize,
                     std::function<void(const QString&)> onEdited, std::function<void()> onReturn)
{
    auto* field = new QLineEdit(text);
    field->setObjectName(objectName);
    field->setPlaceholderText(placeholder);
    field->setAccessibleName(placeholder);
    if (fontSize > 0)
        field->setFont(editorSystemFont(fontSize));
    // A short dock squeezes its sections; a field keeps room for its text.
    field->setMinimumHeight(field->sizeHint().height());
    // textEdited stays silent when code sets the text, so filling a field is not mistaken for
    // typing.
    QObject::connect(field, &QLineEdit::textEdited, field,
                     [onEdited = std::move(onEdited)](const QString& typed) { onEdited(typed); });
    QObject::connect(field, &QLineEdit::returnPressed, field, [onReturn = std::move(onReturn)] { onReturn(); });
    return field;
}

// The index i ties together label, value, name suffix and the column reported to onEdited: typing
// in the width field calls onEdited with 2. labelKeys must therefore hold four valid keys in the
// order x, y, width, height.
QWidget* makeFrameFields(const QString& objectNamePrefix, const FrameTexts& texts, const char* const labelKeys[4],
                         std::function<void(int column, const QString&)> onEdited, std::function<void()> onReturn)
{
    static constexpr const char* suffixes[] = {"x", "y", "width", "height"};
    const QString values[] = {texts.x, texts.y, texts.width, texts.height};
    auto* fields = new QWidget;
    auto* row = new QHBoxLayout(fields);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    for (int i = 0; i < 4; ++i) {
        auto* column = new QVBoxLayout;
        column->setSpacing(2);
        QLabel* label = makeMessage(L10n::string(QLatin1String(labelKeys[i])), 9, {});
        column->addWidget(label);
        // The callbacks are copied here rather than moved because all four fields use them.
        QLineEdit* field = makeField(
            values[i], QStringLiteral("0"), objectNamePrefix + QLatin1String(suffixes[i]), 10,
            [onEdited, i](const QString& typed) { onEdited(i, typed); }, onReturn);
        // Replaces the placeholder 0, which makeField has just set as the accessible name, with
        // the visible label.
        field->setAccessibleName(label->text());
        field->setMinimumWidth(48);
        column->addWidget(field);
        row->addLayout(column, 1);
    }
    return fields;
}

QLabel* makeMessage(const QString& text, int fontSize, const QString& objectName)
{
    auto* label = new QLabel(text);
    label->setObjectName(objectName);
    label->setFont(editorSystemFont(fontSize));
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, secondaryText());
    label->setPalette(palette);
    return label;
}

// The minimum is computed afresh on each call, so it shrinks again when a wider body needs fewer
// lines. A body without width is left alone, and labels nested inside rows are not touched.
void fitWrappedMessages(QWidget* body)
{
    if (body->width() <= 0)
        return;
    for (QLabel* label : body->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        if (label->wordWrap() && !label->isHidden())
            label->setMinimumHeight(label->heightForWidth(body->width()));
    }
}

QWidget* makeSaveButton(const QString& title, const QString& objectName, std::function<void()> onSave)
{
    auto* button = new QPushButton(title);
    button->setObjectName(objectName);
    // Return in a field saves through the field's own callback, so this button must not also claim
    // that key as a dialog's default.
    button->setDefault(false);
    button->setAutoDefault(false);
    button->setFocusPolicy(Qt::NoFocus);
    button->setFont(editorSystemFont(11));
    button->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; color: white; border-radius: 4px; padding: 3px 10px; }")
            .arg(ImageEditorTheme::qColor(ImageEditorTheme::accent()).name()));
    QObject::connect(button, &QPushButton::clicked, button, [onSave = std::move(onSave)] { onSave(); });
    return button;
}

} // namespace nilt::ImageEditorDeliveryPanelRows
