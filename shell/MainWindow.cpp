#include "shell/MainWindow.h"

#include <algorithm>
#include <string_view>

#include <QAbstractButton>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>

#include "io/FileNames.h"
#include "io/PosixFile.h"
#include "job/GenerateRequest.h"
#include "job/GenerateStereogram.h"
#include "job/SceneFiles.h"
#include "job/SceneSource.h"
#include "shell/ModelViewDialog.h"
#include "shell/ModelViewSettings.h"
#include "job/TextSource.h"
#include "shell/AboutBox.h"
#include "shell/CreateColorDialog.h"
#include "shell/FileChoosers.h"
#include "shell/MainPanel.h"
#include "shell/MenuBarLayout.h"
#include "shell/NumberEntry.h"
#include "shell/NumberField.h"
#include "shell/PanelKeyboard.h"
#include "shell/PathText.h"
#include "shell/PreferencesDialog.h"
#include "shell/PreviewWindow.h"
#include "shell/SettingsChanges.h"
#include "shell/StyleIcons.h"
#include "shell/TextSourceDialog.h"
#include "engine/MessageTexts.h"

namespace miragedots::shell {
namespace {

constexpr const char* kProgramName = messages::kProgram;

// Hands the run's messages to the window's stop boxes.
class WindowMessages : public MessageReporter {
public:
    // Errors reported during a run take the same route as the window's own, including the return
    // of the focus to the remembered control.
    explicit WindowMessages(MainWindow& window) : window_(window) {}
    void ReportError(const Message& message) override { window_.reportError(message); }

private:
    MainWindow& window_;
};

}  // namespace

MainWindow::MainWindow(Platform& platform, const SettingsLocation& location, QWidget* parent)
    : QMainWindow(parent), platform_(platform)
{
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QString::fromLatin1(kProgramName));

    // The random generator, the settings, the hint, the parameters' activity
    // and the remembered focus all start at their members' defaults; the
    // black-and-white style then makes the panel and menus show them.
    shell_.location = location;
    shell_.settings = LoadSettings(location);
    state_.settings.hiddenSurface = LoadHiddenSurface(location);
    modelView_ = LoadModelView(location);
    state_.scene = SceneOptionsOf(modelView_);

    createActions();
    createMenus();
    panel_ = new MainPanel(shell_, state_.settings, this);
    setCentralWidget(panel_);
    connect(panel_, &MainPanel::commandIssued, this, &MainWindow::runCommand);
    connect(panel_, &MainPanel::fieldFocusEntered, this, &MainWindow::enterField);
    connect(panel_, &MainPanel::fieldFocusLeft, this, &MainWindow::leaveField);
    keyboard_ = new PanelKeyboard(*panel_, shell_, state_.settings, platform_,
                                  [this](CommandId id) { runCommand(id); }, this);
    setFixedSize(kPanelWidth, kWindowHeight);

    createPreview();
    applyOutputStyle(OutputStyle::BlackWhiteRds);
    giveFocus(CommandId::ExitButton);
}

// The preview follows the state watch; it comes back open when it was open
// as the program last ended.
void MainWindow::createPreview()
{
    stateWatch_ = new StateWatch(state_, this);
    preview_ = new PreviewWindow(this);
    preview_->addAction(actions_.at(CommandId::Preview));  // F5 from the preview too
    preview_->follow(state_);
    connect(stateWatch_, &StateWatch::changed, preview_, &PreviewWindow::follow);
    connect(preview_, &PreviewWindow::closedByUser, this, [this] {
        SavePreviewShown(shell_.location, false);
        actions_.at(CommandId::Preview)->setChecked(false);  // still visible while it closes
    });
    if (LoadPreviewShown(shell_.location)) QTimer::singleShot(0, this, [this] { showPreview(true); });
}

