#pragma once

#include "app/NiltUnsavedDocumentActions.h"
#include "editor/ImageEditorViewModel.h"
#include "platform/UserDefaults.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <QSettings>
#include <QTemporaryDir>

#include <memory>
#include <set>
#include <vector>

namespace nilt::shelltest {

// A preference store of the test's own, never the user's.
inline UserDefaults& testDefaults()
{
    static QTemporaryDir dir;
    static UserDefaults defaults(
        std::make_unique<QSettings>(dir.filePath(QStringLiteral("defaults.conf")), QSettings::IniFormat));
    return defaults;
}

inline std::shared_ptr<ImageEditorViewModel> makeViewModel(const QString& name = QStringLiteral("Sketch"))
{
    return ImageEditorViewModel::makeShared(name, ImageEditorViewModel::makeClearImage(QSizeF(8, 8)), testDefaults());
}

// Stands in for the project file operations: which documents hold unsaved
// work is the test's choice, and a save succeeds or fails as told. Restores
// the process's actions when it goes.
class UnsavedDocumentsStandIn {
public:
    UnsavedDocumentsStandIn()
        : saved_(NiltUnsavedDocumentActions::shared())
    {
        auto& actions = NiltUnsavedDocumentActions::shared();
        actions.hasUnsavedChanges = [this](const ImageEditorViewModel& viewModel) {
            return dirty.contains(&viewModel);
        };
        actions.saveProject = [this](ImageEditorViewModel& viewModel, NiltUnsavedDocumentActions::SaveCompletion done) {
            saved.push_back(&viewModel);
            if (saveSucceeds)
                dirty.erase(&viewModel);
            done(saveSucceeds);
        };
    }
    ~UnsavedDocumentsStandIn() { NiltUnsavedDocumentActions::shared() = saved_; }
    UnsavedDocumentsStandIn(const UnsavedDocumentsStandIn&) = delete;
    UnsavedDocumentsStandIn& operator=(const UnsavedDocumentsStandIn&) = delete;

    std::set<const ImageEditorViewModel*> dirty;
    std::vector<const ImageEditorViewModel*> saved;
    bool saveSucceeds = true;

private:
    NiltUnsavedDocumentActions saved_;
};

// Runs queued work, including the deletion of closed windows.
inline void settle()
{
    for (int turn = 0; turn < 3; ++turn) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Runs the event loop until `condition` holds; false when it never did.
// (QTRY_* report to QTest, which a GoogleTest run never hears from.)
template <typename Condition>
bool waitUntil(Condition condition, int timeoutMs = 10000)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        settle();
        QThread::msleep(5);
    }
    return true;
}

} // namespace nilt::shelltest
