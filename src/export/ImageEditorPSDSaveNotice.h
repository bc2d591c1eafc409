#pragma once

#include <QStringList>

namespace nilt {

class ImageEditorViewModel;

// What the user is told about a PSD the document would be written as: the
// same lines before a PSD export and from the PSD compatibility command.
namespace ImageEditorPSDSaveNotice {

// One line per kind of loss, with its count when it touches more than one
// layer; empty when a PSD keeps everything.
[[nodiscard]] QStringList lossLines(const ImageEditorViewModel& viewModel);
// Before a PSD is written: true when it keeps everything or the user chose
// to save anyway; a cancel says so on the status line.
[[nodiscard]] bool confirmSave(ImageEditorViewModel& viewModel);
// The compatibility command has something to say: the report of an opened
// PSD, or what a PSD written now would lose.
[[nodiscard]] bool hasCompatibilityNotes(const ImageEditorViewModel& viewModel);
// Shows the opened PSD's report, else what a PSD written now would lose.
void presentCompatibilityNotes(ImageEditorViewModel& viewModel);

} // namespace ImageEditorPSDSaveNotice
} // namespace nilt
