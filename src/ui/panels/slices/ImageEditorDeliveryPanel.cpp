/*
 * Provides the frame and refresh cycle shared by the delivery panels: a titled column whose body
 * derived classes fill with rows. Refreshing works only while the panel is visible, and showing it
 * catches up on what was missed.
 */
#include "ui/panels/slices/ImageEditorDeliveryPanel.h"

#include "ui/controls/LayoutClearing.h"
#include "ui/panels/slices/ImageEditorDeliveryPanelRows.h"
#include "ui/workspace/EditorPanel.h"

#include <QHideEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace nilt {

namespace Rows = ImageEditorDeliveryPanelRows;

ImageEditorDeliveryPanel::ImageEditorDeliveryPanel(ImageEditorView& editorView, const QString& objectName,
                                                   const QString& title, bool showsTitle, QWidget* parent)
    : QWidget(parent),
      editorView_(editorView)
{
    setObjectName(objectName);
    body_ = new QWidget;
    bodyLayout_ = new QVBoxLayout(body_);
    bodyLayout_->setContentsMargins(0, 0, 0, 0);
    bodyLayout_->setSpacing(8);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new EditorPanel(title, showsTitle, body_));
}

void ImageEditorDeliveryPanel::refresh()
{
    if (!isVisible())
        return;
    // Syncing comes first because the rows are filled from the drafts.
    syncDraftsIfStale();
    rebuildRows();
}

void ImageEditorDeliveryPanel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Comes after the base call; the panel already counts as visible here, so refresh() does not
    // return early.
    refresh();
}

void ImageEditorDeliveryPanel::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Leaving the dock ends the panel's drafts; a minimised window does not.
    if (!event->spontaneous())
        dropDrafts();
}

void ImageEditorDeliveryPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A wrapped text's height depends on the width, so it is fitted again after each resize.
    Rows::fitWrappedMessages(body_);
}

bool ImageEditorDeliveryPanel::startRows(bool hasItems, const QString& emptyText, const QString& emptyName,
                                         const QString& hintText, const QString& hintName)
{
    // A rebuild can start from a button inside a row, whose widget must outlive its running
    // handler.
    deleteLayoutItemsLater(bodyLayout_);
    if (hasItems)
        bodyLayout_->addWidget(Rows::makeMessage(hintText, 11, hintName));
    else
        bodyLayout_->addWidget(Rows::makeMessage(emptyText, 12, emptyName));
    Rows::fitWrappedMessages(body_);
    return hasItems;
}

} // namespace nilt
