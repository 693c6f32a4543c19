#include "shell/FileChoosers.h"

#include <QFileInfo>

namespace miragedots::shell {
namespace {

std::vector<FileFilter> ImageFilters()
{
    return {{"Image Files (*.BMP;*.TGA)", "*.bmp;*.tga"},
            {"BMP Files (*.BMP)", "*.bmp"},
            {"TGA Files (*.TGA)", "*.tga"}};
}

std::vector<FileFilter> ColorFilters() { return {{"Color Files (*.MDC)", "*.mdc"}}; }

FileDialogRequest Chooser(FileDialogRequest::Kind kind, const char* title, std::vector<FileFilter> filters,
                          const char* extension)
{
    FileDialogRequest request;
    request.kind = kind;
    request.title = QString::fromLatin1(title);
    request.filters = std::move(filters);
    request.defaultExtension = QString::fromLatin1(extension);
    return request;
}

}  // namespace

FileDialogRequest SourceChooser()
{
    return Chooser(FileDialogRequest::Kind::Open, "Source File", ImageFilters(), "bmp");
}

FileDialogRequest DestinationChooser()
{
    return Chooser(FileDialogRequest::Kind::Save, "Destination File", ImageFilters(), "bmp");
}

FileDialogRequest BackgroundChooser()
{
    return Chooser(FileDialogRequest::Kind::Open, "Background File", ImageFilters(), "bmp");
}

FileDialogRequest ColorFileChooser()
{
    return Chooser(FileDialogRequest::Kind::Open, "Color File", ColorFilters(), "mdc");
}

FileDialogRequest BrowseChooser()
{
    return Chooser(FileDialogRequest::Kind::Open, "View Image", ImageFilters(), "bmp");
}

Message FileNotFoundMessage(const FileDialogRequest& chooser, const QString& path)
{
    const QString text = QStringLiteral("%1\nFile not found.\nPlease verify the correct file name was given.").arg(path);
    return Message{chooser.title.toStdString(), text.toStdString()};
}

FileDialogRequest ViewerChooser()
{
    // Programs carry no extension here, so "Programs" lists every file too.
    return Chooser(FileDialogRequest::Kind::Open, "Select Viewer", {{"Programs (*)", "*"}, {"All Files (*)", "*"}},
                   "");
}

FileDialogRequest SaveColorFileChooser()
{
    return Chooser(FileDialogRequest::Kind::Save, "Save Color File", {{"Color Files (*.mdc)", "*.mdc"}}, "mdc");
}

QString FolderOf(const QString& path) { return QFileInfo(path).absolutePath(); }

}  // namespace miragedots::shell
