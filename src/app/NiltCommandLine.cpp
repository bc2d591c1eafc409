/*
 * Turns the arguments of a start into a Request, leaving it to the caller to print, exit or open
 * files. parse() sets up the options, then settles the outcome in a fixed order: a parse error
 * first, then help, then version, and otherwise the files. programName() supplies the name for the
 * usage and the error hint, and helpText() lays out the usage from the same option objects the
 * parser was given.
 */
#include "app/NiltCommandLine.h"

#include "app/NiltOpenRequestArguments.h"
#include "platform/AppVersion.h"
#include "platform/L10n.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QFileInfo>

#include <algorithm>

namespace nilt::NiltCommandLine {
namespace {

using namespace Qt::StringLiterals;

QString programName(const QStringList& arguments)
{
    const QString name = arguments.isEmpty() ? QString() : QFileInfo(arguments.front()).fileName();
    // A missing or empty first argument, or one ending in a slash, leaves no file name, so the
    // fixed name stands in.
    return name.isEmpty() ? u"nilt"_s : name;
}

// The usage text, written here rather than by QCommandLineParser::helpText,
// which needs a running application and names the program by its full path.
QString helpText(const QString& program, const QList<QCommandLineOption>& options)
{
    QStringList optionNames;
    for (const QCommandLineOption& option : options) {
        QStringList names;
        for (const QString& name : option.names())
            names.append((name.size() == 1 ? u"-"_s : u"--"_s) + name);
        optionNames.append(names.join(u", "_s));
    }
    // The longest name list sets the column: "-v, --version" has 13 characters, so each entry is
    // padded to 15 and "-h, --help" gets five spaces.
    qsizetype width = 0;
    for (const QString& names : optionNames)
        width = std::max(width, names.size());

    QString text = L10n::format(u"shell.commandLine.usage"_s, program) + u'\n'
                   + L10n::string(u"shell.commandLine.description"_s) + u"\n\n"_s
                   + L10n::string(u"shell.commandLine.options"_s) + u'\n';
    for (qsizetype i = 0; i < options.size(); ++i)
        text += u"  "_s + optionNames[i].leftJustified(width + 2) + options[i].description() + u'\n';
    text += u'\n' + L10n::string(u"shell.commandLine.arguments"_s) + u'\n';
    text += u"  "_s + u"file"_s.leftJustified(width + 2) + L10n::string(u"shell.commandLine.files"_s) + u'\n';
    return text;
}

} // namespace

Request parse(const QStringList& arguments, const QString& workingDirectory)
{
    const QCommandLineOption help({u"h"_s, u"help"_s}, L10n::string(u"shell.commandLine.help"_s));
    const QCommandLineOption version({u"v"_s, u"version"_s}, L10n::string(u"shell.commandLine.version"_s));
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsCompactedShortOptions);
    parser.addOption(help);
    parser.addOption(version);
    parser.addPositionalArgument(u"file"_s, L10n::string(u"shell.commandLine.files"_s), u"[file...]"_s);

    const QString program = programName(arguments);
    Request request;
    // An empty list still parses: the program's name is always first.
    if (!parser.parse(arguments.isEmpty() ? QStringList{program} : arguments)) {
        request.action = Request::Action::fail;
        request.text = parser.errorText() + u'\n' + L10n::format(u"shell.commandLine.tryHelp"_s, program) + u'\n';
        return request;
    }
    // Help is looked at before version, so "-hv", read as -h and -v, shows the usage; files named
    // alongside either option are ignored.
    if (parser.isSet(help)) {
        request.action = Request::Action::showHelp;
        request.text = helpText(program, {help, version});
        return request;
    }
    if (parser.isSet(version)) {
        request.action = Request::Action::showVersion;
        request.text = L10n::string(u"app.name"_s) + u' ' + AppVersion::bundleVersion() + u'\n';
        return request;
    }
    // The action is still its default, openFiles, even when no file was named.
    request.files = NiltOpenRequestArguments::parse(parser.positionalArguments(), workingDirectory);
    return request;
}

} // namespace nilt::NiltCommandLine
