#pragma once

#include "ui/app/AuxiliaryWindow.h"

#include <QWidget>

namespace nilt {

class AboutView;

// The one About window of the process. The first show makes the window;
// later shows bring the same window back with freshly built content, where
// the user left it. Closing only hides it. Main thread only.
class AboutWindowPresenter {
public:
    static AboutWindowPresenter& shared();

    void show();

    // Null until the first show.
    QWidget* window() const { return slot_.window(); }
    AboutView* contentView() const;

private:
    AboutWindowPresenter() = default;

    AuxiliaryWindowSlot slot_;
};

} // namespace nilt
