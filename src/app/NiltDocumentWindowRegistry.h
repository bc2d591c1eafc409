#pragma once

#include <QObject>
#include <QPointer>

#include <unordered_map>
#include <vector>

namespace nilt {

class ImageEditorViewModel;

// Which editor window shows which view model. It holds both weakly, so it
// never keeps a window or a document alive; an entry whose window or view
// model has gone is dropped at the next enumeration. Main thread only.
//
// A window is any QObject here (the editor's QMainWindow): the core never
// sees widgets.
class NiltDocumentWindowRegistry {
public:
    struct LiveEntry {
        QObject* window = nullptr;
        ImageEditorViewModel* viewModel = nullptr;
    };

    static NiltDocumentWindowRegistry& shared();

    // Replaces any entry of the window.
    void registerWindow(QObject* window, ImageEditorViewModel& viewModel);
    void unregisterWindow(const QObject* window);
    // Prunes dead entries for good, then lists the live ones. The order is
    // not defined; callers must not rely on it.
    [[nodiscard]] std::vector<LiveEntry> liveEntries();
    // The window of the first live entry showing this very view model.
    [[nodiscard]] QObject* window(const ImageEditorViewModel& viewModel);

private:
    struct Entry {
        QPointer<QObject> window;
        QPointer<ImageEditorViewModel> viewModel;
    };
    // Keyed by the window's identity. The key is never dereferenced; a dead
    // key can be reused by a new object, which simply replaces the entry.
    std::unordered_map<const QObject*, Entry> entries_;
};

} // namespace nilt
