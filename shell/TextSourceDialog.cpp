/*
 * Builds a fixed-size form from a set of text-picture values and reads it back on request. The
 * constructor fills the widgets once; after that the widgets hold the edits, while the stored
 * values stay untouched until an accepted check replaces them. Confirming takes one snapshot of
 * the fields, checks it and stores that same snapshot, so what was checked is what the caller
 * gets.
 */
#include "shell/TextSourceDialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>

#include "engine/MessageTexts.h"
#include "shell/DialogGeometry.h"
#include "shell/DialogSetup.h"

namespace miragedots::shell {
namespace {

// The dialog's places, in dialog units: a label column at the left, the
// fields beside it, the two buttons under them.
constexpr DialogExtent kClientSize{224, 132};
// Labels start two units below their fields, here 9 against 7, to line up with the text inside.
// The one-line rows follow 18 units apart: fields at 49, 67 and 85.
constexpr DialogPlace kTextLabelPlace{8, 9, 36, 8};
constexpr DialogPlace kTextPlace{48, 7, 168, 36};
constexpr DialogPlace kFontLabelPlace{8, 51, 36, 8};
constexpr DialogPlace kFontPlace{48, 49, 168, 12};
constexpr DialogPlace kBevelLabelPlace{8, 69, 36, 8};
constexpr DialogPlace kBevelPlace{48, 67, 40, 12};
constexpr DialogPlace kBevelUnitPlace{92, 69, 40, 8};
constexpr SizeRowPlaces kSizePlaces{{8, 87, 36, 8}, {48, 85, 40, 12}, {91, 87, 8, 8}, {100, 85, 40, 12}, {144, 87, 40, 8}};
// The button pair is centred: 62 units lie left of OK, and Cancel ends at 120 + 42 = 162, leaving
// 62 of the 224.
constexpr DialogPlace kOkPlace{62, 107, 42, 18};
constexpr DialogPlace kCancelPlace{120, 107, 42, 18};

}  // namespace

// The platform is kept by reference and must outlive the dialog.
TextSourceDialog::TextSourceDialog(Platform& platform, const TextSourceValues& values, QWidget* parent)
    : QDialog(parent), platform_(platform), values_(values)
{
    SetUpFixedDialog(*this, QStringLiteral("Text as Source"), kClientSize.pixels());
    text_ = new QPlainTextEdit(this);
    // Tab would otherwise be typed into the text, and the keyboard could not move on to the font.
    text_->setTabChangesFocus(true);
    text_->setGeometry(kTextPlace.pixels());
    text_->setPlainText(QString::fromStdString(values.text.text));
    AddFieldLabel(*this, QStringLiteral("&Text:"), kTextLabelPlace, text_);

    font_ = new QLineEdit(QString::fromStdString(values.text.font), this);
    font_->setGeometry(kFontPlace.pixels());
    // An empty field shows the font that shown() puts in for it.
    font_->setPlaceholderText(QString::fromLatin1(scene::kDefaultTextFont));
    AddFieldLabel(*this, QStringLiteral("&Font:"), kFontLabelPlace, font_);

    bevel_ = AddNumberField(*this, kBevelPlace, scene::kBevelRange.minimum, scene::kBevelRange.maximum);
    bevel_->setValue(values.text.bevel);
    AddFieldLabel(*this, QStringLiteral("&Bevel:"), kBevelLabelPlace, bevel_);
    AddLabel(*this, QStringLiteral("pixels"), kBevelUnitPlace);

    const SizeFields size = AddSizeRow(*this, kSizePlaces, values.width, values.height);
    width_ = size.width;
    height_ = size.height;

    ok_ = AddPushButton(*this, QStringLiteral("OK"), kOkPlace);
    ok_->setDefault(true);
    cancel_ = AddPushButton(*this, QStringLiteral("Cancel"), kCancelPlace);
    connect(ok_, &QPushButton::clicked, this, &TextSourceDialog::accept);
    connect(cancel_, &QPushButton::clicked, this, &TextSourceDialog::reject);
    text_->setFocus(Qt::OtherFocusReason);
    text_->selectAll();
}

TextSourceValues TextSourceDialog::shown() const
{
    TextSourceValues shown;
    shown.text.text = text_->toPlainText().toStdString();
    shown.text.font = font_->text().trimmed().toStdString();
    // Trimming comes first, so a font of blanks alone also becomes the default.
    if (shown.text.font.empty()) shown.text.font = scene::kDefaultTextFont;
    shown.text.bevel = bevel_->value();
    shown.width = width_->value();
    shown.height = height_->value();
    return shown;
}

// The two refusals the run would give, given here where they can be mended;
// whether the letters fit a pixel is left to the run, which draws them.
void TextSourceDialog::accept()
{
    const TextSourceValues candidate = shown();
    const auto refuse = [this](const Message& message, QWidget* field) {
        platform_.ShowStopMessage(this, QString::fromStdString(message.caption), QString::fromStdString(message.text));
        field->setFocus(Qt::OtherFocusReason);
    };
    if (const Status checked = scene::CheckTextSource(candidate.text); !checked) {
        // The message text alone tells which field is at fault; every refusal other than this one
        // sends the focus to the font.
        const bool textRefused = checked.message().text == messages::kTextHasNoLetters;
        refuse(checked.message(), textRefused ? static_cast<QWidget*>(text_) : font_);
        return;
    }
    // Stored before the dialog ends, so that whoever reacts to its end already reads the new
    // values.
    values_ = candidate;
    QDialog::accept();
}

void TextSourceDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    CentreOnPrimaryScreen(*this);
}

}  // namespace miragedots::shell
