// The window's file commands: the choosers behind the file buttons, the
// source file handed over at start, and the View and Reveal items that show
// a chosen file or the depth hidden in one.
#include "shell/MainWindow.h"

#include <utility>

#include <QApplication>
#include <QFileInfo>
#include <QImage>

#include "engine/MessageTexts.h"
#include "io/FileNames.h"
#include "io/PosixFile.h"
#include "job/SourceKinds.h"
#include "job/TextSource.h"
#include "shell/FileChoosers.h"
#include "shell/MainPanel.h"
#include "shell/PathText.h"
#include "shell/PreviewWindow.h"
#include "shell/SettingsChanges.h"
#include "shell/SettingsFile.h"

namespace miragedots::shell {
namespace {

constexpr const char* kProgramName = messages::kProgram;
constexpr const char* kViewErrorCaption = messages::kViewError;

}  // namespace

void MainWindow::viewImage(const std::string& path)
{
    if (path.empty()) {
        reportError(Message{kProgramName, messages::kImageFileNameMissing});
        return;
    }
    // Read afresh each time, so a viewer saved in the preferences applies at once.
    const std::string viewer = ReadProfileString(shell_.location.settingsPath, "files", "viewer", kDefaultViewer);
    // Started without a shell, a viewer that is missing would otherwise fail unseen.
    if (!platform_.StartProgram(PathText(viewer), QStringList{PathText(path)}))
        reportError(Message{kViewErrorCaption, messages::kCannotStartViewer + std::string("\n") + viewer});
}

void MainWindow::browseImage()
{
    std::string directory = shell_.location.programDirectory;  // a copy: browsing changes no setting
    if (const auto chosen = runChooser(BrowseChooser(), directory)) viewImage(*chosen);
}

// The destination's hidden depth, revealed with the current settings into a
// PNG of its own, shown in the viewer as View > Destination File... shows
// the destination.
void MainWindow::revealDestination()
{
    const std::string& destination = state_.settings.destinationPath;
    if (destination.empty()) {
        reportError(Message{kProgramName, messages::kImageFileNameMissing});
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    std::string depthMap;
    const Status revealed = revealedMaps_.Reveal(destination, state_.settings, depthMap);
    QApplication::restoreOverrideCursor();
    if (!revealed) {
        reportError(revealed.message());
        return;
    }
    viewImage(depthMap);
}

// Any picture the program reads, a stereogram found anywhere: revealed
// without settings (the separations found, stretched over the greys) into
// a PNG of its own, and shown in the preview window, which opens for it.
void MainWindow::revealPicture()
{
    if (revealDirectory_.empty()) revealDirectory_ = shell_.location.programDirectory;
    const auto chosen = runChooser(RevealPictureChooser(), revealDirectory_);
    if (!chosen) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    std::string depthMap;
    const Status revealed = revealedMaps_.RevealPicture(*chosen, depthMap);
    QApplication::restoreOverrideCursor();
    if (!revealed) {
        reportError(revealed.message());
        return;
    }
    const QImage picture(PathText(depthMap));
    if (picture.isNull()) {
        viewImage(depthMap);
        return;
    }
    showPreview(true);
    preview_->showPicture(picture, QFileInfo(PathText(*chosen)).fileName());
}

std::optional<std::string> MainWindow::runChooser(FileDialogRequest request, std::string& directory)
{
    request.startDirectory = PathText(directory);
    const std::optional<QString> chosen = ChooseFileName(platform_, this, request);
    if (!chosen) return std::nullopt;
    directory = PathBytes(FolderOf(*chosen));
    return PathBytes(*chosen);
}

// What the file buttons share; a cancelled choice keeps the file and the
// folder already chosen.
void MainWindow::chooseFile(Hint hint, FileDialogRequest request, std::string& directory, std::string& path,
                            std::string& name)
{
    panelPrologue(hint);
    if (const auto chosen = runChooser(std::move(request), directory)) {
        path = *chosen;
        name = DisplayNameOf(*chosen);
    }
}

void MainWindow::finishFileChoice(NameBox box)
{
    panel_->redrawFileNameBox(box);
    giveFocus(shell_.rememberedFocus);
}

void MainWindow::chooseSource()
{
    GenerationSettings& s = state_.settings;
    const std::string before = s.sourcePath;
    chooseFile(Hint::SourceFile, SourceChooser(), shell_.settings.sourceDirectory, s.sourcePath, shell_.sourceName);
    if (s.sourcePath != before) state_.textSource.reset();  // a file chosen in place of the text
    finishSourceChoice();
}

// The chooser accepts only a file that exists, and says so in a box with its
// title as caption; a refused file, like a cancelled choice, keeps the
// source already chosen.
void MainWindow::openSourceFile(const QString& path)
{
    panelPrologue(Hint::SourceFile);
    if (QFileInfo(path).isFile()) {
        GenerationSettings& s = state_.settings;
        shell_.settings.sourceDirectory = PathBytes(FolderOf(path));
        s.sourcePath = PathBytes(path);
        shell_.sourceName = DisplayNameOf(s.sourcePath);
        state_.textSource.reset();
    } else {
        reportError(FileNotFoundMessage(SourceChooser(), path));
    }
    finishSourceChoice();
    stateWatch_->noteChanges();
}

void MainWindow::finishSourceChoice()
{
    GenerationSettings& s = state_.settings;
    if (state_.textSource) {
        UseTextSourceName(s, state_.textSource->text);
        shell_.sourceName = s.sourcePath;
    } else {
        PosixFileOpener files;
        SetSourceKinds(s, files);
    }
    applyDepthMappingRule();
    updateActions();
    panel_->redrawParameterLabels();
    finishFileChoice(NameBox::Source);
}

// Picking a source resets the mapping to its default; the depth factor
// applies only to a Targa source.
void MainWindow::applyDepthMappingRule()
{
    GenerationSettings& s = state_.settings;
    s.depthMapping = DefaultDepthMappingFor(s);
    shell_.depthFactorActive = TreatedAsTarga(s);
}

void MainWindow::chooseDestination()
{
    GenerationSettings& s = state_.settings;
    chooseFile(Hint::DestinationFile, DestinationChooser(), shell_.settings.destinationDirectory, s.destinationPath,
               shell_.destinationName);
    SetDestinationKinds(s);
    updateActions();
    finishFileChoice(NameBox::Destination);
}

void MainWindow::chooseBackground()
{
    GenerationSettings& s = state_.settings;
    chooseFile(Hint::BackgroundFile, BackgroundChooser(), shell_.settings.backgroundDirectory, s.backgroundPath,
               shell_.backgroundName);
    SetBackgroundKinds(s);
    updateActions();
    finishFileChoice(NameBox::Background);
}

void MainWindow::chooseColorFile()
{
    chooseFile(Hint::ColorFile, ColorFileChooser(), shell_.settings.colorDirectory, state_.settings.colorFilePath,
               shell_.colorFileName);
    finishFileChoice(NameBox::ColorFile);
}

}  // namespace miragedots::shell
