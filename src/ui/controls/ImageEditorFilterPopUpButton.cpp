/*
 * Draws a pop-up field and keeps its items as the actions of a QMenu, so an item's index is its
 * position in that menu. A choice in the menu moves the selection and then emits itemChosen(); a
 * selection made in code emits nothing. Neither changes the title shown: applySelectedItemTitle()
 * has to follow, which copies it to the button and to the label linked to it. The host stacks that
 * label over the button and places both when it is resized.
 */
#include "ui/controls/ImageEditorFilterPopUpButton.h"

#include "ui/icons/NiltSymbolIcons.h"
#include "ui/workspace/EditorFonts.h"
#include "ui/workspace/ImageEditorDarkPanelControlAppearance.h"
#include "workspace/ImageEditorDarkPanelTextRole.h"
#include "workspace/ImageEditorTheme.h"

#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace nilt {

using namespace Qt::StringLiterals;

namespace {

QFont popUpFont() { return editorSystemFont(12, QFont::Medium); }

ImageEditorAttributedTitle primaryTitle(const QString& text)
{
    return ImageEditorDarkPanelControlAppearance::attributedTitle(text, ImageEditorDarkPanelTextRole::primary,
                                                                  popUpFont());
}

} // namespace

// --- title label ------------------------------------------------------------

ImageEditorFilterPopUpButton::TitleLabel::TitleLabel(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

void ImageEditorFilterPopUpButton::TitleLabel::setAttributedStringValue(const ImageEditorAttributedTitle& title)
{
    title_ = title;
    update();
}

void ImageEditorFilterPopUpButton::TitleLabel::paintEvent(QPaintEvent*)
{
    if (title_.text.isEmpty())
        return;
    QPainter painter(this);
    const double h = title_.size().height();
    // Centres the line: a height of 24 and a text of 15 give 4.5. A text taller than the label
    // starts at 0, so its top stays visible and the excess is lost at the bottom.
    const double y = std::max((height() - h) * 0.5, 0.0);
    title_.draw(painter, QRectF(0, y, width(), h));
}

// --- pop-up -----------------------------------------------------------------

ImageEditorFilterPopUpButton::ImageEditorFilterPopUpButton(QWidget* parent)
    : QAbstractButton(parent),
      menu_(new QMenu(this))
{
    displayedTitleLabel = nullptr;
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The menu reports an action, not an index, so its position is looked up; an action not
    // directly in this menu gives -1 and is ignored.
    connect(menu_, &QMenu::triggered, this, [this](QAction* action) {
        const int index = int(menu_->actions().indexOf(action));
        if (index >= 0)
            userDidChooseItem(index);
    });
    // popup() returns at once, so the down state set by showMenu() is cleared here, whether or not
    // an item was chosen.
    connect(menu_, &QMenu::aboutToHide, this, [this] { setDown(false); });
}

ImageEditorFilterPopUpButton::~ImageEditorFilterPopUpButton() = default;

int ImageEditorFilterPopUpButton::numberOfItems() const { return int(menu_->actions().size()); }

void ImageEditorFilterPopUpButton::removeAllItems()
{
    // The menu owns its items and deletes them.
    menu_->clear();
    // The old index would otherwise point at whichever item is added next in that place.
    selectedIndex_ = -1;
}

void ImageEditorFilterPopUpButton::addItem(const QString& title)
{
    // Not checkable: the style would draw an empty box beside every other
    // item. The selected item carries a check mark icon instead.
    auto* action = new QAction(title, menu_);
    menu_->addAction(action);
}

QString ImageEditorFilterPopUpButton::itemTitle(int index) const
{
    const QList<QAction*> actions = menu_->actions();
    // An index out of range gives a null string, which is how titleOfSelectedItem() answers when
    // the selection is -1.
    return index >= 0 && index < actions.size() ? actions[index]->text() : QString();
}

void ImageEditorFilterPopUpButton::selectItem(int index)
{
    const QList<QAction*> actions = menu_->actions();
    // With three items, both 3 and -5 are stored as -1, and the loop below then clears the mark
    // from each item.
    if (index < 0 || index >= actions.size())
        index = -1;
    // Built on the first selection and shared by all these buttons, so it keeps the colour of that
    // moment.
    static const QIcon checkmark =
        niltSymbolIcon(u"checkmark", ImageEditorTheme::qColor(color(ImageEditorDarkPanelTextRole::primary)));
    for (qsizetype i = 0; i < actions.size(); ++i)
        actions[i]->setIcon(i == index ? checkmark : QIcon());
    selectedIndex_ = index;
}

QString ImageEditorFilterPopUpButton::titleOfSelectedItem() const { return itemTitle(selectedIndex_); }

void ImageEditorFilterPopUpButton::setAttributedTitle(const ImageEditorAttributedTitle& title)
{
    attributedTitle_ = title;
    // Keeps the base class's text in step, although paintEvent() draws no text.
    setText(title.text);
}

void ImageEditorFilterPopUpButton::applySelectedItemTitle()
{
    const ImageEditorAttributedTitle title = primaryTitle(titleOfSelectedItem());
    setAttributedTitle(title);
    refreshDisplayedTitleLabel();
    update();
}

void ImageEditorFilterPopUpButton::refreshDisplayedTitleLabel()
{
    // The pointer is null for a button without a host and turns null by itself when the label is
    // destroyed.
    if (displayedTitleLabel)
        displayedTitleLabel->setAttributedStringValue(primaryTitle(titleOfSelectedItem()));
}

void ImageEditorFilterPopUpButton::userDidChooseItem(int index)
{
    // Selected before the signal, which carries no index: receivers read the choice through
    // indexOfSelectedItem().
    selectItem(index);
    emit itemChosen();
}

void ImageEditorFilterPopUpButton::showMenu()
{
    // Has to come before setDown(true): only a menu that opens and hides clears that state, so the
    // field would otherwise stay highlighted.
    if (menu_->isEmpty())
        return;
    setDown(true);
    menu_->setMinimumWidth(width());
    // Like a pop-up menu, the selected item opens over the field.
    const QList<QAction*> actions = menu_->actions();
    // With nothing selected this is null, and the menu opens with its corner at the field's top
    // left.
    QAction* selected = selectedIndex_ >= 0 && selectedIndex_ < actions.size() ? actions[selectedIndex_] : nullptr;
    menu_->popup(mapToGlobal(QPoint(0, 0)), selected);
}

void ImageEditorFilterPopUpButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractButton::mousePressEvent(event);
        return;
    }
    // The left press is not passed to the base class, so a mouse click ends in itemChosen() and
    // not in clicked().
    event->accept();
    showMenu();
}

