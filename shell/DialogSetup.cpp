/*
 * Gives the dialogs their common window set-up and creates their controls at places given in
 * dialog units. Each control is a child of the widget passed in, which owns and deletes it; the
 * returned pointers are for wiring up only. SetUpFixedDialog() belongs before the dialog is shown,
 * since changing window flags hides a visible window and modality does not change while it is
 * open.
 */
#include "shell/DialogSetup.h"

#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>

#include "imagefiles/SourceImageInfo.h"
#include "shell/DialogGeometry.h"
#include "shell/FramedButton.h"
#include "shell/PanelFonts.h"

namespace miragedots::shell {

void SetUpFixedDialog(QDialog& dialog, const QString& title, QSize clientSize)
{
    dialog.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint);
    dialog.setWindowTitle(title);
    dialog.setModal(true);
    dialog.setFixedSize(clientSize);
    dialog.setSizeGripEnabled(false);
    dialog.setFont(MakeDialogFont());
    // Labels and the dialog itself sit on the button face, as the panel does.
    QPalette palette = dialog.palette();
    palette.setColor(QPalette::Window, palette.color(QPalette::Button));
    dialog.setPalette(palette);
    dialog.setAutoFillBackground(true);
}

void CentreOnPrimaryScreen(QWidget& window)
{
    // Uses the whole screen, task bars included. The frame's size is known only once the window
    // has been shown.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        window.move(CentredOnScreen(screen->geometry(), window.frameGeometry().size()));
}

QPushButton* AddPushButton(QWidget& parent, const QString& text, const DialogPlace& place)
{
    auto* button = new FramedButton(text, &parent);
    // Push buttons in a QDialog are auto-default unless told otherwise, which would let Enter
    // press one that does not have the focus.
    button->setAutoDefault(false);
    button->setDefault(false);
    button->setGeometry(place.pixels());
    return button;
}

QLabel* AddLabel(QWidget& parent, const QString& text, const DialogPlace& place)
{
    auto* label = new QLabel(&parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setWordWrap(false);
    label->setGeometry(place.pixels());
    return label;
}

QLabel* AddFieldLabel(QWidget& parent, const QString& text, const DialogPlace& place, QWidget* field)
{
    auto* label = new QLabel(text, &parent);
    label->setTextFormat(Qt::PlainText);
    label->setGeometry(place.pixels());
    // QLabel treats "&" as a shortcut mark only when it has a buddy; AddLabel() sets none, so
    // there it is shown as typed.
    label->setBuddy(field);
    return label;
}

QSpinBox* AddNumberField(QWidget& parent, const DialogPlace& place, int minimum, int maximum)
{
    auto* field = new QSpinBox(&parent);
    field->setRange(minimum, maximum);
    field->setGeometry(place.pixels());
    return field;
}

// The width field is made before its label, which needs it as buddy. Values are set after the
// range and clamped to it, so a width of 0 shows as 1.
SizeFields AddSizeRow(QWidget& parent, const SizeRowPlaces& places, int width, int height)
{
    SizeFields fields{};
    fields.width = AddNumberField(parent, places.width, 1, kMaxSourceWidth);
    fields.width->setValue(width);
    AddFieldLabel(parent, QStringLiteral("&Size:"), places.label, fields.width);
    AddLabel(parent, QStringLiteral("\u00d7"), places.times);
    fields.height = AddNumberField(parent, places.height, 1, kMaxSourceHeight);
    fields.height->setValue(height);
    AddLabel(parent, QStringLiteral("pixels"), places.unit);
    return fields;
}

}  // namespace miragedots::shell