// Opens the preview beside the window the first time, or hides it; the
// choice is kept in the settings file.
void MainWindow::showPreview(bool shown)
{
    if (shown && !preview_->isVisible()) {
        if (!previewPlaced_) {
            // To the right of the window, within the screen where it fits.
            const QRect screen = this->screen()->availableGeometry();
            const int left = std::min(frameGeometry().right() + 8, screen.right() - 400);
            preview_->resize(std::min(800, screen.right() - left), std::min(600, screen.height()));
            preview_->move(left, frameGeometry().top());
            previewPlaced_ = true;
        }
        preview_->show();
    } else if (!shown && preview_->isVisible()) {
        preview_->hide();
    }
    SavePreviewShown(shell_.location, shown);
    updateActions();
}

MainWindow::~MainWindow()
{
    // The panel's fields lose the focus while the widgets are torn down; by
    // then this window is no longer one to tell.
    disconnect(panel_, nullptr, this, nullptr);
    // The panel's controls still send events while they are destroyed, after
    // the panel itself is no longer a MainPanel: the keyboard filter goes first.
    delete keyboard_;
    keyboard_ = nullptr;
}

// Centres the window across the screen and puts a quarter of the spare height above it. A 400 by
// 500 window on a 1920 by 1080 screen gets x = 1520 / 2 = 760 and y = 580 / 2 / 2 = 145. Adding
// the screen's corner makes this right for a second monitor too.
QPoint MainWindow::StartPosition(const QRect& screen, const QSize& window)
{
    const int x = (screen.width() - window.width()) / 2;
    const int y = ((screen.height() - window.height()) / 2) / 2;
    return screen.topLeft() + QPoint(x, y);
}

// Null for an id that has no menu item, such as a panel button. The code below uses at() instead,
// which throws if an expected action is missing.
QAction* MainWindow::action(CommandId id) const
{
    const auto found = actions_.find(id);
    return found == actions_.end() ? nullptr : found->second;
}

void MainWindow::createActions()
{
    for (const Menu& menu : MenuBarLayout()) {
        for (const MenuItem& item : menu.items) {
            if (item.text == nullptr) continue;
            auto* action = new QAction(QString::fromLatin1(item.text), this);
            action->setCheckable(item.checkable);
            const CommandId id = item.id;
            connect(action, &QAction::triggered, this, [this, id] { runCommand(id); });
            actions_[id] = action;
        }
    }
    actions_.at(CommandId::Preview)->setShortcut(QKeySequence(Qt::Key_F5));
    auto* factors = new QActionGroup(this);
    factors->setExclusive(true);
    for (const FactorItem& item : kOversampleItems) {
        auto* action = new QAction(QString::fromUtf8(item.text), factors);
        action->setCheckable(true);
        const CommandId id = item.id;
        connect(action, &QAction::triggered, this, [this, id] { runCommand(id); });
        actions_[id] = action;
    }
}

void MainWindow::createMenus()
{
    // Needs createActions to have run, since at() throws for an id that is not in the map.
    for (const Menu& menu : MenuBarLayout()) {
        QMenu* shown = menuBar()->addMenu(QString::fromLatin1(menu.title));
        for (const MenuItem& item : menu.items) {
            if (item.text == nullptr) shown->addSeparator();
            else shown->addAction(actions_.at(item.id));
        }
        // Compares the characters, not the pointers. The title must match the layout's exactly, or
        // the oversampling submenu is not added.
        if (std::string_view(menu.title) != "&Options") continue;
        shown->addSeparator();
        QMenu* oversampling = shown->addMenu(QString::fromLatin1(kOversamplingTitle));
        for (const FactorItem& item : kOversampleItems) oversampling->addAction(actions_.at(item.id));
    }
}

