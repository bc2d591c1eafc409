#pragma once

#include "formats/project/ImageEditorDecodedProject.h"
#include "formats/project/ImageEditorProjectDocumentWriting.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

#include <expected>
#include <functional>
#include <optional>

namespace nilt {

class ImageEditorViewModel;

// The operations of one editor window on its project file: open, save, save
// as, save a copy, revert and reveal. Main thread only. Every outcome is
// reported in the window's status line; failures leave the window's file,
// document and saved baseline as they were. The collaborators below can be
// replaced (tests do); an empty one means the default.

// Writes the bytes to the URL; the default replaces the file atomically,
// where the URL led when the save began (a link put at the name since is
// refused). Called off the main thread when the window saves in the
// background.
using ImageEditorProjectDataWriter = std::function<std::expected<void, QString>(const QByteArray&, const QUrl&)>;
// Reads a whole file; the default reads regular files only, up to a size cap.
using ImageEditorProjectDataReader = std::function<std::expected<QByteArray, QString>(const QUrl&)>;
// Notes a file among the recent documents.
using ImageEditorRecentDocumentRegistrar = std::function<void(const QUrl&)>;
// Shows files in the file manager.
using ImageEditorFileRevealer = std::function<void(const QList<QUrl>&)>;
// Runs the continuation once the window's document may be replaced (the
// editor view asks about unsaved changes first); the default runs it at once.
using ImageEditorReplacementRequester = std::function<void(std::function<void()>)>;
using ImageEditorSaveCompletion = std::function<void(bool)>;

// --- opening ----------------------------------------------------------------

// Replaces the window's document by the project the data holds, with its
// theme, export scale and colour samplers, and records the saved baseline.
// Fails with the reading error's description and changes nothing then.
std::expected<void, QString> openProject(ImageEditorViewModel& viewModel, const QByteArray& data);
// Hears how an open that may land later went: nothing when the view model
// went first (and nothing was installed), else openProject's outcome.
using ImageEditorProjectOpenCompletion = std::function<void(std::optional<std::expected<void, QString>>)>;
// openProject with the decoding on a worker when the window runs its work in
// the background, so that a large project leaves the window answering; else
// at once, landed before this returns. The completion runs on the main
// thread once the outcome has landed.
void openProjectInBackground(ImageEditorViewModel& viewModel, QByteArray data,
                             ImageEditorProjectOpenCompletion completion);
// openProject for a file: the window then has that file, and one history
// entry notes the open. Reports failure in the status line.
bool openProjectFile(ImageEditorViewModel& viewModel, const QByteArray& data, const QUrl& fileURL);
// openProjectFile for a project decoded already (decodeProject, on a worker).
void installProjectFile(ImageEditorViewModel& viewModel, ImageEditorDecodedProject project, const QUrl& fileURL);
void presentOpenProjectPanel(ImageEditorViewModel& viewModel, ImageEditorReplacementRequester requester = {});
// A kind the external-open coordinator knows goes to it (or to `handler`,
// when given); any other file is read (off the main thread, unless a
// `reader` is given) and opened as a project, then noted as recent.
void openRecentDocument(ImageEditorViewModel& viewModel, const QUrl& url, std::function<void(const QUrl&)> handler = {},
                        ImageEditorRecentDocumentRegistrar registrar = {}, ImageEditorProjectDataReader reader = {});
[[nodiscard]] bool routesToExternalDocumentOpen(const QUrl& url);

// --- saving -----------------------------------------------------------------

// Writes to the window's file, or asks for one when it has none.
void saveProject(ImageEditorViewModel& viewModel, ImageEditorSaveCompletion completion = {},
                 ImageEditorProjectDataWriter writer = {}, ImageEditorRecentDocumentRegistrar registrar = {});
void saveProjectAs(ImageEditorViewModel& viewModel);
void presentSaveProjectPanel(ImageEditorViewModel& viewModel, ImageEditorSaveCompletion completion = {});
// Encodes the editor state and writes it; only once the bytes are written
// does the window take the file and the bytes become the saved baseline.
// In a window the encoding and the write run off the main thread from a
// copy of the state taken now (the writer is called there), with
// "imageEditor.status.projectSaving" showing; the baseline is then the
// state that was written. The completion hears the outcome once it has
// landed. The answer is the outcome when it is known on return (always,
// outside a window), else true for a save under way; false when refused
// because other work runs.
bool writeProject(ImageEditorViewModel& viewModel, const QUrl& url, ImageEditorProjectDataWriter writer = {},
                  ImageEditorRecentDocumentRegistrar registrar = {}, ImageEditorSaveCompletion completion = {});
void saveProjectCopy(ImageEditorViewModel& viewModel);
void presentSaveProjectCopyPanel(ImageEditorViewModel& viewModel, ImageEditorSaveCompletion completion = {});
// Writes the editor state to another file, leaving the window's file, its
// baseline and the recent documents alone; refuses the window's own file.
// Runs and answers as writeProject does.
bool writeProjectCopy(ImageEditorViewModel& viewModel, const QUrl& url, ImageEditorProjectDataWriter writer = {},
                      ImageEditorSaveCompletion completion = {});

// --- revert and reveal ------------------------------------------------------

// Asks, then reloads the window's file (read and decoded off the main thread,
// a layer at a time, as an open reads it).
void revertProject(ImageEditorViewModel& viewModel);
// Reloads the window's file at once: read as an open reads it, or whole by
// `reader` when one is given.
bool reloadProjectFromFile(ImageEditorViewModel& viewModel, ImageEditorProjectDataReader reader = {});
bool revealProjectInFinder(const ImageEditorViewModel& viewModel, ImageEditorFileRevealer revealer = {});
[[nodiscard]] bool hasProjectFileURL(const ImageEditorViewModel& viewModel);

// --- names and data ---------------------------------------------------------

// The folder the open and save panels start in, as every file panel's.
[[nodiscard]] QString projectPanelDirectory(const ImageEditorViewModel& viewModel);
// The source name without its extension, trimmed ("image" when nothing is
// left), with the project extension.
[[nodiscard]] QString defaultProjectFileName(const ImageEditorViewModel& viewModel);
// The copy-name format applied to the window's file name (or the default
// project name) without its extension, with the project extension.
[[nodiscard]] QString defaultProjectCopyFileName(const ImageEditorViewModel& viewModel,
                                                 const std::function<QString(const QString&)>& copyNameFormatter = {});
// The project bytes of the editor state, as a save would write them.
std::expected<QByteArray, QString> projectData(const ImageEditorViewModel& viewModel,
                                               const ImageEditorProjectImageEncoder& imageEncoder);

// A file name's base: the last extension removed (a leading dot is not an
// extension), then trimmed.
[[nodiscard]] QString deletingPathExtension(const QString& name);

} // namespace nilt
