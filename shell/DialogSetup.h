#pragma once

#include <QSize>
#include <QString>

#include "shell/DialogGeometry.h"

class QDialog;
class QLabel;
class QPushButton;
class QSpinBox;
class QWidget;

namespace miragedots::shell {

// A fixed-size modal dialog with a title bar and Close, nothing else in
// its frame, painted on the button face and lettered in the panel's face,
// in the regular weight.
void SetUpFixedDialog(QDialog& dialog, const QString& title, QSize clientSize);
// Moves a shown window, frame and all, to the middle of the primary screen
// (where there is one): the dialogs' place when they open.
void CentreOnPrimaryScreen(QWidget& window);

// Controls at their template places. The buttons are never default
// buttons unless made so and wear the panel's dotted focus frame
// (FramedButton); a label shows its text as it is, "&"
// included.
QPushButton* AddPushButton(QWidget& parent, const QString& text, const DialogPlace& place);
QLabel* AddLabel(QWidget& parent, const QString& text, const DialogPlace& place);
// A label whose "&" letter moves the focus to `field`, and a whole-number
// field of the given range: the small dialogs' rows of label and number.
QLabel* AddFieldLabel(QWidget& parent, const QString& text, const DialogPlace& place, QWidget* field);
QSpinBox* AddNumberField(QWidget& parent, const DialogPlace& place, int minimum, int maximum);

// The small dialogs' "&Size:" row (width, a times sign, height, "pixels"),
// the two fields a source picture's range and showing `width` and `height`.
struct SizeRowPlaces {
    DialogPlace label;
    DialogPlace width;
    DialogPlace times;
    DialogPlace height;
    DialogPlace unit;
};
struct SizeFields {
    QSpinBox* width;
    QSpinBox* height;
};
SizeFields AddSizeRow(QWidget& parent, const SizeRowPlaces& places, int width, int height);

}  // namespace miragedots::shell