// Every check mark, greyed item, file button and field activity follows
// from the settings and the window's state; this is the one place that
// sets them.
void MainWindow::updateActions()
{
    const GenerationSettings& s = state_.settings;
    const auto check = [this](CommandId id, bool checked) { actions_.at(id)->setChecked(checked); };
    check(CommandId::Diverging, s.viewingMode == ViewingMode::Diverging);
    check(CommandId::Converging, s.viewingMode == ViewingMode::Converging);
    check(CommandId::EnableFilter, s.filterEnabled);
    check(CommandId::DisableFilter, !s.filterEnabled);
    check(CommandId::MaximizeQuality, s.depthMapping == DepthMapping::MaximizeQuality);
    check(CommandId::MaximizeDepth, s.depthMapping == DepthMapping::MaximizeDepth);
    check(CommandId::MaximizeLevels, s.depthMapping == DepthMapping::MaximizeLevels);
    check(CommandId::HiddenSurface, s.hiddenSurface);
    // Hidden-surface lines take no depth mapping.
    for (const CommandId id : {CommandId::MaximizeQuality, CommandId::MaximizeDepth, CommandId::MaximizeLevels})
        actions_.at(id)->setEnabled(!s.hiddenSurface);
    check(CommandId::AddGuideDots, s.guideDots);
    check(CommandId::NoGuideDots, !s.guideDots);
    check(CommandId::UseRed, s.depthChannel == DepthChannel::Red);
    check(CommandId::UseGreen, s.depthChannel == DepthChannel::Green);
    check(CommandId::UseBlue, s.depthChannel == DepthChannel::Blue);
    for (const FactorItem& item : kOversampleItems) check(item.id, s.oversample == item.factor);
    check(CommandId::Preview, preview_ != nullptr && preview_->isVisible());

    // A view item is enabled once its file has been chosen; a cancelled
    // choice never empties a path, so "chosen" is "has a path".
    const bool dualImage = s.outputStyle == OutputStyle::DualImageStereogram;
    actions_.at(CommandId::ViewSource)->setEnabled(!s.sourcePath.empty() && !state_.textSource);  // no file to view
    actions_.at(CommandId::ViewDestination)->setEnabled(!s.destinationPath.empty());
    actions_.at(CommandId::RevealDepth)->setEnabled(!s.destinationPath.empty());
    actions_.at(CommandId::ViewBackground)->setEnabled(dualImage && !s.backgroundPath.empty());

    panel_->button(CommandId::BackgroundFileButton)->setEnabled(dualImage);
    panel_->button(CommandId::ColorFileButton)->setEnabled(s.outputStyle == OutputStyle::CustomColorRds);
    panel_->button(CommandId::CreateColorButton)
        ->setEnabled(s.outputStyle == OutputStyle::RandomColorRds || s.outputStyle == OutputStyle::CustomColorRds);

    panel_->field(CommandId::PatternWidthField)->setActive(shell_.patternWidthActive);
    panel_->field(CommandId::PixelDensityField)->setActive(shell_.pixelDensityActive);
    panel_->field(CommandId::DepthFactorField)->setActive(shell_.depthFactorActive);
    panel_->field(CommandId::DotsPerInchField)->setActive(shell_.dotsPerInchActive);
}

// Every command ends at the state watch, which tells the preview when the
// state a Generate would start from changed.
void MainWindow::runCommand(CommandId id)
{
    dispatchCommand(id);
    stateWatch_->noteChanges();
}

