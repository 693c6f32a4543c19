/*
 * Shows the Model View as a fixed-size form over a private copy of the values. The constructor
 * fills the fields from the values it is given, and accept() reads them back into the copy.
 * Rejecting skips that step, so values() then returns what came in.
 */
#include "shell/ModelViewDialog.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include "shell/DialogGeometry.h"
#include "shell/DialogSetup.h"

namespace miragedots::shell {
namespace {

// The dialog's places, in dialog units: a label column at the left, the
// fields beside it, the two buttons under them.
constexpr DialogExtent kClientSize{184, 114};
constexpr SizeRowPlaces kSizePlaces{{8, 9, 36, 8}, {48, 7, 40, 12}, {91, 9, 8, 8}, {100, 7, 40, 12}, {144, 9, 36, 8}};
// An 8-unit label starts 2 units below the top of its 12-unit field, which puts both on one middle
// line: 27 + 4 and 25 + 6 are both 31.
constexpr DialogPlace kYawLabelPlace{8, 27, 36, 8};
constexpr DialogPlace kYawPlace{48, 25, 40, 12};
constexpr DialogPlace kYawUnitPlace{92, 27, 88, 8};
constexpr DialogPlace kPitchLabelPlace{8, 45, 36, 8};
constexpr DialogPlace kPitchPlace{48, 43, 40, 12};
constexpr DialogPlace kPitchUnitPlace{92, 45, 88, 8};
constexpr DialogPlace kPerspectivePlace{48, 61, 128, 12};
// The two buttons are centred as a pair: Cancel ends at 100 + 42 = 142, leaving 42 of the 184
// units free, as much as at the left of OK.
constexpr DialogPlace kOkPlace{42, 87, 42, 18};
constexpr DialogPlace kCancelPlace{100, 87, 42, 18};

// The turns the dialog offers, in degrees.
constexpr int kMostTurn = 360;

}  // namespace

ModelViewDialog::ModelViewDialog(const ModelViewValues& values, QWidget* parent) : QDialog(parent), values_(values)
{
    SetUpFixedDialog(*this, QStringLiteral("Model View"), kClientSize.pixels());
    const SizeFields size = AddSizeRow(*this, kSizePlaces, values.width, values.height);
    width_ = size.width;
    height_ = size.height;

    // The range goes in before the value, because a QSpinBox holds a value to the range it has at
    // that moment. The field also has to exist before its label, which is given the pointer.
    yaw_ = AddNumberField(*this, kYawPlace, -kMostTurn, kMostTurn);
    yaw_->setValue(values.yaw);
    AddFieldLabel(*this, QStringLiteral("&Yaw:"), kYawLabelPlace, yaw_);
    AddLabel(*this, QStringLiteral("degrees about its up axis"), kYawUnitPlace);
    pitch_ = AddNumberField(*this, kPitchPlace, -kMostTurn, kMostTurn);
    pitch_->setValue(values.pitch);
    AddFieldLabel(*this, QStringLiteral("&Pitch:"), kPitchLabelPlace, pitch_);
    AddLabel(*this, QStringLiteral("degrees, top towards you"), kPitchUnitPlace);

    perspective_ = new QCheckBox(QStringLiteral("P&erspective camera"), this);
    perspective_->setChecked(values.perspective);
    perspective_->setGeometry(kPerspectivePlace.pixels());

    ok_ = AddPushButton(*this, QStringLiteral("OK"), kOkPlace);
    // Enter presses the default button, so it goes through accept() just as a click does.
    ok_->setDefault(true);
    cancel_ = AddPushButton(*this, QStringLiteral("Cancel"), kCancelPlace);
    connect(ok_, &QPushButton::clicked, this, &ModelViewDialog::accept);
    connect(cancel_, &QPushButton::clicked, this, &ModelViewDialog::reject);
    width_->setFocus(Qt::OtherFocusReason);
}

void ModelViewDialog::accept()
{
    // The braces fill the struct by position, so the order must stay width, height, yaw, pitch,
    // perspective; two swapped numbers would still compile. This has to precede the base call,
    // which ends the dialog and lets the caller read values().
    values_ = ModelViewValues{width_->value(), height_->value(), yaw_->value(), pitch_->value(), perspective_->isChecked()};
    QDialog::accept();
}

void ModelViewDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    CentreOnPrimaryScreen(*this);
}

}  // namespace miragedots::shell
