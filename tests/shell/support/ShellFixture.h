#pragma once

#include <memory>
#include <ostream>
#include <string>

#include <QImage>
#include <QString>
#include <gtest/gtest.h>

#include "shell/MainPanel.h"
#include "shell/MainWindow.h"
#include "tests/shell/support/ScriptedPlatform.h"
#include "tests/support/TestFiles.h"

// Readable QStrings in failure messages.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace miragedots::testing {

// A fresh main window for each test, shown and active offscreen, with its
// settings file in a temporary folder and the scripted platform.
class ShellTest : public ::testing::Test {
protected:
    ShellTest();
    ~ShellTest() override;

    // A new window, as at a new start of the program.
    void StartWindow();
    std::string SettingsPath() const;

    shell::MainWindow& window() { return *window_; }
    shell::MainPanel& panel() { return *window_->panel(); }
    const GenerationSettings& settings() const { return window_->programState().settings; }
    const shell::ShellState& shellState() const { return window_->shellState(); }

    // A left click on a panel control, as the mouse gives it.
    void Click(shell::CommandId control);
    // A click on a file button whose dialog answers `path`.
    void ChooseFile(shell::CommandId button, const std::string& path);
    // A menu item chosen.
    void Choose(shell::CommandId item);
    // Focuses a number field by a click and replaces its text by typing,
    // leaving the focus in the field with the entry not yet committed.
    void Type(shell::CommandId field, const QString& text);
    // Types into a number field and moves the focus on, which commits the
    // entry.
    void Enter(shell::CommandId field, const QString& text);
    QString FieldText(shell::CommandId field);

    // The control with the keyboard focus, if it is a panel control.
    std::optional<shell::CommandId> Focused();
    // What the hint line reads; empty when it shows no hint.
    std::string HintShown() const;
    bool ItemEnabled(shell::CommandId item);
    bool ItemChecked(shell::CommandId item);
    bool ControlEnabled(shell::CommandId control);

    // The panel as it is painted now.
    QImage PanelImage();

    // A 16-colour BMP depth map in the temporary folder.
    std::string MakeDepthMap(const std::string& name, int width, int height);

    TemporaryDirectory directory_;
    ScriptedPlatform platform_;
    std::unique_ptr<shell::MainWindow> window_;
};

}  // namespace miragedots::testing
