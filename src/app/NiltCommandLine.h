#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace nilt::NiltCommandLine {

// What a start of the program was asked to do.
struct Request {
    enum class Action {
        openFiles, // run the editor, opening `files`
        showHelp, // print `text` (the usage) and end
        showVersion, // print `text` (name and version) and end
        fail, // print `text` (the error and a hint) to the error stream and end
    };
    Action action = Action::openFiles;
    QList<QUrl> files;
    QString text;
};

// The exit status of a start whose arguments could not be understood.
inline constexpr int usageErrorExitCode = 2;

// Reads the arguments as a Linux program's: -h/--help and -v/--version are
// answered without starting the editor, an unknown option is an error, and
// every other argument names a file, as NiltOpenRequestArguments reads it
// ("--" ends the options, so a file may start with a dash). `arguments`
// starts with the program's own name, as argv does.
[[nodiscard]] Request parse(const QStringList& arguments, const QString& workingDirectory);

} // namespace nilt::NiltCommandLine
