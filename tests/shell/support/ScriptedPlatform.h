#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "shell/Platform.h"

namespace miragedots::testing {

// The desktop as a script: file dialogs answer from a queue (an empty queue
// cancels), message boxes, beeps, started programs and help calls are
// recorded, and nothing ever waits for a person.
class ScriptedPlatform : public shell::Platform {
public:
    struct ShownMessage {
        QWidget* owner;
        QString caption;
        QString text;
    };
    struct StartedProgram {
        QString program;
        QStringList arguments;
    };

    void ShowStopMessage(QWidget* owner, const QString& caption, const QString& text) override;
    std::optional<shell::ChosenFile> ChooseFile(QWidget* owner, const shell::FileDialogRequest& request) override;
    void Beep() override { ++beeps; }
    bool StartProgram(const QString& program, const QStringList& arguments) override
    {
        started.push_back({program, arguments});
        return programsStart;
    }
    void OpenHelpContents() override { help.push_back("contents"); }
    void OpenHelpSearch() override { help.push_back("search"); }
    void CloseHelp() override { help.push_back("close"); }

    // The next file dialog chooses this path, under the file type of this
    // index (the first, selected at start, unless said); std::nullopt
    // cancels it.
    void Answer(std::optional<QString> path, size_t filter = 0)
    {
        if (path) answers.push_back(shell::ChosenFile{std::move(*path), filter});
        else answers.push_back(std::nullopt);
    }

    std::deque<std::optional<shell::ChosenFile>> answers;
    std::vector<shell::FileDialogRequest> requests;
    std::vector<ShownMessage> messages;
    std::vector<StartedProgram> started;
    std::vector<std::string> help;
    int beeps = 0;
    bool programsStart = true;  // false: every program fails to start
    std::function<void(const ShownMessage&)> whileShown;  // runs while a box would be open
};

}  // namespace miragedots::testing
