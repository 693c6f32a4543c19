#pragma once

#include <QDialog>

class QPushButton;

namespace miragedots::shell {

// "About MIRAGEDOTS": the current style's icon, the program's name and
// version, and a framed panel of lines about the program. Enter and OK
// close it, and so does Close from the title bar; Esc leaves it open.
class AboutBox : public QDialog {
    Q_OBJECT

public:
    // The icon is read from currentIcon whenever the box paints.
    AboutBox(const int& currentIcon, QWidget* parent);

    static constexpr int kClosedResult = 2;  // ended from the title bar

    QPushButton* okButton() const { return ok_; }

public slots:
    void reject() override;  // Esc: not a way out of this box

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    const int& currentIcon_;
    QPushButton* ok_ = nullptr;
};

}  // namespace miragedots::shell
