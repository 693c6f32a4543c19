// miragedots: the window program, `miragedots [FILE]`: FILE, a depth map,
// becomes the source. One copy runs per user; a second start brings the
// first forward, hands it its file, and ends.

#include <csignal>
#include <cstdlib>
#include <optional>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QScreen>
#include <QStyle>
#include <QStyleFactory>

#include "shell/MainWindow.h"
#include "shell/ProgramStart.h"
#include "shell/QtPlatform.h"
#include "shell/SingleInstance.h"
#include "engine/MessageTexts.h"

using namespace miragedots::shell;

int main(int argc, char** argv)
{
    // Past a file-size limit a write should fail with a message like any
    // other failed write, not end the program.
    std::signal(SIGXFSZ, SIG_IGN);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("miragedots"));
    // The panel is laid out to the pixel and drawn in black on the button
    // face, so it keeps one style and a light palette on every desktop.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setPalette(QApplication::style()->standardPalette());

    QtPlatform platform;
    const std::optional<QString> sourceFile = SourceFileArgument(QCoreApplication::arguments(), QDir::current());
    SingleInstance instance(SingleInstance::DefaultFolder());
    switch (instance.claim(sourceFile.value_or(QString()))) {
    case SingleInstance::Outcome::First:
        break;
    case SingleInstance::Outcome::Forwarded:
        return 0;
    case SingleInstance::Outcome::Unreachable:
        platform.ShowStopMessage(nullptr, QString::fromLatin1(miragedots::messages::kProgram),
                                 QString::fromLatin1(miragedots::messages::kAlreadyRunning));
        return 0;
    }

    const QByteArray executable = QFile::encodeName(QCoreApplication::applicationFilePath());
    const SettingsLocation location =
        BuildSettingsPath(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"), executable.toStdString());
    MainWindow window(platform, location);
    AnswerSecondStarts(instance, window);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        window.move(MainWindow::StartPosition(screen->geometry(), window.size()));
    window.show();
    if (sourceFile) window.openSourceFile(*sourceFile);
    app.exec();
    return 0;
}
