#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <expected>
#include <functional>
#include <optional>

namespace nilt {

class ImageEditorViewModel;

// What the tools need of the application shell, which sits above them: the
// shell installs these at start-up (installAutomationAppServices). A member
// left empty is a service this program does not offer, and the tool that
// needs it says so.
struct NiltAutomationAppServices {
    // Hands a file to the shell's one open path (the same as Finder, the
    // menus and a drop), which asks before replacing the document and loads
    // it later. The completion hears once, on the main thread, how the open
    // ended: nothing when it ended without a word (the replacement declined,
    // another open put in its place, the window gone), else the file
    // installed or the failure the window's status line showed. The notice
    // hears, before the call returns, that the open stopped to ask the user
    // whether the window's document may be replaced: the open goes on once
    // they answer, and the completion hears how it ended then.
    using ExternalOpenCompletion = std::function<void(std::optional<std::expected<void, QString>>)>;
    using ExternalOpenQuestionNotice = std::function<void()>;
    std::function<void(const QUrl&, ExternalOpenCompletion, ExternalOpenQuestionNotice)> openExternalDocument;
    // Replaces the window's document by the project the bytes hold, as
    // opening a project file does, decoding them off the main thread while
    // a window runs its work in the background. The completion hears, on
    // the main thread, nothing when the window went first, else the outcome:
    // the error is the reader's description, and nothing changes then.
    using ProjectOpenCompletion = std::function<void(std::optional<std::expected<void, QString>>)>;
    std::function<void(ImageEditorViewModel&, QByteArray, ProjectOpenCompletion)> openProject;

    static NiltAutomationAppServices& shared();
};

} // namespace nilt
