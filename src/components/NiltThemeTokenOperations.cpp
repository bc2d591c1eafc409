/*
 * Reads and changes the workspace's theme state, which is the current theme plus an optional local
 * token snapshot that takes precedence over it. Copying and exporting both serialize
 * currentNiltThemeTokenSnapshot. Selecting, importing and clearing wrap their change in an
 * ImageEditorEdit and commit it with a history text, after returning early when nothing would
 * change. Failures of file operations go back to the caller, while a failed copy is shown as a
 * status.
 */
#include "components/NiltThemeTokenOperations.h"

#include "components/NiltComponentThemeSnapshots.h"
#include "editor/ImageEditorEdit.h"
#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "platform/AtomicFileWriting.h"
#include "platform/EnumNames.h"
#include "platform/L10n.h"
#include "platform/RegularFileReading.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>

namespace nilt {

NiltComponentThemeTokens currentNiltThemeTokens(const ImageEditorViewModel& viewModel)
{
    // A stored snapshot that makeTokens rejects falls through to the built-in tokens, so drawing
    // does not depend on the local set being valid.
    if (const auto& snapshot = viewModel.workspace.niltLocalThemeTokenSnapshot.get())
        if (const auto tokens = makeTokens(*snapshot))
            return *tokens;
    return builtInTokens(viewModel.workspace.niltComponentTheme.get());
}

NiltComponentThemeTokenSnapshot currentNiltThemeTokenSnapshot(const ImageEditorViewModel& viewModel)
{
    if (const auto& snapshot = viewModel.workspace.niltLocalThemeTokenSnapshot.get())
        return *snapshot;
    return builtInTokenSnapshot(viewModel.workspace.niltComponentTheme.get());
}

bool hasLocalNiltThemeTokens(const ImageEditorViewModel& viewModel)
{
    // True for a stored set that does not validate as well, so such a set can still be cleared.
    return viewModel.workspace.niltLocalThemeTokenSnapshot.get().has_value();
}

void setNiltThemeState(ImageEditorViewModel& viewModel, NiltComponentTheme theme,
                       std::optional<NiltComponentThemeTokenSnapshot> tokenSnapshot)
{
    // Both values are set together because a local snapshot left over from before would keep
    // overriding the new theme.
    viewModel.workspace.niltComponentTheme = theme;
    viewModel.workspace.niltLocalThemeTokenSnapshot = std::move(tokenSnapshot);
}

void selectNiltComponentTheme(ImageEditorViewModel& viewModel, NiltComponentTheme theme)
{
    // Choosing the current theme is a no-op only without a local set; otherwise the edit must go
    // on to drop that set.
    if (theme == viewModel.workspace.niltComponentTheme.get() && !hasLocalNiltThemeTokens(viewModel))
        return;
    // The edit is opened before the state changes and committed after, so the change lies between
    // the two.
    ImageEditorEdit edit(viewModel);
    setNiltThemeState(viewModel, theme, std::nullopt);
    edit.commit(L10n::format(QStringLiteral("nilt.theme.history.selected"), title(theme)));
}

void copyNiltThemeTokens(ImageEditorViewModel& viewModel)
{
    const std::expected<QString, QString> text = tokenSnapshotJsonString(currentNiltThemeTokenSnapshot(viewModel));
    QClipboard* clipboard = QGuiApplication::clipboard();
    // Checked before the mime data is allocated, so the early return leaves nothing to free.
    if (!text || !clipboard) {
        setStatus(viewModel, "nilt.theme.status.tokensCopyFailed");
        return;
    }
    auto* data = new QMimeData;
    data->setText(*text);
    // The clipboard takes ownership of the data, so it must not be deleted or used here
    // afterwards.
    clipboard->setMimeData(data);
    setStatusText(viewModel, L10n::format(QStringLiteral("nilt.theme.status.tokensCopied"),
                                          title(viewModel.workspace.niltComponentTheme.get())));
}

std::expected<void, NiltThemeTokenFileError> exportNiltThemeTokens(ImageEditorViewModel& viewModel, const QString& path)
{
    using Error = NiltThemeTokenFileError;
    const std::expected<QString, QString> text = tokenSnapshotJsonString(currentNiltThemeTokenSnapshot(viewModel));
    if (!text)
        return std::unexpected(Error{Error::Case::encoding, text.error(), std::nullopt});
    // A failed write returns before the status is set, so the success text appears only for a file
    // that was written.
    if (const auto written = writeFileAtomically(text->toUtf8(), path); !written)
        return std::unexpected(Error{Error::Case::write, written.error(), std::nullopt});
    setStatusText(viewModel,
                  L10n::format(QStringLiteral("nilt.theme.status.tokensExported"), QFileInfo(path).fileName()));
    return {};
}

std::expected<void, NiltThemeTokenFileError> importNiltThemeTokens(ImageEditorViewModel& viewModel, const QString& path)
{
    using Error = NiltThemeTokenFileError;
    // A file over the limit is refused with the reader's size error, unread.
    const auto bytes = readRegularFile(path, maximumTokenFileBytes);
    // Mapped to the same error readNiltThemeTokenFile gives for oversized bytes, so callers see
    // one error for both ways of exceeding the limit.
    if (!bytes && bytes.error().kind == RegularFileReadError::Kind::tooLarge)
        return std::unexpected(oversizedNiltThemeTokenFileError());
    if (!bytes)
        return std::unexpected(Error{Error::Case::read, describe(bytes.error()), std::nullopt});
    // Decoding and checking finish before the edit opens, so a bad file leaves the workspace and
    // its history alone.
    const auto snapshot = readNiltThemeTokenFile(*bytes);
    if (!snapshot)
        return std::unexpected(snapshot.error());
    // An empty local set never equals the snapshot, so a first import always goes on. An equal one
    // counts as success but sets no status.
    if (viewModel.workspace.niltLocalThemeTokenSnapshot.get() == *snapshot)
        return {};
    ImageEditorEdit edit(viewModel);
    viewModel.workspace.niltLocalThemeTokenSnapshot = *snapshot;
    // The texts name the theme given in the file, which may differ from the workspace's current
    // theme.
    edit.commit(L10n::format(QStringLiteral("nilt.theme.history.tokensImported"), snapshot->theme),
                L10n::format(QStringLiteral("nilt.theme.status.tokensImported"), snapshot->theme));
    return {};
}

void clearLocalNiltThemeTokens(ImageEditorViewModel& viewModel)
{
    if (!hasLocalNiltThemeTokens(viewModel))
        return;
    ImageEditorEdit edit(viewModel);
    viewModel.workspace.niltLocalThemeTokenSnapshot = std::nullopt;
    edit.commit(L10n::string(QStringLiteral("nilt.theme.history.tokensCleared")),
                L10n::string(QStringLiteral("nilt.theme.status.tokensCleared")));
}

} // namespace nilt
