#pragma once

#include <optional>
#include <vector>

#include <QString>
#include <QStringList>

class QWidget;

namespace miragedots::shell {

// One entry of a chooser's file-type list: what the user reads, and the
// patterns (separated by ';') it stands for.
struct FileFilter {
    QString description;
    QString patterns;
};

// What a file dialog shows and how it behaves.
struct FileDialogRequest {
    enum class Kind { Open, Save };  // Open: only existing files; Save: asks before replacing
    Kind kind = Kind::Open;
    QString title;
    std::vector<FileFilter> filters;  // the first one is selected
    QString defaultExtension;         // added to a typed name that has none, unless the chosen
                                      // file type has one pattern of its own ("*.tga": "tga")
    QString startDirectory;
};

// What a file dialog gives back: the path as the user left it (a typed name
// may lack its extension, see CompletedPath) and the file type chosen.
struct ChosenFile {
    QString path;
    size_t filter = 0;  // an index into the request's filters
};

// Everything the window asks of the desktop. The program uses the Qt
// implementation; the tests use a scripted one, so nothing modal ever waits
// for a person.
class Platform {
public:
    virtual ~Platform() = default;

    // A modal box with the stop icon; owner null for a box without a window.
    virtual void ShowStopMessage(QWidget* owner, const QString& caption, const QString& text) = 0;
    // The chosen file's full path and file type, or nothing when the dialog
    // was cancelled. The shell asks through ChooseFileName (FileChoosers.h).
    virtual std::optional<ChosenFile> ChooseFile(QWidget* owner, const FileDialogRequest& request) = 0;
    virtual void Beep() = 0;
    // Starts a program with these arguments, without a shell; false when it
    // could not be started (not found, not executable).
    virtual bool StartProgram(const QString& program, const QStringList& arguments) = 0;
    virtual void OpenHelpContents() = 0;
    virtual void OpenHelpSearch() = 0;
    virtual void CloseHelp() = 0;
};

}  // namespace miragedots::shell
