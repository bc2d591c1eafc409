#pragma once

#include "editor/paint/ImageEditorBrushPresetLibrary.h"
#include "platform/EnumNames.h"
#include "platform/FileWriteLinks.h"

#include <QByteArray>
#include <QList>
#include <QUrl>
#include <QSet>
#include <QString>

#include <expected>
#include <functional>
#include <optional>
#include <vector>

namespace nilt {

class ImageEditorViewModel;

enum class ImageEditorBrushPresetLibraryInspectionMode { append, replace };

template <>
struct EnumNames<ImageEditorBrushPresetLibraryInspectionMode> {
    static constexpr std::array<std::string_view, 2> names{"append", "replace"};
};

struct ImageEditorBrushPresetImportResult {
    qint64 importedCount = 0;
    qint64 unselectedCount = 0;
    qint64 capacitySkippedCount = 0;

    [[nodiscard]] QString statusMessage(bool replaced) const;
    friend bool operator==(const ImageEditorBrushPresetImportResult&,
                           const ImageEditorBrushPresetImportResult&) = default;
};

// The file of the custom presets named by `ids` in their order (absent: all
// of them). Changes nothing.
[[nodiscard]] std::expected<QByteArray, ImageEditorBrushPresetLibraryError>
brushPresetLibraryData(const ImageEditorViewModel& viewModel, const std::optional<std::vector<QString>>& ids);

// Appends (or, replacing, installs in place of the custom presets) what fits
// of the selected presets, selects the last one and sets the result status.
// Brush settings stay as they are.
std::expected<ImageEditorBrushPresetImportResult, ImageEditorBrushPresetLibraryError>
importBrushPresetLibraryData(ImageEditorViewModel& viewModel, const QByteArray& data,
                             const std::optional<std::vector<qint64>>& selection = std::nullopt);
std::expected<ImageEditorBrushPresetImportResult, ImageEditorBrushPresetLibraryError>
replaceBrushPresetLibraryData(ImageEditorViewModel& viewModel, const QByteArray& data,
                              const std::optional<std::vector<qint64>>& selection = std::nullopt);

// A library file read and weighed against the custom presets without
// installing anything: "append" keeps the custom presets, "replace" starts
// from none. Previews carry what a list shows of each preset in file order.
struct ImageEditorBrushPresetLibraryInspection {
    ImageEditorBrushPresetLibraryInspectionMode mode = ImageEditorBrushPresetLibraryInspectionMode::replace;
    qint64 presetCount = 0;
    qint64 installableCount = 0;
    qint64 skippedCount = 0;
    std::vector<ImageEditorBrushPreset> presetPreviews; // sourceIndex = position
    QSet<QString> reservedTitles;
};
std::expected<ImageEditorBrushPresetLibraryInspection, ImageEditorBrushPresetLibraryError>
inspectBrushPresetLibrary(const ImageEditorViewModel& viewModel, const QString& path,
                          ImageEditorBrushPresetLibraryInspectionMode mode);
// What an install of the selected presets (all without a selection) would
// add, with the titles they would get; a selection outside the file is
// refused.
std::expected<std::vector<ImageEditorBrushPresetInstallationPlanItem>, ImageEditorBrushPresetLibraryError>
planBrushPresetInstallation(const ImageEditorBrushPresetLibraryInspection& inspection,
                            const std::optional<std::vector<qint64>>& selection);
// The custom presets named by `ids` (all when absent) written to `path`
// atomically; the status says so. The error is the text the user reads:
// what was wrong with the presets, or which file could not be written and
// why. `links` says what is done with a link at `path`.
std::expected<void, QString> writeBrushPresetLibrary(ImageEditorViewModel& viewModel, const QString& path,
                                                     const std::optional<std::vector<QString>>& ids,
                                                     FileWriteLinks links = FileWriteLinks::writeThrough);
std::expected<ImageEditorBrushPresetLibraryInspection, ImageEditorBrushPresetLibraryError>
inspectBrushPresetLibraryData(const ImageEditorViewModel& viewModel, const QByteArray& data,
                              ImageEditorBrushPresetLibraryInspectionMode mode);

// What the question before an import or a replacement shows: its texts and
// the inspection the user picks presets from.
struct ImageEditorBrushPresetLibraryConfirmation {
    ImageEditorBrushPresetLibraryInspectionMode mode = ImageEditorBrushPresetLibraryInspectionMode::append;
    QString messageText;
    QString informativeText;
    QString confirmButtonTitle;
    QString cancelButtonTitle;
    // The replacement's confirming button destroys the presets it replaces.
    bool isDestructive = false;
    ImageEditorBrushPresetLibraryInspection inspection;
};
[[nodiscard]] ImageEditorBrushPresetLibraryConfirmation
brushPresetLibraryConfirmation(const ImageEditorViewModel& viewModel, const QString& path,
                               const ImageEditorBrushPresetLibraryInspection& inspection);

// Asks which presets of a library to install. The window layer answers with
// a dialog; the core never sees a widget. The completion runs once, on the
// main thread, with the chosen positions or nothing when cancelled.
class ImageEditorBrushPresetLibraryPrompts {
public:
    virtual ~ImageEditorBrushPresetLibraryPrompts() = default;
    virtual void confirmInstallation(ImageEditorViewModel& viewModel,
                                     const ImageEditorBrushPresetLibraryConfirmation& confirmation,
                                     std::function<void(std::optional<std::vector<qint64>>)> completion) = 0;

