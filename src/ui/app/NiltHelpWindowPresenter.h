#pragma once

#include "app/NiltHelpContent.h"
#include "ui/app/AuxiliaryWindow.h"

#include <QObject>
#include <QWidget>

namespace nilt {

class NiltHelpView;

// The one help window of the process. The first show makes and centres it;
// later shows put a fresh view at the requested tab into the same window,
// where the user left it. Closing, by its close button or by Done, only
// hides it. Main thread only.
class NiltHelpWindowPresenter : public QObject {
    Q_OBJECT
public:
    static NiltHelpWindowPresenter& shared();

    void show(NiltHelpSection section);

    // Null until the first show.
    [[nodiscard]] QWidget* window() const { return slot_.window(); }
    [[nodiscard]] NiltHelpView* contentView() const;

private:
    NiltHelpWindowPresenter() = default;

    AuxiliaryWindowSlot slot_;
};

} // namespace nilt
