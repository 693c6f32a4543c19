#pragma once

#include <optional>

#include <QStringList>
#include <QWidget>

class QKeyEvent;
class QLineEdit;
class QListWidget;

namespace miragedots::shell {

// A combo box whose list is always shown under its edit field. Only the
// list's selected item counts: clicking an item selects it and shows it in
// the field; typing selects the first item that begins with the typed text
// (letter case aside), or none. The keys move the choice as in any combo
// box: Up and Down by one item, PageUp and PageDown by a page of the list;
// Alt+Down (or F4), which opens a combo box's list, finds it open already.
class SimpleComboBox : public QWidget {
    Q_OBJECT

public:
    SimpleComboBox(const QStringList& items, QWidget* parent);

    std::optional<int> selectedIndex() const;
    QString itemText(int index) const;
    void select(std::optional<int> index);  // none clears the selection

    QLineEdit* edit() const { return edit_; }
    QListWidget* list() const { return list_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void selectByTypedText(const QString& text);
    bool moveChoice(const QKeyEvent& event);
    void choose(int row);

    QLineEdit* edit_ = nullptr;
    QListWidget* list_ = nullptr;
};

}  // namespace miragedots::shell
