#include "shell/QtPlatform.h"

#include <QApplication>
#include <QFileDialog>
#include <QGridLayout>
#include <QMessageBox>
#include <QProcess>
#include <QScreen>
#include <QSpacerItem>

#include "shell/FileChoosers.h"
#include "shell/HelpPlacement.h"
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

// After a modal box or dialog the window it belonged to is the active one
// again, so the focus given back shows (and its focus frame with it) even
// where no window manager hands the activation back.
void TakeBackActivation(QWidget* owner)
{
    if (owner != nullptr && owner->isVisible()) owner->window()->activateWindow();
}

// Room a title bar takes beside its caption: the icon and the buttons.
constexpr int kTitleBarExtras = 160;

}  // namespace

std::unique_ptr<QMessageBox> QtPlatform::MakeStopBox(QWidget* owner, const QString& caption, const QString& text)
{
    auto box = std::make_unique<QMessageBox>(QMessageBox::Critical, caption, text, QMessageBox::Ok, owner);
    // A box is as wide as its text; the window manager would cut a longer
    // caption. The title bar's font is the bold one on most desktops.
    QFont titleFont = box->font();
    titleFont.setBold(true);
    const int captionWidth = QFontMetrics(titleFont).horizontalAdvance(caption) + kTitleBarExtras;
    if (auto* grid = qobject_cast<QGridLayout*>(box->layout())) {
        grid->addItem(new QSpacerItem(captionWidth, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), grid->rowCount(),
                      0, 1, grid->columnCount());
    }
    return box;
}

QtPlatform::QtPlatform() = default;
QtPlatform::~QtPlatform() = default;

void QtPlatform::ShowStopMessage(QWidget* owner, const QString& caption, const QString& text)
{
    MakeStopBox(owner, caption, text)->exec();
    TakeBackActivation(owner);
}

std::optional<ChosenFile> QtPlatform::ChooseFile(QWidget* owner, const FileDialogRequest& request)
{
    QFileDialog dialog(owner, request.title, request.startDirectory);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    const QStringList filters = NameFilters(request.filters);
    dialog.setNameFilters(filters);
    if (!filters.isEmpty()) dialog.selectNameFilter(filters.first());
    // The dialog adds the chosen type's extension itself, so that it asks
    // before replacing the file the name will be. The type may come back as
    // it is shown, without its hidden details.
    const auto chosenFilter = [&dialog, &request, filters] {
        const QString selected = dialog.selectedNameFilter();
        for (size_t i = 0; i < request.filters.size(); ++i)
            if (selected == filters[static_cast<qsizetype>(i)] || selected == request.filters[i].description) return i;
        return size_t{0};
    };
    dialog.setDefaultSuffix(ExtensionFor(request, 0));
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [&dialog, &request, chosenFilter] { dialog.setDefaultSuffix(ExtensionFor(request, chosenFilter())); });
    if (request.kind == FileDialogRequest::Kind::Save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
    const bool chosen = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
    TakeBackActivation(owner);
    if (!chosen) return std::nullopt;
    return ChosenFile{dialog.selectedFiles().first(), chosenFilter()};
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

// The help opens beside the window it was asked from, not over it.
void QtPlatform::placeHelp()
{
    HelpWindow& window = help();
    const QWidget* asking = QApplication::activeWindow();
    if (window.isVisible() || asking == nullptr || asking == &window || asking->screen() == nullptr) return;
    window.setGeometry(HelpPlacement(asking->frameGeometry(), window.size(), asking->screen()->availableGeometry()));
}

void QtPlatform::OpenHelpContents()
{
    placeHelp();
    help().showContents();
}

void QtPlatform::OpenHelpSearch()
{
    placeHelp();
    help().showSearch();
}

void QtPlatform::CloseHelp() { help_.reset(); }

}  // namespace miragedots::shell
