/*
 * Measures and paints a one-line title from the same attributed title, built anew from the stored
 * title, role and font each time, so the size asked of the layout and the drawn text agree. The
 * setters store a value and schedule a repaint; those that can change the measured size also make
 * the layout ask again. A label built from the value struct passes through the same configure step
 * as a later update, so both end up in the same state.
 */
#include "ui/controls/ImageEditorDarkPanelLabel.h"

#include "ui/controls/AccessibleInterfaces.h"
#include "ui/workspace/EditorFonts.h"
#include "ui/workspace/ImageEditorDarkPanelControlAppearance.h"
#include "workspace/ImageEditorDarkPanelLabelGeometry.h"

#include <QPainter>

#include <cmath>

namespace nilt {
namespace {

// Screen readers read the label as static text, named by its title.
class StaticTextAccessible final : public QAccessibleWidget {
public:
    explicit StaticTextAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::StaticText) {}
};

} // namespace

ImageEditorDarkPanelNativeLabel::ImageEditorDarkPanelNativeLabel(QWidget* parent)
    : QWidget(parent),
      font_(editorSystemFont(12, QFont::Medium))
{
    installAccessibleInterface<ImageEditorDarkPanelNativeLabel, StaticTextAccessible>();
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void ImageEditorDarkPanelNativeLabel::setTitle(const QString& title)
{
    title_ = title;
    setAccessibleName(title);
    invalidateSize();
    update();
}

void ImageEditorDarkPanelNativeLabel::setRole(ImageEditorDarkPanelTextRole role)
{
    // Only a repaint is asked for: the size is taken not to depend on the role. A role that
    // changed the text's metrics would need invalidateSize() here too.
    role_ = role;
    update();
}

void ImageEditorDarkPanelNativeLabel::setTitleFont(const QFont& font)
{
    font_ = font;
    invalidateSize();
    update();
}

void ImageEditorDarkPanelNativeLabel::configure(ImageEditorDarkPanelNativeLabel& label, const QString& title,
                                                ImageEditorDarkPanelTextRole role, const QFont& font)
{
    ImageEditorDarkPanelControlAppearance::applyDarkAppearance(label);
    label.setObjectName(QStringLiteral("image-editor-dark-panel-label"));
    label.setTitle(title);
    label.setRole(role);
    label.setTitleFont(font);
}

QSize ImageEditorDarkPanelNativeLabel::sizeHint() const
{
    const QSizeF measured = ImageEditorDarkPanelControlAppearance::attributedTitle(title_, role_, font_).size();
    const QSizeF size = ImageEditorDarkPanelLabelGeometry::intrinsicSize(measured);
    // The casts drop any fraction, so 37.6 would become 37; the text keeps its full room only
    // while intrinsicSize() returns whole numbers.
    return {int(size.width()), int(size.height())};
}

QSize ImageEditorDarkPanelNativeLabel::minimumSizeHint() const
{
    // Callers narrow it with frames; the text is then cut with an ellipsis.
    return {0, sizeHint().height()};
}

void ImageEditorDarkPanelNativeLabel::paintEvent(QPaintEvent*)
{
    const ImageEditorAttributedTitle text =
        ImageEditorDarkPanelControlAppearance::attributedTitle(title_, role_, font_);
    const double height = text.size().height();
    const double top = ImageEditorDarkPanelLabelGeometry::textTop(this->height(), height);
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // The rectangle is as wide as the widget, not the text, which tells the drawing how much room
    // the line has.
    text.draw(painter, QRectF(0, top, width(), height));
}

void ImageEditorDarkPanelNativeLabel::invalidateSize()
{
    ++sizeInvalidations_;
    // Makes the parent's layout ask sizeHint() again; without it a longer title would stay in the
    // old width.
    updateGeometry();
}

ImageEditorDarkPanelNativeLabel* ImageEditorDarkPanelLabel::make(QWidget* parent) const
{
    auto* label = new ImageEditorDarkPanelNativeLabel(parent);
    update(*label);
    return label;
}

void ImageEditorDarkPanelLabel::update(ImageEditorDarkPanelNativeLabel& label) const
{
    ImageEditorDarkPanelNativeLabel::configure(label, title, role, font);
}

} // namespace nilt
