#pragma once

#include <memory>

#include <QMessageBox>

#include "shell/Platform.h"

namespace miragedots::shell {

class HelpWindow;

// The desktop through Qt: message boxes, Qt's own file dialogs (the same
// look and file-type lists on every desktop), the bell, detached programs
// and our help window.
class QtPlatform : public Platform {
public:
    QtPlatform();
    ~QtPlatform() override;

    void ShowStopMessage(QWidget* owner, const QString& caption, const QString& text) override;
    std::optional<ChosenFile> ChooseFile(QWidget* owner, const FileDialogRequest& request) override;
    void Beep() override;
    bool StartProgram(const QString& program, const QStringList& arguments) override;
    void OpenHelpContents() override;
    void OpenHelpSearch() override;
    void CloseHelp() override;

    // The stop box, wide enough for its caption.
    static std::unique_ptr<QMessageBox> MakeStopBox(QWidget* owner, const QString& caption, const QString& text);

private:
    HelpWindow& help();
    void placeHelp();

    std::unique_ptr<HelpWindow> help_;
};

}  // namespace miragedots::shell