void MainWindow::dispatchCommand(CommandId id)
{
    GenerationSettings& s = state_.settings;
    if (ApplyOptionCommand(id, s)) {
        if (id == CommandId::HiddenSurface) SaveHiddenSurface(shell_.location, s.hiddenSurface);
        updateActions();  // the Options items
        return;
    }
    switch (id) {
    case CommandId::Exit: exitProgram(); return;
    case CommandId::About: openAboutBox(); return;
    case CommandId::HelpContents: openHelpContents(); return;
    case CommandId::HelpSearch: openHelpSearch(); return;
    case CommandId::ViewSource: viewImage(s.sourcePath); return;
    case CommandId::ViewDestination: viewImage(s.destinationPath); return;
    case CommandId::ViewBackground: viewImage(s.backgroundPath); return;
    case CommandId::Browse: browseImage(); return;
    case CommandId::RevealDepth: revealDestination(); return;
    case CommandId::RevealPicture: revealPicture(); return;
    case CommandId::Preferences: openPreferences(); return;
    case CommandId::TextAsSource: openTextSource(); return;
    case CommandId::ModelView: openModelView(); return;
    case CommandId::ExitButton:
        panelPrologue(Hint::Exit);
        exitProgram();
        return;
    case CommandId::GenerateButton: generate(); return;
    case CommandId::SourceFileButton: chooseSource(); return;
    case CommandId::DestinationFileButton: chooseDestination(); return;
    case CommandId::BackgroundFileButton: chooseBackground(); return;
    case CommandId::ColorFileButton: chooseColorFile(); return;
    case CommandId::CreateColorButton: createColorFile(); return;
    case CommandId::PatternWidthField:
    case CommandId::PixelDensityField:
    case CommandId::DepthFactorField:
    case CommandId::DotsPerInchField: return;  // the fields act on their focus changes
    case CommandId::BlackWhiteButton: chooseStyle(Hint::BlackWhite, OutputStyle::BlackWhiteRds); return;
    case CommandId::RandomColorButton: chooseStyle(Hint::RandomColor, OutputStyle::RandomColorRds); return;
    case CommandId::CustomColorButton: chooseStyle(Hint::CustomColor, OutputStyle::CustomColorRds); return;
    case CommandId::DualImageButton: chooseStyle(Hint::DualImage, OutputStyle::DualImageStereogram); return;
    case CommandId::Preview: showPreview(!preview_->isVisible()); return;
    default: return;
    }
}

// Moves the focus to Exit before a dialog or the help opens. If a number field had it, the typed
// text is committed on the way. The Options and View items do without this and leave the focus
// alone.
void MainWindow::menuPrologue()
{
    shell_.rememberedFocus = CommandId::ExitButton;
    giveFocus(CommandId::ExitButton);
    panel_->showHint(Hint::Exit);
}

// Unlike menuPrologue it does not move the focus, only records where it is, so that the command
// can give it back when it has finished.
void MainWindow::panelPrologue(Hint hint)
{
    rememberFocusedControl();
    panel_->showHint(hint);
}

void MainWindow::rememberFocusedControl()
{
    // The window's focus child: the control that has the focus, or had it
    // when the window was last active.
    if (const auto id = panel_->controlId(focusWidget())) shell_.rememberedFocus = *id;
}

// An id without a control on the panel is ignored.
void MainWindow::giveFocus(CommandId id)
{
    if (QWidget* control = panel_->control(id)) control->setFocus(Qt::OtherFocusReason);
}

// The focus returns to the remembered control after the message, so a command must set
// rememberedFocus before its first step that can fail. generate() does this to end up on its own
// button.
void MainWindow::reportError(const Message& message)
{
    platform_.ShowStopMessage(this, QString::fromStdString(message.caption), QString::fromStdString(message.text));
    giveFocus(shell_.rememberedFocus);
}

// Goes through closeEvent, just as the title bar's close button does.
void MainWindow::exitProgram() { close(); }

void MainWindow::openAboutBox()
{
    menuPrologue();
    AboutBox box(shell_.currentIcon, this);
    box.exec();
}

// OK makes the text the source in place of any file, its name in quotes
// in the Source box; Cancel keeps the source as it was.
void MainWindow::openTextSource()
{
    menuPrologue();
    TextSourceDialog dialog(platform_, state_.textSource.value_or(lastText_), this);
    if (dialog.exec() != QDialog::Accepted) {
        giveFocus(shell_.rememberedFocus);
        return;
    }
    lastText_ = dialog.values();
    state_.textSource = lastText_;
    finishSourceChoice();
}

void MainWindow::openPreferences()
{
    menuPrologue();
    PreferencesDialog dialog(platform_, shell_.location, this);
    dialog.exec();
    // Taken over however the dialog ended, so what it returns replaces the whole structure, the
    // remembered chooser folders included.
    shell_.settings = dialog.settings();
}

