#pragma once

#include "support/EventLoopSupport.h"

#include "editor/ImageEditorViewModel.h"
#include "editor/work/ImageEditorBackgroundWork.h"

#include <QString>

#include <optional>

namespace nilt::test {

// Runs `command` with the status line marked and waits until the work it
// began is done and the line says something new: that text, or nothing when
// it never came. A refusal that says nothing, or says it again, is told from
// one that speaks.
template <typename Command>
std::optional<QString> statusSaidBy(ImageEditorViewModel& model, Command&& command)
{
    const QString marked = QStringLiteral("(the status before the command)");
    model.workspace.statusText = marked;
    command();
    const bool said = waitUntil([&] {
        return !ImageEditorBackgroundWork::isRunning(model) && model.workspace.statusText.get() != marked;
    });
    if (!said)
        return std::nullopt;
    return model.workspace.statusText.get();
}

} // namespace nilt::test
