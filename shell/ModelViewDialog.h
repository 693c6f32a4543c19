#pragma once

#include <QDialog>

class QCheckBox;
class QPushButton;
class QSpinBox;

namespace miragedots::shell {

// What "Model View" holds: the picture a 3-D model source is rendered at,
// and the turn of the model before it is looked at.
struct ModelViewValues {
    int width = 1024;
    int height = 768;
    int yaw = 0;    // degrees about the model's vertical axis
    int pitch = 0;  // degrees, positive tips its top towards the viewer
    bool perspective = false;

    bool operator==(const ModelViewValues&) const = default;
};

// The field of view of the window's perspective camera, across the
// picture's shorter side.
inline constexpr double kWindowFieldOfView = 40;

// "Model View": the picture's size, yaw, pitch and a perspective camera on
// or off. "OK" ends it accepted, its values those shown; "Cancel", Esc and
// Close end it rejected, values as they came in.
class ModelViewDialog : public QDialog {
    Q_OBJECT

public:
    ModelViewDialog(const ModelViewValues& values, QWidget* parent);

    const ModelViewValues& values() const { return values_; }

    QSpinBox* widthField() const { return width_; }
    QSpinBox* heightField() const { return height_; }
    QSpinBox* yawField() const { return yaw_; }
    QSpinBox* pitchField() const { return pitch_; }
    QCheckBox* perspectiveBox() const { return perspective_; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void accept() override;

    ModelViewValues values_;
    QSpinBox* width_ = nullptr;
    QSpinBox* height_ = nullptr;
    QSpinBox* yaw_ = nullptr;
    QSpinBox* pitch_ = nullptr;
    QCheckBox* perspective_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

}  // namespace miragedots::shell
