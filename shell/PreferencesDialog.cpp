/*
 * Edits the viewer program and four default directories in settings_, a working copy loaded from
 * the settings file. A directory field hands its text to the copy when it loses the focus, and the
 * viewer chooser writes to the copy directly. Save checks the copy and then writes the file; a
 * refusal or a failed write leaves the dialog open with the entries intact. Each way out ends with
 * done(0), so the result code does not tell a save from a cancel.
 */
#include "shell/PreferencesDialog.h"

#include <QCloseEvent>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

#include "shell/DialogGeometry.h"
#include "shell/DialogSetup.h"
#include "shell/FileChoosers.h"
#include "shell/PanelDrawing.h"
#include "shell/PathText.h"
#include "engine/MessageTexts.h"

namespace miragedots::shell {
namespace {

// The template "ConfigureDialogBox", in dialog units.
constexpr DialogExtent kClientSize{240, 159};
constexpr DialogPlace kCancelPlace{133, 135, 42, 18};
constexpr DialogPlace kViewerButtonPlace{8, 15, 64, 14};
constexpr DialogPlace kViewerLabelPlace{80, 17, 153, 10};
constexpr DialogPlace kDirectoriesFramePlace{7, 42, 226, 85};
constexpr DialogPlace kSavePlace{60, 135, 42, 18};

// Ties a row of the form to the setting it edits. Building, showing, handing over and painting all
// work from this table, so a row's places and its setting are named just once.
struct DirectoryRow {
    const char* label;
    DialogPlace labelPlace;
    DialogPlace fieldPlace;
    std::string ShellSettings::*value;
};
// A row's index is also its field's index in fields_: fields_[2] is Background and writes
// backgroundDirectory. Another row needs another element in fields_ and a new last field in the
// Tab order.
constexpr std::array<DirectoryRow, 4> kDirectoryRows{{
    {"Source", {14, 57, 50, 8}, {68, 56, 157, 10}, &ShellSettings::sourceDirectory},
    {"Destination", {14, 73, 50, 8}, {68, 72, 157, 10}, &ShellSettings::destinationDirectory},
    {"Background", {14, 89, 50, 8}, {68, 88, 157, 10}, &ShellSettings::backgroundDirectory},
    {"Color", {14, 105, 50, 8}, {67, 104, 157, 10}, &ShellSettings::colorDirectory},
}};

constexpr const char* kWriteFailureCaption = messages::kProgram;

QLineEdit* AddDirectoryField(QWidget& parent, const DialogPlace& place)
{
    auto* field = new QLineEdit(&parent);
    field->setFrame(false);  // the sunken frame is drawn around it
    field->setTextMargins(0, 0, 0, 0);
    QPalette palette = field->palette();
    // Base is the colour a line edit fills its background with; taking the button colour makes the
    // field blend into the dialog's face.
    palette.setColor(QPalette::Base, palette.color(QPalette::Button));
    field->setPalette(palette);
    field->setGeometry(place.pixels());
    return field;
}

}  // namespace

// settings_ is loaded from location_, since the parameter has been moved from by then. Members are
// initialised in the order the class declares them, so location_ must be declared before
// settings_.
PreferencesDialog::PreferencesDialog(Platform& platform, SettingsLocation location, QWidget* parent)
    : QDialog(parent), platform_(platform), location_(std::move(location)), settings_(LoadSettings(location_))
{
    SetUpFixedDialog(*this, QStringLiteral("Preferences"), kClientSize.pixels());
    // Created in the template's order, which is also the Tab order.
    cancel_ = AddPushButton(*this, QStringLiteral("Cancel"), kCancelPlace);
    viewer_ = AddPushButton(*this, QStringLiteral("Viewer..."), kViewerButtonPlace);
    viewerLabel_ = AddLabel(*this, QString(), kViewerLabelPlace);
    for (size_t i = 0; i < kDirectoryRows.size(); ++i) {
        AddLabel(*this, QString::fromLatin1(kDirectoryRows[i].label), kDirectoryRows[i].labelPlace);
        fields_[i] = AddDirectoryField(*this, kDirectoryRows[i].fieldPlace);
        // Without the filter, text typed in a field would be lost once the focus moved on, since
        // save() itself collects only from the field that still has the focus.
        fields_[i]->installEventFilter(this);
    }
    save_ = AddPushButton(*this, QStringLiteral("&Save"), kSavePlace);
    setTabOrder(cancel_, viewer_);
    setTabOrder(viewer_, fields_[0]);
    for (size_t i = 0; i + 1 < fields_.size(); ++i) setTabOrder(fields_[i], fields_[i + 1]);
    setTabOrder(fields_[3], save_);

    connect(cancel_, &QPushButton::clicked, this, &PreferencesDialog::cancel);
    connect(viewer_, &QPushButton::clicked, this, &PreferencesDialog::chooseViewer);
    connect(save_, &QPushButton::clicked, this, &PreferencesDialog::save);

    showValues();
    cancel_->setFocus(Qt::OtherFocusReason);
}

void PreferencesDialog::showValues()
{
    viewerLabel_->setText(PathText(settings_.viewerProgram));
    for (size_t i = 0; i < kDirectoryRows.size(); ++i) {
        fields_[i]->setText(PathText(settings_.*kDirectoryRows[i].value));
        // Setting the text leaves the cursor at its end, which would scroll a long path; position
        // 0 shows its beginning.
        fields_[i]->setCursorPosition(0);
    }
}

// A field that loses the focus hands its text over to its directory.
bool PreferencesDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut) {
        for (size_t i = 0; i < fields_.size(); ++i)
            if (watched == fields_[i]) handOver(static_cast<int>(i));
    }
    // The event is passed on, so the line edit still does its own focus-out work.
    return QDialog::eventFilter(watched, event);
}

