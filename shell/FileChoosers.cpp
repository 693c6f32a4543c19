/*
 * Describes each file chooser as a request and turns the platform's answer into a finished path.
 * The chooser functions fill in title, filters, kind and default extension through Chooser(); the
 * caller may then set the starting directory and pass the request to ChooseFileName(). The answer
 * names a filter by its position in the request, so the same request must be used for asking and
 * for completing the path.
 */
#include "shell/FileChoosers.h"
#include "engine/MessageTexts.h"

#include <QFileInfo>

namespace miragedots::shell {
namespace {

// The combined entry comes first and holds two patterns, so a bare name under it takes the
// request's default extension; the single-pattern entries supply their own.
std::vector<FileFilter> ImageFilters()
{
    return {{"Image Files (*.BMP;*.TGA)", "*.bmp;*.tga"},
            {"BMP Files (*.BMP)", "*.bmp"},
            {"TGA Files (*.TGA)", "*.tga"}};
}

// Today's filters, then the depth maps of today's tools for the source and
// PNG for the stereogram and its background.
std::vector<FileFilter> SourceFilters()
{
    std::vector<FileFilter> filters = ImageFilters();
    filters.push_back({"Depth maps (*.png *.pgm *.ppm *.pfm *.jpg *.jpeg *.webp)",
                       "*.png;*.pgm;*.ppm;*.pfm;*.jpg;*.jpeg;*.webp"});
    filters.push_back({"3-D models (*.stl *.obj *.ply *.gltf *.glb)", "*.stl;*.obj;*.ply;*.gltf;*.glb"});
    return filters;
}

std::vector<FileFilter> PictureFilters()
{
    std::vector<FileFilter> filters = ImageFilters();
    filters.push_back({"PNG Files (*.png)", "*.png"});
    return filters;
}

// PNG is listed again by itself, although the depth map entry covers it, so that PNG files can be
// shown alone.
std::vector<FileFilter> ViewerFilters()
{
    std::vector<FileFilter> filters = SourceFilters();
    filters.push_back({"PNG Files (*.png)", "*.png"});
    return filters;
}

std::vector<FileFilter> ColorFilters() { return {{"Color Files (*.MDC)", "*.mdc"}}; }

// Leaves startDirectory untouched for the caller to fill in.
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
    return Chooser(FileDialogRequest::Kind::Open, "Source File", SourceFilters(), "bmp");
}

FileDialogRequest DestinationChooser()
{
    return Chooser(FileDialogRequest::Kind::Save, "Destination File", PictureFilters(), "bmp");
}

FileDialogRequest BackgroundChooser()
{
    return Chooser(FileDialogRequest::Kind::Open, "Background File", PictureFilters(), "bmp");
}

FileDialogRequest ColorFileChooser()
{
    return Chooser(FileDialogRequest::Kind::Open, "Color File", ColorFilters(), "mdc");
}

// The default extension is empty, so under the filters with several patterns or "*" a name without
// a dot is kept as typed.
FileDialogRequest RevealPictureChooser()
{
    return Chooser(FileDialogRequest::Kind::Open, "Reveal a Picture",
                   {{"Pictures (*.bmp *.tga *.png *.pgm *.ppm *.jpg *.jpeg *.webp)",
                     "*.bmp;*.tga;*.png;*.pgm;*.ppm;*.jpg;*.jpeg;*.webp"},
                    {"JPEG Files (*.jpg *.jpeg)", "*.jpg;*.jpeg"},
                    {"WebP Files (*.webp)", "*.webp"},
                    {"All Files (*)", "*"}},
                   "");
}

FileDialogRequest BrowseChooser()
{
    return Chooser(FileDialogRequest::Kind::Open, "View Image", ViewerFilters(), "bmp");
}

Message FileNotFoundMessage(const FileDialogRequest& chooser, const QString& path)
{
    // The path stands on the first line and the message text on the second.
    const QString text = path + QLatin1Char('\n') + QString::fromLatin1(messages::kFileNotFound);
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

// "*.png" gives "png". "*.bmp;*.tga" has two patterns and "*" has no extension, so both fall back
// to the default, as does a filter index past the end of the list.
QString ExtensionFor(const FileDialogRequest& request, size_t filter)
{
    if (filter < request.filters.size()) {
        const QString& patterns = request.filters[filter].patterns;
        // Drops the leading "*."; the result is used only after the checks below confirm that the
        // prefix was there and that a single plain extension follows.
        const QString own = patterns.mid(2);
        if (patterns.startsWith(QStringLiteral("*.")) && !own.contains(QLatin1Char(';')) &&
            !own.contains(QLatin1Char('*')))
            return own;
    }
    return request.defaultExtension;
}

QString CompletedPath(const FileDialogRequest& request, const ChosenFile& chosen)
{
    const QString extension = ExtensionFor(request, chosen.filter);
    // As the file dialogs do: a name holding no dot has no extension.
    if (extension.isEmpty() || QFileInfo(chosen.path).fileName().contains(QLatin1Char('.'))) return chosen.path;
    // With SourceChooser(), "face" becomes "face.tga" under the TGA filter and "face.bmp" under
    // the combined one. Only the file name is searched for a dot, so "my.dir/face" is still
    // completed, while "face.v2" stays as it is.
    return chosen.path + QLatin1Char('.') + extension;
}

// Open choosers are completed in the same way as Save ones, so the path returned can differ from
// the one the platform gave.
std::optional<QString> ChooseFileName(Platform& platform, QWidget* owner, const FileDialogRequest& request)
{
    const std::optional<ChosenFile> chosen = platform.ChooseFile(owner, request);
    if (!chosen) return std::nullopt;
    return CompletedPath(request, *chosen);
}

// A relative path is resolved against the current directory, so the result is absolute.
QString FolderOf(const QString& path) { return QFileInfo(path).absolutePath(); }

}  // namespace miragedots::shell
