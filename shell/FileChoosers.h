#pragma once

#include "engine/Status.h"
#include "shell/Platform.h"

namespace miragedots::shell {

// The file choosers of the window: title, file types, kind and default
// extension. The caller adds the starting directory.
FileDialogRequest SourceChooser();
FileDialogRequest DestinationChooser();
FileDialogRequest BackgroundChooser();
FileDialogRequest ColorFileChooser();
FileDialogRequest BrowseChooser();
// File > Reveal a Picture...: any picture the reveal reads, whatever its
// name.
FileDialogRequest RevealPictureChooser();
// The Preferences dialog's "Viewer...": any existing file.
FileDialogRequest ViewerChooser();
// The Create Color File dialog's Save; asks before replacing a file.
FileDialogRequest SaveColorFileChooser();

// The extension a name without one takes: the chosen file type's own when
// it has one pattern ("*.png": "png"), else the request's default.
QString ExtensionFor(const FileDialogRequest& request, size_t filter);

// The chosen path, a name without an extension given the one ExtensionFor
// says.
QString CompletedPath(const FileDialogRequest& request, const ChosenFile& chosen);

// Asks the platform's file dialog; the completed path, or nothing when the
// dialog was cancelled.
std::optional<QString> ChooseFileName(Platform& platform, QWidget* owner, const FileDialogRequest& request);

// What an open chooser says of a file that does not exist, with the
// chooser's title as caption.
Message FileNotFoundMessage(const FileDialogRequest& chooser, const QString& path);

// The folder of a chosen file, which becomes its chooser's starting
// directory for the rest of the run.
QString FolderOf(const QString& path);

}  // namespace miragedots::shell