// Stores the text unchecked; a bad directory is not refused until save().
void PreferencesDialog::handOver(int field)
{
    const size_t i = static_cast<size_t>(field);
    settings_.*kDirectoryRows[i].value = PathBytes(fields_[i]->text());
}

void PreferencesDialog::chooseViewer()
{
    FileDialogRequest request = ViewerChooser();
    request.startDirectory = QDir::currentPath();
    // A cancelled chooser leaves both the copy and the label as they were. A chosen program goes
    // into the copy only and reaches the file with Save.
    if (const std::optional<QString> chosen = ChooseFileName(platform_, this, request)) {
        settings_.viewerProgram = PathBytes(*chosen);
        viewerLabel_->setText(*chosen);
    }
}

void PreferencesDialog::save()
{
    // The field being typed in hands its text over before the check, even
    // where moving the focus sends no event (a window that is not active).
    for (size_t i = 0; i < fields_.size(); ++i)
        if (fields_[i]->hasFocus()) handOver(static_cast<int>(i));
    // In an active window this makes the field hand over a second time, with the same text.
    save_->setFocus(Qt::OtherFocusReason);

    // The check comes before the write, so a refused directory does not reach the file.
    if (const std::optional<Message> refusal = FirstInvalidDirectory(settings_)) {
        platform_.ShowStopMessage(this, PathText(refusal->caption), PathText(refusal->text));
        return;
    }
    if (!SaveSettings(location_, settings_)) {
        platform_.ShowStopMessage(this, QString::fromLatin1(kWriteFailureCaption),
                                  QString::fromLatin1(messages::kCannotWriteSettings) + QLatin1Char('\n') + PathText(location_.settingsPath));
        return;
    }
    done(0);
}

void PreferencesDialog::cancel()
{
    // The focus moves before the reload because a field that loses it writes its text into
    // settings_. In the opposite order, the abandoned text would overwrite the value just loaded.
    cancel_->setFocus(Qt::OtherFocusReason);
    settings_ = LoadSettings(location_);
    done(0);
}

// QDialog turns Esc into reject(), so Esc gets the same reload as the button. cancel() ends with
// done() and not reject(), which would call back into here.
void PreferencesDialog::reject() { cancel(); }

// Replaces QDialog's own handler, which would go through reject(). The file is not written, and
// the copy is not reloaded.
void PreferencesDialog::closeEvent(QCloseEvent* event)
{
    done(0);
    event->accept();
}

void PreferencesDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    CentreOnPrimaryScreen(*this);
}

// The dialog draws the frames itself, from the same places that position the fields and the viewer
// label. Children paint over their parent, so a frame shows only where it lies outside its child.
void PreferencesDialog::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const PanelColors colors = PanelColors::From(palette());
    DrawGroupFrame(painter, colors, kDirectoriesFramePlace.panelRect(), QStringLiteral("Default Directories"), font());
    DrawSunkenFrame(painter, colors, SunkenFrameAround(kViewerLabelPlace.panelRect()));
    for (const DirectoryRow& row : kDirectoryRows)
        DrawSunkenFrame(painter, colors, SunkenFrameAround(row.fieldPlace.panelRect()));
}

}  // namespace miragedots::shell
