#pragma once

#include <QFont>

namespace miragedots::shell {

// labelFont: a bold sans-serif of about 14 pixels from top to bottom, for
// the controls, the labels, the group title and the file names.
QFont MakeLabelFont();

// The dialogs' face: the label font's face and size in the regular weight,
// as their templates letter them.
QFont MakeDialogFont();

// hintFont: the smallest legible size of the same face, for the hint line.
QFont MakeHintFont();

}  // namespace miragedots::shell
