#pragma once

#include "document/ImageEditorDocument.h"
#include "editor/ImageEditorViewModel.h"
#include "formats/project/ImageEditorProjectFilePresenter.h"
#include "platform/PlatformImage.h"
#include "platform/UserDefaults.h"

#include <QColor>
#include <QImage>
#include <QSettings>
#include <QTemporaryDir>

#include <deque>
#include <memory>

namespace nilt::test {

inline PlatformImage solidImage(int width, int height, QColor color = Qt::white)
{
    // A QImage made from a size starts with uninitialised pixels; the fill makes them defined.
    QImage image(width, height, workingFormat);
    image.fill(color);
    return PlatformImage(image);
}

// A view model on a small starter document with a preferences store and a
// scratch folder of its own.
struct ProjectFixture {
    // Declared first because the settings file lies in this folder and the view model uses those
    // settings. Members are destroyed in reverse, so the folder goes last.
    QTemporaryDir dir;
    UserDefaults defaults{
        std::make_unique<QSettings>(dir.filePath(QStringLiteral("defaults.ini")), QSettings::IniFormat)};
    ImageEditorViewModel viewModel{QStringLiteral("photo.png"), solidImage(6, 4), defaults};

    [[nodiscard]] QUrl fileURL(const QString& name) const { return QUrl::fromLocalFile(dir.filePath(name)); }
    // Refers to the live document; copy it to compare states across an edit.
    [[nodiscard]] const ImageEditorDocument& doc() const { return viewModel.document.get(); }
    [[nodiscard]] QString status() const { return viewModel.workspace.statusText.get(); }

    [[nodiscard]] QString selectedLayerName() const
    {
        const std::optional<ImageEditorLayer> layer = doc().selectedLayer();
        return layer ? layer->name : QString();
    }

    void renameSelectedLayer(const QString& name)
    {
        // The step is recorded before the edit, so undo returns to the old name; the history entry
        // follows once the document has the new one.
        viewModel.recordUndoStep();
        viewModel.document.modify([&](ImageEditorDocument& d) {
            for (ImageEditorLayer& layer : d.layers.editAll()) {
                if (layer.id == d.selectedLayerID)
                    layer.name = name;
            }
        });
        viewModel.appendHistoryEntry(name);
    }
};

// Panels and alerts answered from a script, remembering what they were
// asked; an unscripted request completes as cancelled.
class ScriptedPresenter : public ImageEditorProjectFilePresenter {
public:
    // Registers itself for its own lifetime. Keep one alive at a time: the destructor sets the
    // shared presenter to null, not back to an earlier one.
    ScriptedPresenter() { setShared(this); }
    ~ScriptedPresenter() override { setShared(nullptr); }

    // Open and save panels draw from this one queue in the order they are asked. A queued nullopt
    // cancels, as an empty queue does.
    std::deque<std::optional<QUrl>> panelAnswers;
    std::deque<bool> confirmationAnswers;
    std::vector<ImageEditorProjectSavePanelOptions> savePanels;
    std::vector<ImageEditorProjectOpenPanelOptions> openPanels;
    std::vector<ImageEditorProjectRevertConfirmation> confirmations;

    void presentOpenPanel(const ImageEditorProjectOpenPanelOptions& options,
                          std::function<void(std::optional<QUrl>)> completion) override
    {
        // Recorded before the completion runs, so a panel opened from inside it is listed after
        // this one.
        openPanels.push_back(options);
        completion(nextPanelAnswer());
    }
    void presentSavePanel(const ImageEditorProjectSavePanelOptions& options,
                          std::function<void(std::optional<QUrl>)> completion) override
    {
        savePanels.push_back(options);
        completion(nextPanelAnswer());
    }
    void presentRevertConfirmation(const ImageEditorProjectRevertConfirmation& confirmation,
                                   std::function<void(bool)> completion) override
    {
        confirmations.push_back(confirmation);
        bool answer = false;
        if (!confirmationAnswers.empty()) {
            answer = confirmationAnswers.front();
            // Removed before completing, so a nested confirmation gets the next answer.
            confirmationAnswers.pop_front();
        }
        completion(answer);
    }

private:
    std::optional<QUrl> nextPanelAnswer()
    {
        if (panelAnswers.empty())
            return std::nullopt;
        // Copied out first, since pop_front destroys the element.
        std::optional<QUrl> answer = panelAnswers.front();
        panelAnswers.pop_front();
        return answer;
    }
};

} // namespace nilt::test
