#include "shell/QtPlatform.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QProcess>

#include "shell/HelpWindow.h"

namespace miragedots::shell {
namespace {

// "Image Files (*.BMP;*.TGA)" with patterns "*.bmp;*.tga" becomes a Qt
// filter whose hidden details carry the patterns.
QStringList NameFilters(const std::vector<FileFilter>& filters)
{
    QStringList names;
    for (const FileFilter& filter : filters) {
        QString patterns = filter.patterns;
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        names.append(filter.description + QStringLiteral(" (") + patterns + QLatin1Char(')'));
    }
    return names;
}

}  // namespace

QtPlatform::QtPlatform() = default;
QtPlatform::~QtPlatform() = default;

void QtPlatform::ShowStopMessage(QWidget* owner, const QString& caption, const QString& text)
{
    QMessageBox box(QMessageBox::Critical, caption, text, QMessageBox::Ok, owner);
    box.exec();
}

std::optional<QString> QtPlatform::ChooseFile(QWidget* owner, const FileDialogRequest& request)
{
    QFileDialog dialog(owner, request.title, request.startDirectory);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    const QStringList filters = NameFilters(request.filters);
    dialog.setNameFilters(filters);
    if (!filters.isEmpty()) dialog.selectNameFilter(filters.first());
    dialog.setDefaultSuffix(request.defaultExtension);
    if (request.kind == FileDialogRequest::Kind::Save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().first();
}

void QtPlatform::Beep() { QApplication::beep(); }

bool QtPlatform::StartProgram(const QString& program, const QStringList& arguments)
{
    return QProcess::startDetached(program, arguments);
}

HelpWindow& QtPlatform::help()
{
    if (!help_) help_ = std::make_unique<HelpWindow>();
    return *help_;
}

void QtPlatform::OpenHelpContents() { help().showContents(); }

void QtPlatform::OpenHelpSearch() { help().showSearch(); }

void QtPlatform::CloseHelp() { help_.reset(); }

}  // namespace miragedots::shell
