// Times the window program's Generate command, the way the window runs it:
// the main window shown (offscreen or on a display), the source and the
// destination chosen through its file buttons, then the Generate command,
// from its start to the last byte written (the job has closed its files
// when the command returns).
//
//   window-run RUNS SOURCE DESTINATION
//
// Prints the best of RUNS in seconds. The window starts at its defaults, as
// miragedots-cli does without options.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <string>

#include <QApplication>
#include <QDir>
#include <QStyle>
#include <QStyleFactory>
#include <QTemporaryDir>

#include "shell/MainWindow.h"
#include "shell/Platform.h"

namespace {

using namespace miragedots::shell;

// Answers the file dialogs from a queue; any message box ends the bench.
class BenchPlatform : public Platform {
public:
    std::deque<QString> answers;

    void ShowStopMessage(QWidget*, const QString& caption, const QString& text) override
    {
        std::fprintf(stderr, "window-run: %s: %s\n", qPrintable(caption), qPrintable(text));
        std::exit(1);
    }
    std::optional<ChosenFile> ChooseFile(QWidget*, const FileDialogRequest&) override
    {
        if (answers.empty()) return std::nullopt;
        QString path = answers.front();
        answers.pop_front();
        return ChosenFile{path, 0};
    }
    void Beep() override {}
    bool StartProgram(const QString&, const QStringList&) override { return true; }
    void OpenHelpContents() override {}
    void OpenHelpSearch() override {}
    void CloseHelp() override {}
};

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: window-run RUNS SOURCE DESTINATION\n");
        return 2;
    }
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    const int runs = std::atoi(argv[1]);
    QTemporaryDir settingsFolder;
    const SettingsLocation location{QDir(settingsFolder.path()).filePath(QStringLiteral("MIRAGE.INI")).toStdString(),
                                    settingsFolder.path().toStdString()};

    BenchPlatform platform;
    MainWindow window(platform, location);
    window.show();
    QApplication::processEvents();
    platform.answers = {QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3])};
    window.runCommand(CommandId::SourceFileButton);
    window.runCommand(CommandId::DestinationFileButton);
    QApplication::processEvents();

    double best = 0;
    for (int run = 0; run < runs; ++run) {
        const auto start = std::chrono::steady_clock::now();
        window.runCommand(CommandId::GenerateButton);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        if (run == 0 || took.count() < best) best = took.count();
        QApplication::processEvents();
    }
    std::printf("%.4f\n", best);
    return 0;
}
