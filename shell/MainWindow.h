#pragma once

#include <map>
#include <optional>
#include <string>

#include <QMainWindow>

#include "engine/Status.h"
#include "job/ProgramState.h"
#include "shell/CommandIds.h"
#include "shell/PanelLayout.h"
#include "shell/ModelViewDialog.h"
#include "shell/Platform.h"
#include "shell/RevealedDepthMaps.h"
#include "shell/ShellState.h"

class QAction;

namespace miragedots::shell {

class MainPanel;
class PanelKeyboard;
class PreviewWindow;
class StateWatch;

// The program's only top-level window: the menus, the panel, and every
// command they send. It owns the generation settings (inside the program
// state that each run is handed) and the window's own state, and reaches
// the desktop only through the platform.
class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    MainWindow(Platform& platform, const SettingsLocation& location, QWidget* parent = nullptr);
    ~MainWindow() override;

    const ProgramState& programState() const { return state_; }
    const ShellState& shellState() const { return shell_; }
    MainPanel* panel() const { return panel_; }
    PanelKeyboard* keyboard() const { return keyboard_; }
    QAction* action(CommandId id) const;  // a menu item; null for a panel command
    // The live preview (View > Preview), hidden until shown; others may show
    // a picture of their own in it (PreviewWindow::showPicture).
    PreviewWindow* preview() const { return preview_; }
    // Where every change of the program state is told (the preview follows it).
    StateWatch* stateWatch() const { return stateWatch_; }
    // Opens the preview beside the window (placed there the first time) or
    // hides it, as View > Preview does; the choice goes into the settings file.
    void showPreview(bool shown);

    // Makes a style current on the panel: its button checked, its icon
    // shown, the file buttons, boxes and parameters that apply to it.
    void applyOutputStyle(OutputStyle style);

    // A stop box owned by the window; the remembered control then gets the
    // focus back.
    void reportError(const Message& message);

    // Where the window starts: centred across the screen, a quarter of the
    // free height from the top.
    static QPoint StartPosition(const QRect& screen, const QSize& window);

public slots:
    void runCommand(miragedots::shell::CommandId id);
    // A second start of the program asks the running one to come forward:
    // restored when minimised, raised otherwise.
    void bringToFront();
    // The file the program was started with, or that a second start handed
    // over: taken as if chosen in the Source File chooser.
    void openSourceFile(const QString& path);

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private slots:
    void enterField(miragedots::shell::CommandId id);
    void leaveField(miragedots::shell::CommandId id);

private:
    void createActions();
    void createMenus();
    void createPreview();
    void updateActions();
    void dispatchCommand(CommandId id);

    void menuPrologue();
    void panelPrologue(Hint hint);
    void rememberFocusedControl();
    void giveFocus(CommandId id);

    void exitProgram();
    void openAboutBox();
    void openPreferences();
    void openTextSource();
    void openModelView();
    void openHelpContents();
    void openHelpSearch();
    void viewImage(const std::string& path);
    void browseImage();
    void revealDestination();
    void revealPicture();
    void generate();
    void chooseSource();
    void finishSourceChoice();
    void chooseDestination();
    void chooseBackground();
    void chooseColorFile();
    void createColorFile();
    void chooseStyle(Hint hint, OutputStyle style);
    void applyDepthMappingRule();
    std::optional<std::string> runChooser(FileDialogRequest request, std::string& directory);
    void chooseFile(Hint hint, FileDialogRequest request, std::string& directory, std::string& path,
                    std::string& name);
    void finishFileChoice(NameBox box);

    void activate();
    void deactivate();
    void minimize();

    Platform& platform_;
    ProgramState state_;
    ShellState shell_;
    ModelViewValues modelView_;  // Options > Model View, kept in the settings file
    MainPanel* panel_ = nullptr;
    PanelKeyboard* keyboard_ = nullptr;
    std::map<CommandId, QAction*> actions_;
    RevealedDepthMaps revealedMaps_;
    // Where File > Reveal a Picture... looks first: the program's folder,
    // then the folder of the picture last chosen there.
    std::string revealDirectory_;
    StateWatch* stateWatch_ = nullptr;
    PreviewWindow* preview_ = nullptr;
    bool previewPlaced_ = false;
    TextAsSource lastText_;  // what Text as Source last took, shown when it opens again
};

}  // namespace miragedots::shell