// The picture a 3-D model source is rendered at; kept in the settings
// file, and followed by Generate and the preview.
void MainWindow::openModelView()
{
    menuPrologue();
    ModelViewDialog dialog(modelView_, this);
    if (dialog.exec() != QDialog::Accepted || dialog.values() == modelView_) return;
    modelView_ = dialog.values();
    state_.scene = SceneOptionsOf(modelView_);
    if (!SaveModelView(shell_.location, modelView_)) reportError(Message{kProgramName, messages::kCannotWriteSettings});
}

void MainWindow::createColorFile()
{
    panelPrologue(Hint::CreateColor);
    CreateColorDialog dialog(platform_, shell_.settings.colorDirectory, state_.backgroundChoice, this);
    dialog.exec();
    switch (dialog.ending()) {
    case CreateColorDialog::Ending::Saved:
        state_.backgroundChoice = dialog.backgroundChoice();
        // A saved file becomes the chosen colour file as if it had been picked in the chooser:
        // path, shown name and folder are all set. They must be in place before applyOutputStyle,
        // which repaints the name box at once.
        state_.settings.colorFilePath = dialog.savedPath();
        shell_.colorFileName = DisplayNameOf(dialog.savedPath());
        shell_.settings.colorDirectory = PathBytes(FolderOf(PathText(dialog.savedPath())));
        applyOutputStyle(OutputStyle::CustomColorRds);
        break;
    case CreateColorDialog::Ending::Cancelled:
        // Cancelling gives up the file but keeps the background choice made in the dialog, so the
        // next one opens with it.
        state_.backgroundChoice = dialog.backgroundChoice();
        state_.backgroundChoiceActive = true;
        break;
    // Closing the dialog this way leaves the earlier choice and the colour file as they were.
    case CreateColorDialog::Ending::Closed: break;
    }
    giveFocus(shell_.rememberedFocus);
}

void MainWindow::openHelpContents()
{
    menuPrologue();
    platform_.OpenHelpContents();
}

void MainWindow::openHelpSearch()
{
    menuPrologue();
    platform_.OpenHelpSearch();
}

