/*
 * Controls for a value read from several layers at once, which may agree, disagree or be
 * unavailable. The owner pushes the combined state in through setSelectionState(),
 * setMixedValuePickerItems() or setValueState(), and hears of user input through the button's and
 * picker's signals or onColorChange. The setters skip work when the state, items or colour are
 * already shown, so they can run on every refresh.
 */
#include "ui/inspector/ImageEditorInspectorFieldControls.h"

#include "platform/L10n.h"
#include "ui/controls/ImageEditorColorWell.h"
#include "ui/icons/NiltSymbolIcons.h"
#include "ui/inspector/ImageEditorInspectorControls.h"
#include "ui/workspace/EditorFonts.h"
#include "workspace/ImageEditorTheme.h"
#include "workspace/sections/ImageEditorStyleRowRules.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QSignalBlocker>

namespace nilt {
namespace {

// Shared by sizeHint() and paintEvent(), which must agree: the text starts at 14 + 6 = 20 pixels,
// and a hint built from other numbers could leave too little room and elide the title.
constexpr int symbolSide = 14;
constexpr int symbolSpacing = 6;

QString multipleValuesText() { return L10n::string(QStringLiteral("imageEditor.properties.multipleValues")); }

} // namespace

ImageEditorInspectorEffectToggle::ImageEditorInspectorEffectToggle(const QString& titleKey, QWidget* parent)
    : QAbstractButton(parent)
{
    setText(L10n::string(titleKey));
    setFocusPolicy(Qt::NoFocus);
    setFont(editorSystemFont(11, QFont::Medium));
}

void ImageEditorInspectorEffectToggle::setSelectionState(ImageEditorLayerStyleSelectionState state)
{
    if (state_ == state)
        return;
    state_ = state;
    // The state is only painted, so its symbol's name is also given as the description that
    // assistive tools can read.
    setAccessibleDescription(ImageEditorStyleRowRules::checkBoxSymbol(state));
    update();
}

QSize ImageEditorInspectorEffectToggle::sizeHint() const
{
    const QFontMetrics metrics(font());
    return {symbolSide + symbolSpacing + metrics.horizontalAdvance(text()) + 2,
            std::max(symbolSide, metrics.height()) + 2};
}

void ImageEditorInspectorEffectToggle::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // On and mixed share the accent colour and differ by their symbol alone.
    const QColor symbolColor = state_ == ImageEditorLayerStyleSelectionState::off
                                   ? ImageEditorTheme::qColor(ImageEditorTheme::secondaryText())
                                   : ImageEditorTheme::qColor(ImageEditorTheme::accent());
    const QRect symbolRect(0, (height() - symbolSide) / 2, symbolSide, symbolSide);
    niltSymbolIcon(ImageEditorStyleRowRules::checkBoxSymbol(state_), symbolColor).paint(&painter, symbolRect);
    painter.setPen(ImageEditorTheme::qColor(ImageEditorTheme::primaryText()));
    painter.setFont(font());
    // At a width of 100 the title gets the 80 pixels right of the symbol and is elided if it needs
    // more.
    const QRect textRect = rect().adjusted(symbolSide + symbolSpacing, 0, 0, 0);
    painter.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                     QFontMetrics(font()).elidedText(text(), Qt::ElideRight, textRect.width()));
}

void setMixedValuePickerItems(QComboBox* picker, const std::vector<std::pair<QString, int>>& items,
                              std::optional<int> currentTag, bool isMixed)
{
    const QSignalBlocker blocker(picker);
    const int offset = isMixed ? 1 : 0;
    // The mixed entry is recognised by its missing data. Three cases while mixed make four items,
    // and a plain list of four has the same count, so the count alone cannot tell them apart.
    bool same = picker->count() == int(items.size()) + offset && (!isMixed || !picker->itemData(0).isValid());
    for (int i = 0; same && i < int(items.size()); ++i)
        same = picker->itemText(i + offset) == items[i].first && picker->itemData(i + offset) == items[i].second;
    if (!same) {
        picker->clear();
        if (isMixed)
            picker->addItem(multipleValuesText());
        for (const auto& [title, tag] : items)
            picker->addItem(title, tag);
    }
    // While mixed, currentTag is ignored. Otherwise a missing tag, or one that findData() does not
    // find, gives -1 and the picker shows no choice.
    const int index = isMixed ? 0 : (currentTag ? picker->findData(*currentTag) : -1);
    // Must follow the rebuild: a combo box selects its first item by itself when an empty list is
    // filled, which would show a wrong case where the index should be -1 or a later one.
    if (picker->currentIndex() != index)
        picker->setCurrentIndex(index);
}

ImageEditorInspectorColorRow::ImageEditorInspectorColorRow(const QString& titleKey, const QString& identifier,
                                                           QWidget* parent)
    : QWidget(parent),
      well_(new ImageEditorColorWellControl(this)),
      mixedNote_(new QLabel(multipleValuesText(), this))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    QLabel* title = makeInspectorCaption(this);
    title->setText(L10n::string(titleKey));
    title->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    row->addWidget(title);
    well_->setObjectName(identifier);
    well_->setFocusPolicy(Qt::NoFocus);
    well_->setFixedWidth(32);
    // Looks up onColorChange at each change, so the owner may set it after construction, replace
    // it or leave it empty.
    well_->onColorChange = [this](const RGBAColor& color) {
        if (onColorChange)
            onColorChange(color);
    };
    row->addWidget(well_);
    mixedNote_->setTextFormat(Qt::PlainText);
    mixedNote_->setFont(editorSystemFont(9, QFont::Medium));
    mixedNote_->setPalette(inspectorSecondaryTextPalette(mixedNote_->palette()));
    mixedNote_->hide();
    row->addWidget(mixedNote_);
    row->addStretch(1);
}

void ImageEditorInspectorColorRow::setValueState(const ImageEditorLayerStyleValueState<RGBAColor>& state)
{
    const bool mixed = state.isMixed();
    mixedNote_->setVisible(mixed);
    well_->setAccessibleDescription(mixed ? multipleValuesText() : QString());
    well_->setEnabled(!state.isUnavailable());
    // Without a current value the well keeps its last colour, and the note or the disabled well
    // tells the user not to rely on it. An equal colour is not set again.
    if (const std::optional<RGBAColor> color = state.currentValue(); color && !(well_->color() == *color))
        well_->setColor(*color);
}

} // namespace nilt
