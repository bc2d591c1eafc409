/*
 * Shows a section's title as a passive child widget: one bold white line, placed by
 * ImageEditorDarkPanelLabelGeometry and built afresh for each measurement and each paint.
 */
#include "ui/workspace/ImageEditorDockDisclosureLabel.h"

#include "ui/workspace/EditorFonts.h"
#include "ui/workspace/ImageEditorDarkPanelControlAppearance.h"
#include "workspace/ImageEditorDarkPanelLabelGeometry.h"

#include <QPainter>

namespace nilt {

ImageEditorDockDisclosureNativeLabel::ImageEditorDockDisclosureNativeLabel(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    // Mouse events pass through to the widget beneath, so a click on the title counts as a click
    // on the header that holds it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
}

void ImageEditorDockDisclosureNativeLabel::setTitle(const QString& title)
{
    title_ = title;
    // The size hint depends on the title, so the layout has to ask again; update() is still needed
    // for a new title that leaves the size as it was.
    updateGeometry();
    update();
}

ImageEditorAttributedTitle ImageEditorDockDisclosureNativeLabel::makeAttributedTitle(const QString& title)
{
    // With ElideNone the title is never cut, which is why the label's width policy is Fixed at the
    // size hint.
    return {title, Qt::white, editorSystemFont(12, QFont::Bold), Qt::ElideNone};
}

void ImageEditorDockDisclosureNativeLabel::configure(ImageEditorDockDisclosureNativeLabel& label, const QString& title)
{
    ImageEditorDarkPanelControlAppearance::applyDarkAppearance(label);
    label.setObjectName(QStringLiteral("image-editor-dock-section-title"));
    label.setTitle(title);
}

QSize ImageEditorDockDisclosureNativeLabel::sizeHint() const
{
    const QSizeF size = ImageEditorDarkPanelLabelGeometry::intrinsicSize(attributedTitle().size());
    return {int(size.width()), int(size.height())};
}

void ImageEditorDockDisclosureNativeLabel::paintEvent(QPaintEvent*)
{
    // Measured and drawn from one object, so the height that sets the top edge belongs to the very
    // font being painted.
    const ImageEditorAttributedTitle text = attributedTitle();
    const QSizeF measured = text.size();
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    text.draw(painter, QRectF(0, ImageEditorDarkPanelLabelGeometry::textTop(height(), measured.height()),
                              measured.width(), measured.height()));
}

} // namespace nilt
