/*
 * Refreshes the pointer readouts under a root widget, either with a new search on each call or
 * through an object that remembers the widgets it found. The remembered lists are filled on the
 * first refresh and again after markStale, so a panel added in between is not reached until then.
 */
#include "ui/panels/ImageEditorPointerReadoutRefresh.h"

#include "ui/panels/ImageEditorStatusReadouts.h"
#include "ui/panels/navigator/ImageEditorNavigatorPanel.h"

#include <QPointer>
#include <QWidget>

#include <vector>

namespace nilt {

void refreshPointerReadouts(QWidget& root)
{
    for (ImageEditorStatusReadouts* readouts : root.findChildren<ImageEditorStatusReadouts*>())
        readouts->refresh();
    for (ImageEditorNavigatorPanel* navigator : root.findChildren<ImageEditorNavigatorPanel*>())
        navigator->refreshPointerReadout();
}

// A QPointer turns null when its widget is destroyed, so refresh can skip a panel deleted since
// the last search.
struct ImageEditorPointerReadouts::Found {
    std::vector<QPointer<ImageEditorStatusReadouts>> readouts;
    std::vector<QPointer<ImageEditorNavigatorPanel>> navigators;
};

ImageEditorPointerReadouts::ImageEditorPointerReadouts() : found_(std::make_unique<Found>()) {}
// Defined here because unique_ptr needs the complete Found to delete it.
ImageEditorPointerReadouts::~ImageEditorPointerReadouts() = default;

void ImageEditorPointerReadouts::refresh(QWidget& root)
{
    // When not stale, root is not searched and the earlier finds are used.
    if (stale_) {
        found_->readouts.clear();
        found_->navigators.clear();
        for (ImageEditorStatusReadouts* readouts : root.findChildren<ImageEditorStatusReadouts*>())
            found_->readouts.emplace_back(readouts);
        for (ImageEditorNavigatorPanel* navigator : root.findChildren<ImageEditorNavigatorPanel*>())
            found_->navigators.emplace_back(navigator);
        stale_ = false;
    }
    for (const QPointer<ImageEditorStatusReadouts>& readouts : found_->readouts) {
        if (readouts)
            readouts->refresh();
    }
    for (const QPointer<ImageEditorNavigatorPanel>& navigator : found_->navigators) {
        if (navigator)
            navigator->refreshPointerReadout();
    }
}

} // namespace nilt