void MainWindow::generate()
{
    shell_.rememberedFocus = CommandId::GenerateButton;
    giveFocus(CommandId::GenerateButton);
    panel_->showHint(Hint::Generate);
    if (const auto refusal = CheckGenerateRequest(state_.settings)) {
        reportError(*refusal);
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    PosixFileOpener disk;
    // A text or 3-D model source is drawn or rendered (a model at the
    // Model View's size and view) and read as a depth map; the settings
    // that makes for the run are for this run only.
    SceneFiles files(disk);
    WindowMessages messages(*this);
    const GenerationSettings chosen = state_.settings;
    Status prepared = PrepareTextSource(state_, files);
    if (prepared) prepared = PrepareSceneSource(disk, state_, files);
    if (!prepared) {
        // Refused as a header the run could not read.
        messages.ReportError(prepared.message());
        messages.ReportError(Message{messages::kRunStep, messages::kReadingSourceHeader});
    } else {
        GenerateStereogram(state_, JobEnvironment{files, messages, *panel_});  // it reports its own failures
    }
    state_.settings = chosen;
    QApplication::restoreOverrideCursor();
    panel_->showHint(Hint::Generate);
}

void MainWindow::chooseStyle(Hint hint, OutputStyle style)
{
    panelPrologue(hint);
    applyOutputStyle(style);
}

// The single place where the style changes, used by the constructor, the style buttons and a saved
// colour file. It does not touch the depth-factor or dots-per-inch flags, which do not depend on
// the style.
void MainWindow::applyOutputStyle(OutputStyle style)
{
    state_.settings.outputStyle = style;
    const auto check = [this, style](CommandId id, OutputStyle own) {
        // All four buttons are set on each call, so the one that was checked before is cleared and
        // exactly the matching one stays checked.
        panel_->button(id)->setChecked(style == own);
    };
    check(CommandId::BlackWhiteButton, OutputStyle::BlackWhiteRds);
    check(CommandId::RandomColorButton, OutputStyle::RandomColorRds);
    check(CommandId::CustomColorButton, OutputStyle::CustomColorRds);
    check(CommandId::DualImageButton, OutputStyle::DualImageStereogram);

    // Set before redrawStyleIcon, which paints the panel from this index at once. The About box
    // reads it too.
    shell_.currentIcon = StyleIconIndexOf(style);
    setWindowIcon(StyleIcon(shell_.currentIcon));
    panel_->redrawStyleIcon();

    // The dual-image style takes its dots from the background picture, so
    // the density does not apply there; the pattern width does everywhere.
    shell_.patternWidthActive = true;
    shell_.pixelDensityActive = style != OutputStyle::DualImageStereogram;
    updateActions();
    // Both boxes are repainted on every change: one may have to show its file's name and the other
    // to drop it. Going from custom colour to dual image does both at once.
    panel_->redrawFileNameBox(NameBox::ColorFile);
    panel_->redrawFileNameBox(NameBox::Background);
    panel_->redrawParameterLabels();
}

// Keeps the remembered focus and the hint in step with the field, and selects its text so that
// typing replaces the old number.
void MainWindow::enterField(CommandId id)
{
    rememberFocusedControl();
    panel_->showHint(HintOf(id));
    panel_->field(id)->selectAll();
}

void MainWindow::leaveField(CommandId id)
{
    rememberFocusedControl();
    const FieldBinding& binding = *BindingOf(id);
    NumberField* field = panel_->field(id);
    int& value = state_.settings.*binding.value;
    const FieldCommit commit = CommitNumberField(field->text().toStdString(), binding.range, value);
    if (!commit.accepted) platform_.Beep();
    value = commit.value;
    field->setText(QString::number(value));
    stateWatch_->noteChanges();
}

void MainWindow::changeEvent(QEvent* event)
{
    // Qt sends the same event for gaining and losing activation, so isActiveWindow() has to tell
    // the two apart.
    if (event->type() == QEvent::ActivationChange) {
        if (isActiveWindow()) activate();
        else deactivate();
    } else if (event->type() == QEvent::WindowStateChange && isMinimized()) {
        // Only minimising is handled here; on the way back the activation event restores the focus
        // and the hint.
        minimize();
    }
    QMainWindow::changeEvent(event);
}

// The focus comes first: if it lands on a number field, enterField makes that field's hint the
// current one, and the next line then shows it. For a button the hint from before is shown again.
void MainWindow::activate()
{
    giveFocus(shell_.rememberedFocus);
    panel_->showHint(shell_.currentHint);
}

// Leaving the program while typing in a number field commits the entry:
// the field loses the focus to Exit, just as on minimising.
void MainWindow::deactivate()
{
    // A remembered button has nothing to commit, so it is kept and gets the focus back on return.
    if (!IsNumberField(shell_.rememberedFocus)) return;
    minimize();
}

// Does not minimise the window itself; it puts the focus and the hint into the state the window
// should come back with.
void MainWindow::minimize()
{
    shell_.rememberedFocus = CommandId::ExitButton;
    giveFocus(CommandId::ExitButton);
    // Stored without painting, because the window is going out of use; activate() shows it later.
    shell_.currentHint = Hint::Exit;
}

// raise() does not restore a minimised window, so that case needs showNormal(). Activation is
// requested in both cases so that the keyboard follows.
void MainWindow::bringToFront()
{
    if (isMinimized()) {
        showNormal();
    } else {
        raise();
    }
    activateWindow();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    platform_.CloseHelp();
    // The preview goes with the window; its being open stays in the file.
    disconnect(preview_, &PreviewWindow::closedByUser, this, nullptr);
    preview_->hide();
    QMainWindow::closeEvent(event);
}

}  // namespace miragedots::shell
