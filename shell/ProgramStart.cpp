/*
 * Turns the start arguments into a source path and connects a SingleInstance's signals to the
 * MainWindow.
 */
#include "shell/ProgramStart.h"

#include "shell/MainWindow.h"
#include "shell/SingleInstance.h"

namespace miragedots::shell {

std::optional<QString> SourceFileArgument(const QStringList& arguments, const QDir& current)
{
    if (arguments.size() < 2 || arguments[1].isEmpty()) return std::nullopt;
    // A path that is already absolute ignores `current`; "../a.bmp" from "/x/y" becomes
    // "/x/a.bmp".
    return QDir::cleanPath(current.absoluteFilePath(arguments[1]));
}

void AnswerSecondStarts(SingleInstance& instance, MainWindow& window)
{
    QObject::connect(&instance, &SingleInstance::forwardRequested, &window, &MainWindow::bringToFront);
    QObject::connect(&instance, &SingleInstance::sourceFileHanded, &window, &MainWindow::openSourceFile);
}

}  // namespace miragedots::shell