void ImageEditorFilterPopUpButton::mouseReleaseEvent(QMouseEvent* event)
{
    // The menu, not the release, decides.
    event->accept();
}

void ImageEditorFilterPopUpButton::keyPressEvent(QKeyEvent* event)
{
    // Space is taken here because the base class would treat it as a press and a click.
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Down) {
        showMenu();
        event->accept();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void ImageEditorFilterPopUpButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half a pixel inwards puts the one-pixel border on whole pixels: at a width of 132 the path
    // runs from 0.5 to 131.5 and its stroke covers 0 to 132.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath field;
    field.addRoundedRect(r, 5, 5);
    painter.fillPath(field, ImageEditorTheme::qColor(RGBAColor::gray(isHighlighted() ? 0.25 : 0.3)));
    painter.strokePath(field, QPen(ImageEditorTheme::qColor(ImageEditorTheme::border()), 1));

    // The chevron points down in the screen's coordinates: its ends sit
    // above its middle point.
    const double x = rect().right() + 1 - 13;
    // In a field of 132 by 24, x is 119 and y is 12, so the chevron spans 116 to 122 across and
    // 10.5 to 13.5 down. QRect::center() would round y to 11.
    const double y = QRectF(rect()).center().y();
    QPainterPath chevron;
    chevron.moveTo(x - 3, y - 1.5);
    chevron.lineTo(x, y + 1.5);
    chevron.lineTo(x + 3, y - 1.5);
    QPen pen(ImageEditorTheme::qColor(color(ImageEditorDarkPanelTextRole::muted)), 1.25);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.strokePath(chevron, pen);
}

// --- host -------------------------------------------------------------------

ImageEditorFilterPickerHost::ImageEditorFilterPickerHost(QWidget* parent)
    : QWidget(parent),
      picker_(new ImageEditorFilterPopUpButton(this)),
      label_(new ImageEditorFilterPopUpButton::TitleLabel(this))
{
    setFocusPolicy(Qt::NoFocus);
    ImageEditorDarkPanelControlAppearance::applyDarkAppearance(*this);
    // This link lets applySelectedItemTitle() reach the label.
    picker_->displayedTitleLabel = label_;
    label_->setObjectName(u"image-editor-filter-visible-title"_s);
    // Added after the pop-up, so it lies above it.
    label_->raise();
    setMinimumHeight(24);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void ImageEditorFilterPickerHost::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    picker_->setGeometry(rect());
    // No layout is used, so both children are placed here. At a width of 132 the label runs from 9
    // to 107; below 34 its width stops at 0 instead of turning negative.
    label_->setGeometry(9, 0, std::max(width() - 34, 0), height());
}

namespace ImageEditorDarkPanelControlAppearance {

void configurePopUpButton(ImageEditorFilterPopUpButton& button)
{
    applyDarkAppearance(button);
    button.setAttribute(Qt::WA_MacShowFocusRect, false);
    button.setAttribute(Qt::WA_MacSmallSize);
    button.setFont(popUpFont());
    // Read after applyDarkAppearance(), so the text colour is added to whatever palette that call
    // left.
    QPalette palette = button.palette();
    palette.setColor(QPalette::ButtonText, ImageEditorTheme::qColor(color(ImageEditorDarkPanelTextRole::primary)));
    button.setPalette(palette);
    button.setObjectName(u"image-editor-filter-picker"_s);
}

} // namespace ImageEditorDarkPanelControlAppearance
} // namespace nilt
