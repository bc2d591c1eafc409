#pragma once

#include "app/NiltHelpContent.h"

#include <QObject>
#include <QPointer>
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
    [[nodiscard]] QWidget* window() const { return window_; }
    [[nodiscard]] NiltHelpView* contentView() const;

private:
    NiltHelpWindowPresenter() = default;

    QPointer<QWidget> window_;
};

} // namespace nilt
