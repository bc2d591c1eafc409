/*
 * Drains a layout from the front until nothing is left, descending into nested layouts first.
 */
#include "ui/controls/LayoutClearing.h"

#include <QLayout>
#include <QWidget>

namespace nilt {

void deleteLayoutItemsLater(QLayout* layout)
{
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->setParent(nullptr);
            widget->deleteLater();
        } else if (QLayout* inner = item->layout()) {
            deleteLayoutItemsLater(inner);
        }
        // takeAt gave up ownership, and a nested layout is its own item, so this frees it too.
        delete item;
    }
}

} // namespace nilt
