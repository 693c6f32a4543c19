#pragma once

#include <optional>

#include <QDir>
#include <QString>
#include <QStringList>

namespace miragedots::shell {

class MainWindow;
class SingleInstance;

// The file the program is started with (`miragedots depth.bmp`, as a
// desktop entry's %f gives it): the first argument after the program's
// name, made absolute against `current` so that a running copy, with a
// folder of its own, finds the same file. Further arguments are ignored.
std::optional<QString> SourceFileArgument(const QStringList& arguments, const QDir& current);

// What a second start asks of the running window: to come forward, and to
// take the file it was started with as the source.
void AnswerSecondStarts(SingleInstance& instance, MainWindow& window);

}  // namespace miragedots::shell
