#pragma once

#include <array>

#include <QDialog>

#include "shell/Platform.h"
#include "shell/SettingsFile.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace miragedots::shell {

// "Preferences": the viewer program and the four choosers' starting
// directories, shown as saved in the settings file. "&Save" checks that
// every directory can be entered and writes the file; "Cancel" (or Esc)
// throws every change away; Close from the title bar keeps in memory what
// the fields have already handed over, without writing it.
class PreferencesDialog : public QDialog {
    Q_OBJECT

public:
    PreferencesDialog(Platform& platform, SettingsLocation location, QWidget* parent);

    // The values the program keeps once the dialog has ended.
    const ShellSettings& settings() const { return settings_; }

    QPushButton* cancelButton() const { return cancel_; }
    QPushButton* viewerButton() const { return viewer_; }
    QPushButton* saveButton() const { return save_; }
    QLabel* viewerLabel() const { return viewerLabel_; }
    // 0 source, 1 destination, 2 background, 3 colour.
    QLineEdit* directoryField(int index) const { return fields_[static_cast<size_t>(index)]; }

public slots:
    void reject() override;  // Esc: as "Cancel"

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void chooseViewer();
    void save();
    void cancel();
    void showValues();
    void handOver(int field);

    Platform& platform_;
    SettingsLocation location_;
    ShellSettings settings_;
    QPushButton* cancel_ = nullptr;
    QPushButton* viewer_ = nullptr;
    QPushButton* save_ = nullptr;
    QLabel* viewerLabel_ = nullptr;
    std::array<QLineEdit*, 4> fields_{};
};

}  // namespace miragedots::shell