    // None until the window layer installs one, and then every question is
    // answered as cancelled. Not owned.
    static ImageEditorBrushPresetLibraryPrompts* shared();
    static void setShared(ImageEditorBrushPresetLibraryPrompts* prompts);
};

// The flow behind the open panel and the drop: read and inspect the file,
// ask which presets to take, and install those, reporting the result or the
// error in the status text. A cancelled question, or one answered after the
// window has gone, changes nothing and says nothing. `completion`, when
// given, learns whether presets were installed.
void installBrushPresetLibraryFile(ImageEditorViewModel& viewModel, const QString& path,
                                   ImageEditorBrushPresetLibraryInspectionMode mode,
                                   std::function<void(bool installed)> completion = {});
// Writes the file atomically, reporting success or the error in the status
// text.
bool exportBrushPresetLibraryFile(ImageEditorViewModel& viewModel, const QString& path,
                                  const std::optional<std::vector<QString>>& ids);

// A drop of exactly one local ".niltbrushes" file (any letter case) starts
// the import's flow for it; anything else is refused untouched. Answers
// whether the drop was taken; `completion` learns whether presets were
// installed once the user has answered.
[[nodiscard]] std::optional<QString> droppedBrushPresetLibraryPath(const QList<QUrl>& urls);
bool importDroppedBrushPresetLibrary(ImageEditorViewModel& viewModel, const QList<QUrl>& urls,
                                     std::function<void(bool installed)> completion = {});

// Asks before removing every custom preset; with none there is nothing to
// ask and the status says so.
void confirmBrushPresetLibraryReset(ImageEditorViewModel& viewModel);

// The open panel for a library file, then `installBrushPresetLibraryFile`;
// the save panel, then `exportBrushPresetLibraryFile`. A panel cancelled, or
// answered after its window has gone, changes nothing.
void presentBrushPresetImportPanel(ImageEditorViewModel& viewModel, ImageEditorBrushPresetLibraryInspectionMode mode);
void exportBrushPresets(ImageEditorViewModel& viewModel, const std::optional<std::vector<QString>>& ids);

// The save panel's proposed name: the preset's name when exactly one custom
// preset is exported, else the library name; path separators become hyphens.
[[nodiscard]] QString brushPresetLibraryFileName(const ImageEditorViewModel& viewModel,
                                                 const std::optional<std::vector<QString>>& ids);

} // namespace nilt
