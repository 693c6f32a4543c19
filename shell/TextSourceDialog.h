#pragma once

#include <QDialog>

#include "job/ProgramState.h"
#include "shell/Platform.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;

namespace miragedots::shell {

// What "Text as Source" holds: the words, their font and bevel, and the
// size of the picture they are drawn in.
using TextSourceValues = TextAsSource;

// "Text as Source": the text (several lines; a line also breaks at \n),
// the font, the bevel and the picture's size. "OK" refuses a text with
// nothing to draw and a font that is not installed, each in a box, and
// leaves the field to mend with the focus; otherwise it ends the dialog
// accepted, its values those shown. "Cancel", Esc and Close end it
// rejected, values as they came in.
class TextSourceDialog : public QDialog {
    Q_OBJECT

public:
    TextSourceDialog(Platform& platform, const TextSourceValues& values, QWidget* parent);

    const TextSourceValues& values() const { return values_; }

    QPlainTextEdit* textField() const { return text_; }
    QLineEdit* fontField() const { return font_; }
    QSpinBox* bevelField() const { return bevel_; }
    QSpinBox* widthField() const { return width_; }
    QSpinBox* heightField() const { return height_; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void accept() override;
    TextSourceValues shown() const;

    Platform& platform_;
    TextSourceValues values_;
    QPlainTextEdit* text_ = nullptr;
    QLineEdit* font_ = nullptr;
    QSpinBox* bevel_ = nullptr;
    QSpinBox* width_ = nullptr;
    QSpinBox* height_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

}  // namespace miragedots::shell
