/*
 * Keeps one set of commands for the process; both menu calls test their function first, because
 * calling an empty std::function throws.
 */
#include "ui/app/NiltApplicationCommands.h"

namespace nilt {

NiltApplicationCommands& NiltApplicationCommands::shared()
{
    static NiltApplicationCommands commands;
    return commands;
}

void openNewEditorWindow()
{
    if (const auto& command = NiltApplicationCommands::shared().openNewWindow)
        command();
}

void requestApplicationQuit()
{
    if (const auto& command = NiltApplicationCommands::shared().requestQuit)
        command();
}

} // namespace nilt
