/*
 * Builds a modal dialog that gathers colour names in a list and writes them, with an optional
 * background, to a colour file. Swatch clicks append to the list widget, which is itself the store
 * of chosen colours: writeFile() reads it back row by row once save() has a path. save(), cancel()
 * and closeEvent() each set ending_ before calling done(), so code that runs when the dialog
 * finishes can already read the outcome. An abandoned or failed save leaves the dialog open with
 * its list intact.
 */
#include "shell/CreateColorDialog.h"

#include <optional>
#include <vector>

#include <QCloseEvent>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>

#include "colorfiles/ColorFileWriter.h"
#include "io/PosixFile.h"
#include "shell/DialogGeometry.h"
#include "shell/DialogSetup.h"
#include "shell/FileChoosers.h"
#include "shell/PathText.h"
#include "shell/SimpleComboBox.h"
#include "shell/SwatchDrawing.h"
#include "engine/MessageTexts.h"

namespace miragedots::shell {
namespace {

// The template "CreateColorDlgBox", in dialog units.
constexpr DialogExtent kClientSize{190, 164};
// At base units of 6 x 13 this place becomes x = 128 * 6 / 4 = 192, y = 24 * 13 / 8 = 39, 63
// pixels wide and 26 high.
constexpr DialogPlace kCancelPlace{128, 24, 42, 16};
constexpr DialogPlace kForegroundFramePlace{6, 6, 101, 150};
constexpr DialogPlace kListPlace{52, 21, 47, 112};
constexpr DialogPlace kClearPlace{51, 132, 49, 14};
constexpr DialogPlace kBackgroundFramePlace{116, 59, 66, 97};
constexpr DialogPlace kComboPlace{123, 71, 53, 77};
constexpr DialogPlace kSavePlace{128, 6, 42, 16};
constexpr int kSwatchSize = 14;

// The swatches in the template's order: two columns of eight.
struct SwatchPlace {
    BaseColor color;
    int x;
    int y;
};
// Each colour must appear exactly once: the constructor files the buttons under swatches_[color],
// so a missing colour would leave a null pointer there and a repeated one would replace the first
// button. Rows and columns step by 16 units, leaving 2 between swatches of 14.
constexpr std::array<SwatchPlace, kBaseColorCount> kSwatchPlaces{{
    {BaseColor::Red, 13, 20},     {BaseColor::Green, 13, 36},    {BaseColor::Blue, 13, 52},
    {BaseColor::Yellow, 13, 68},  {BaseColor::Cyan, 13, 84},     {BaseColor::Magenta, 13, 100},
    {BaseColor::Grey, 13, 116},   {BaseColor::White, 13, 132},   {BaseColor::LtRed, 29, 20},
    {BaseColor::LtGreen, 29, 36}, {BaseColor::LtBlue, 29, 52},   {BaseColor::LtYellow, 29, 68},
    {BaseColor::LtCyan, 29, 84},  {BaseColor::LtMagenta, 29, 100}, {BaseColor::LtGrey, 29, 116},
    {BaseColor::Black, 29, 132},
}};

QString NameOf(BaseColor color)
{
    // The name is a string_view, which need not end in a null, so its length is passed along.
    const std::string_view name = InfoOf(color).name;
    return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

// Names in order of enum value, so that an index in the background box is also a BaseColor;
// readBackgroundChoice() and the constructor's select() cast between the two.
QStringList BaseColorNames()
{
    QStringList names;
    for (int i = 0; i < kBaseColorCount; ++i) names.append(NameOf(static_cast<BaseColor>(i)));
    return names;
}

}  // namespace

SwatchButton::SwatchButton(BaseColor color, QWidget* parent) : QAbstractButton(parent), color_(color)
{
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(NameOf(color));
}

void SwatchButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const ColorTriple level = InfoOf(color_).level;
    // The focus is drawn as part of the swatch, since QAbstractButton paints nothing of its own.
    const SwatchLook look{QColor(level.red, level.green, level.blue), isDown(), hasFocus()};
    DrawSwatch(painter, PanelColors::From(palette()), PanelRect{0, 0, width(), height()}, look);
}

CreateColorDialog::CreateColorDialog(Platform& platform, std::string colorDirectory, BaseColor backgroundChoice,
                                     QWidget* parent)
    : QDialog(parent), platform_(platform), colorDirectory_(std::move(colorDirectory)),
      backgroundChoice_(backgroundChoice)
{
    SetUpFixedDialog(*this, QStringLiteral("Create Color File"), kClientSize.pixels());
    // Created in the template's order, which is also the Tab order.
    cancel_ = AddPushButton(*this, QStringLiteral("Cancel"), kCancelPlace);
    for (const SwatchPlace& place : kSwatchPlaces) {
        auto* swatch = new SwatchButton(place.color, this);
        swatch->setGeometry(DialogPlace{place.x, place.y, kSwatchSize, kSwatchSize}.pixels());
        connect(swatch, &SwatchButton::clicked, this, [this, color = place.color] { addColor(color); });
        // Indexed by colour value, not by position in kSwatchPlaces, so that swatch() can look a
        // button up directly.
        swatches_[static_cast<size_t>(place.color)] = swatch;
    }
    list_ = new QListWidget(this);
    list_->setFrameShape(QFrame::NoFrame);  // the sunken frame is drawn around it
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setFocusPolicy(Qt::ClickFocus);  // no tab stop
    QPalette listPalette = list_->palette();
    listPalette.setColor(QPalette::Base, listPalette.color(QPalette::Button));
    list_->setPalette(listPalette);
    list_->setGeometry(kListPlace.pixels());
    clear_ = AddPushButton(*this, QStringLiteral("Clear"), kClearPlace);
    background_ = new SimpleComboBox(BaseColorNames(), this);
    background_->setGeometry(kComboPlace.pixels());
    // The box opens on Black, not on the backgroundChoice passed in; that one stays in
    // backgroundChoice_ until cancel() reads the box.
    background_->select(static_cast<int>(BaseColor::Black));
    save_ = AddPushButton(*this, QStringLiteral("&Save"), kSavePlace);

    // Each setTabOrder() call puts its second widget right after its first, so the chain is built
    // front to back: Cancel, the swatches, Clear, the background box, Save.
    QWidget* previous = cancel_;
    for (const SwatchPlace& place : kSwatchPlaces) {
        setTabOrder(previous, swatches_[static_cast<size_t>(place.color)]);
        previous = swatches_[static_cast<size_t>(place.color)];
    }
    setTabOrder(previous, clear_);
    setTabOrder(clear_, background_);
    setTabOrder(background_, save_);

    connect(cancel_, &QPushButton::clicked, this, &CreateColorDialog::cancel);
    connect(clear_, &QPushButton::clicked, this, &CreateColorDialog::clear);
    connect(save_, &QPushButton::clicked, this, &CreateColorDialog::save);
    cancel_->setFocus(Qt::OtherFocusReason);
}

SwatchButton* CreateColorDialog::swatch(BaseColor color) const { return swatches_[static_cast<size_t>(color)]; }

// Repeats are allowed: clicking Red twice adds two rows. With 49 rows a click still adds the 50th;
// the next one beeps and changes nothing.
void CreateColorDialog::addColor(BaseColor color)
{
    if (list_->count() >= kMaxColors) {
        platform_.Beep();
        return;
    }
    list_->addItem(NameOf(color));
}

// Removes the selected row, or the whole list when no row is selected. Pressing Clear twice on a
// selected row therefore removes that row first and everything else second.
void CreateColorDialog::clear()
{
    const QList<QListWidgetItem*> selected = list_->selectedItems();
    if (selected.isEmpty()) {
        list_->clear();
        return;
    }
    // takeItem() hands the item over to the caller, so it has to be deleted here.
    delete list_->takeItem(list_->row(selected.first()));
    list_->clearSelection();  // what was removed was the selection; nothing else is
}

void CreateColorDialog::save()
{
    // Remembered before a message or file chooser can take the focus, and given back on the paths
    // where the dialog stays open.
    QWidget* focused = focusWidget();
    if (list_->count() == 0) {
        platform_.ShowStopMessage(this, QString::fromLatin1(kEmptyColorListCaption),
                                  QString::fromLatin1(kEmptyColorListText));
    } else {
        FileDialogRequest request = SaveColorFileChooser();
        request.startDirectory = PathText(colorDirectory_);
        if (const std::optional<QString> chosen = ChooseFileName(platform_, this, request)) {
            const std::string path = PathBytes(*chosen);
            if (writeFile(path)) {
                ending_ = Ending::Saved;
                savedPath_ = path;
                // The result code is the Ending's own value (Saved 0, Cancelled 1, Closed 2),
                // which does not match QDialog's Accepted and Rejected.
                done(static_cast<int>(Ending::Saved));
                return;
            }
        }
    }
    if (focused != nullptr) focused->setFocus(Qt::OtherFocusReason);
}

// The file is written under a temporary name beside the chosen one and
// renamed over it (as every destination is), so a failed save leaves an
// existing file as it was.
bool CreateColorDialog::writeFile(const std::string& path)
{
    std::vector<std::string> names;
    for (int row = 0; row < list_->count(); ++row) names.push_back(list_->item(row)->text().toStdString());
    // Stays empty when the box has no selection, which tells the writer that no background was
    // picked.
    std::optional<std::string> background;
    if (const std::optional<int> index = background_->selectedIndex())
        background = background_->itemText(*index).toStdString();

    PosixFileOpener files;
    const Status status = WriteColorFile(files, path, names, background, backgroundChoice_);
    // The failure is reported here, so save() only has to keep the dialog open on false.
    if (!status) {
        platform_.ShowStopMessage(this, QString::fromStdString(status.message().caption),
                                  QString::fromStdString(status.message().text));
    }
    return status.ok();
}

void CreateColorDialog::readBackgroundChoice()
{
    // With nothing selected, the earlier choice is kept.
    if (const std::optional<int> index = background_->selectedIndex()) backgroundChoice_ = static_cast<BaseColor>(*index);
}

void CreateColorDialog::cancel()
{
    readBackgroundChoice();
    ending_ = Ending::Cancelled;
    done(static_cast<int>(Ending::Cancelled));
}

// QDialog calls this on Esc. cancel() ends through done() and not through reject(), so the two do
// not call each other endlessly.
void CreateColorDialog::reject() { cancel(); }

// The base handler is not called, because it would go through reject() and so turn Close into
// Cancel, picking up the background colour.
void CreateColorDialog::closeEvent(QCloseEvent* event)
{
    ending_ = Ending::Closed;
    done(static_cast<int>(Ending::Closed));
    event->accept();
}

void CreateColorDialog::showEvent(QShowEvent* event)
{
    // The base handler may position the dialog itself, so the move has to follow it.
    QDialog::showEvent(event);
    if (parentWidget() != nullptr)
        move(CentredOnWindow(parentWidget()->window()->frameGeometry(), frameGeometry().size()));
}

void CreateColorDialog::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const PanelColors colors = PanelColors::From(palette());
    const QFont& font = this->font();
    DrawGroupFrame(painter, colors, kForegroundFramePlace.panelRect(), QStringLiteral("Foreground"), font);
    // At base units of 6 x 13 the list covers 78, 34 to 148, 216, so its frame runs from 76, 32 to
    // 148, 216.
    DrawSunkenFrame(painter, colors, SunkenFrameAround(kListPlace.panelRect()));
    DrawGroupFrame(painter, colors, kBackgroundFramePlace.panelRect(), QStringLiteral("Background"), font);
}

}  // namespace miragedots::shell
