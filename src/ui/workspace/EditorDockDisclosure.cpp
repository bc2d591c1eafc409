/*
 * Builds a section that folds its content away under a clickable header while the caller keeps the
 * open or closed state. A click sends the opposite of the caller's current state to setExpanded_,
 * then sync() reads the state back through isExpanded_ and passes it to header, divider and
 * content. The header keeps a copy of the state, which picks its chevron and accessible
 * description. Symbol and chevron are painted by hand, so the header's layout only reserves room
 * for them around the title label.
 */
#include "ui/workspace/EditorDockDisclosure.h"

#include "platform/L10n.h"
#include "ui/icons/NiltSymbolIcons.h"
#include "ui/workspace/EditorDivider.h"
#include "ui/workspace/EditorRoundedFill.h"
#include "ui/workspace/EditorFonts.h"
#include "ui/workspace/ImageEditorDockDisclosureLabel.h"
#include "workspace/ImageEditorTheme.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace nilt {
namespace {

constexpr int headerHeight = 34;
constexpr int headerPadding = 10;
constexpr int symbolFrameWidth = 18;
constexpr double sectionCornerRadius = 5;

} // namespace

EditorDockDisclosureHeader::EditorDockDisclosureHeader(const QString& title, const QString& systemImage,
                                                       QWidget* parent)
    : QAbstractButton(parent),
      systemImage_(systemImage),
      titleLabel_(new ImageEditorDockDisclosureNativeLabel(this))
{
    setObjectName(QStringLiteral("image-editor-dock-section-") + title);
    setFocusPolicy(Qt::NoFocus);
    setFixedHeight(headerHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(title);
    ImageEditorDockDisclosureNativeLabel::configure(*titleLabel_, title);
    auto* row = new QHBoxLayout(this);
    // The painted symbol is no layout item, so the left margin holds its place: 10 + 18 + 8 = 36
    // before the title starts.
    row->setContentsMargins(headerPadding + symbolFrameWidth + 8, 0, headerPadding, 0);
    row->setSpacing(8);
    row->addWidget(titleLabel_);
    row->addStretch(1);
    // Room for the chevron, which is painted.
    row->addSpacing(12);
    // isExpanded_ is false already; it is the still empty accessible description that lets this
    // call past the early return, so that "collapsed" gets set.
    setExpanded(false);
}

void EditorDockDisclosureHeader::setExpanded(bool expanded)
{
    // Every refresh of the window says it again: only a change repaints the
    // header, and with it the section's outline behind.
    if (expanded == isExpanded_ && !accessibleDescription().isEmpty())
        return;
    isExpanded_ = expanded;
    setAccessibleDescription(L10n::string(expanded ? QStringLiteral("expanded") : QStringLiteral("collapsed")));
    update();
}

QString EditorDockDisclosureHeader::chevronSymbol() const
{
    return isExpanded_ ? QStringLiteral("chevron.down") : QStringLiteral("chevron.right");
}

QSize EditorDockDisclosureHeader::sizeHint() const
{
    // Must add up the same parts as the row layout and the painting: a title 100 wide gives 20 +
    // 18 + 8 + 100 + 8 + 12 = 166.
    return {headerPadding * 2 + symbolFrameWidth + 8 + titleLabel_->sizeHint().width() + 8 + 12, headerHeight};
}

void EditorDockDisclosureHeader::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const qreal ratio = devicePixelRatioF();
    // The 14-point symbol is centred in its 18-point frame: x is 10 + 2 = 12, and y is (34 - 14) /
    // 2 = 10.
    const QPixmap symbol = niltSymbolPixmap(systemImage_, QSize(14, 14), Qt::white, ratio);
    if (!symbol.isNull())
        painter.drawPixmap(QPointF(headerPadding + (symbolFrameWidth - 14) / 2.0, (height() - 14) / 2.0), symbol);
    const QPixmap chevron = niltSymbolPixmap(chevronSymbol(), QSize(11, 11), Qt::white, ratio);
    if (!chevron.isNull())
        painter.drawPixmap(QPointF(width() - headerPadding - 11, (height() - 11) / 2.0), chevron);
}

bool EditorDockDisclosureHeader::hitButton(const QPoint& pos) const
{
    // The empty room between title and chevron takes the click as well.
    return rect().contains(pos);
}

// Either callback may be empty, but `content` must not be null. The closing sync() already calls
// `isExpanded`, so whatever it reads has to be ready before the section is made.
EditorDockDisclosure::EditorDockDisclosure(const QString& title, const QString& systemImage,
                                           std::function<bool()> isExpanded, std::function<void(bool)> setExpanded,
                                           QWidget* content, QWidget* parent)
    : QWidget(parent),
      isExpanded_(std::move(isExpanded)),
      setExpanded_(std::move(setExpanded)),
      header_(new EditorDockDisclosureHeader(title, systemImage, this)),
      divider_(new EditorDivider(Qt::Horizontal, ImageEditorTheme::qColor(ImageEditorTheme::border()), this)),
      content_(content)
{
    // Maximum keeps the section from growing past its size hint, so spare height in a column is
    // not spread into it.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(header_);
    column->addWidget(divider_);
    content_->setParent(this);
    column->addWidget(content_, 0, Qt::AlignTop);
    // The new value is the opposite of the caller's state, not of the header's copy; without an
    // `isExpanded` it is always true. sync() follows because the caller may not have taken the
    // value, and the section shows what the caller then reports.
    connect(header_, &QAbstractButton::clicked, this, [this] {
        if (setExpanded_)
            setExpanded_(!(isExpanded_ && isExpanded_()));
        sync();
    });
    sync();
}

void EditorDockDisclosure::sync()
{
    const bool expanded = isExpanded_ && isExpanded_();
    header_->setExpanded(expanded);
    divider_->setVisible(expanded);
    // A layout gives hidden widgets no room, so a collapsed section shrinks to its header.
    content_->setVisible(expanded);
}

void EditorDockDisclosure::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The outline is stroked on the edge itself, so half of it lies outside
    // the fill; inset by half a point to keep it inside the widget.
    paintRoundedRect(painter, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), sectionCornerRadius,
                     ImageEditorTheme::qColor(ImageEditorTheme::controlBackground(), 0.48),
                     ImageEditorTheme::qColor(ImageEditorTheme::border(), 0.75));
}

} // namespace nilt
