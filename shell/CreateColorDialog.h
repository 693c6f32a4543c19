#pragma once

#include <array>
#include <string>

#include <QAbstractButton>
#include <QDialog>

#include "colorfiles/BaseColors.h"
#include "shell/Platform.h"

class QListWidget;
class QPushButton;

namespace miragedots::shell {

class SimpleComboBox;

// One colour swatch of the Create Color File dialog, drawn by DrawSwatch.
class SwatchButton : public QAbstractButton {
    Q_OBJECT

public:
    SwatchButton(BaseColor color, QWidget* parent);
    BaseColor color() const { return color_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    BaseColor color_;
};

// "Create Color File": the user clicks swatches to list up to 50 colours,
// from the top of the picture to its bottom, picks a background colour and
// saves them as a colour definition file. Cancel (or Esc) keeps only the
// background colour, for the random-colour style to favour; Close from the
// title bar keeps nothing.
class CreateColorDialog : public QDialog {
    Q_OBJECT

public:
    enum class Ending { Saved, Cancelled, Closed };

    static constexpr int kMaxColors = 50;

    CreateColorDialog(Platform& platform, std::string colorDirectory, BaseColor backgroundChoice, QWidget* parent);

    // What the program takes over once the dialog has ended.
    Ending ending() const { return ending_; }
    const std::string& savedPath() const { return savedPath_; }  // when Saved
    BaseColor backgroundChoice() const { return backgroundChoice_; }

    SwatchButton* swatch(BaseColor color) const;
    QListWidget* colorList() const { return list_; }
    SimpleComboBox* backgroundBox() const { return background_; }
    QPushButton* clearButton() const { return clear_; }
    QPushButton* saveButton() const { return save_; }
    QPushButton* cancelButton() const { return cancel_; }

public slots:
    void reject() override;  // Esc: as Cancel

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void addColor(BaseColor color);
    void clear();
    void save();
    void cancel();
    bool writeFile(const std::string& path);
    void readBackgroundChoice();

    Platform& platform_;
    std::string colorDirectory_;
    BaseColor backgroundChoice_;
    Ending ending_ = Ending::Closed;
    std::string savedPath_;
    std::array<SwatchButton*, kBaseColorCount> swatches_{};
    QListWidget* list_ = nullptr;
    SimpleComboBox* background_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* clear_ = nullptr;
    QPushButton* save_ = nullptr;
};

}  // namespace miragedots::shell
