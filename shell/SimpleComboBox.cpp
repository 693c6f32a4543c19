/*
 * Keeps an edit field and the list below it in step. Typing goes through selectByTypedText, which
 * changes the selection but leaves the text alone; arrow and page keys are caught by the event
 * filter and go through moveChoice to choose, which changes both. The selection lives only in the
 * list, where selectedIndex reads it.
 */
#include "shell/SimpleComboBox.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>

namespace miragedots::shell {

SimpleComboBox::SimpleComboBox(const QStringList& items, QWidget* parent)
    : QWidget(parent), edit_(new QLineEdit(this)), list_(new QListWidget(this))
{
    list_->addItems(items);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setFocusPolicy(Qt::NoFocus);  // the field holds the focus for both
    setFocusProxy(edit_);
    setFocusPolicy(Qt::StrongFocus);

    connect(list_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        edit_->setText(item->text());
        edit_->setFocus(Qt::MouseFocusReason);
    });
    // textEdited is sent for the user's typing but not for setText, so choose and select can fill
    // the field without starting a search.
    connect(edit_, &QLineEdit::textEdited, this, &SimpleComboBox::selectByTypedText);
    edit_->installEventFilter(this);
}

bool SimpleComboBox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == edit_ && event->type() == QEvent::KeyPress && moveChoice(*static_cast<QKeyEvent*>(event)))
        return true;
    return QWidget::eventFilter(watched, event);
}

// Up and Down (Alt held or not) move from the selected item, or start at
// the first one; Alt+Down and F4 open the list, which is always open here.
bool SimpleComboBox::moveChoice(const QKeyEvent& event)
{
    const int key = event.key();
    const bool altHeld = (event.modifiers() & Qt::AltModifier) != 0;
    // Taken without moving the choice; returning true also keeps the key from the field.
    if (key == Qt::Key_F4 || (altHeld && (key == Qt::Key_Down || key == Qt::Key_Up))) return true;
    const int rowHeight = qMax(1, list_->sizeHintForRow(0));
    // One row less than fits, so a row stays in sight across a page: a viewport of 100 with rows
    // of 16 holds 6 and moves 5. The lower bound of 1 on the row height avoids dividing by zero or
    // a negative hint.
    const int page = qMax(1, list_->viewport()->height() / rowHeight - 1);
    int step = 0;
    switch (key) {
    case Qt::Key_Up: step = -1; break;
    case Qt::Key_Down: step = 1; break;
    case Qt::Key_PageUp: step = -page; break;
    case Qt::Key_PageDown: step = page; break;
    default: return false;
    }
    const std::optional<int> current = selectedIndex();
    // With nothing selected, each of the four keys lands on the first row. Otherwise the ends stop
    // the move: row 2 minus a page of 5 is -3, bounded to 0.
    const int row = current ? *current + step : 0;
    choose(qBound(0, row, list_->count() - 1));
    return true;
}

void SimpleComboBox::choose(int row)
{
    QListWidgetItem* item = list_->item(row);
    if (item == nullptr) return;
    list_->setCurrentItem(item);
    item->setSelected(true);
    list_->scrollToItem(item);
    edit_->setText(item->text());
    edit_->selectAll();
}

void SimpleComboBox::resizeEvent(QResizeEvent*)
{
    const int editHeight = QFontMetrics(edit_->font()).height() + 6;
    edit_->setGeometry(0, 0, width(), editHeight);
    list_->setGeometry(0, editHeight + 1, width(), height() - editHeight - 1);
}

std::optional<int> SimpleComboBox::selectedIndex() const
{
    // Asks for the selected item, not the current one, which can remain set after clearSelection.
    const QList<QListWidgetItem*> selected = list_->selectedItems();
    if (selected.isEmpty()) return std::nullopt;
    return list_->row(selected.first());
}

QString SimpleComboBox::itemText(int index) const { return list_->item(index)->text(); }

void SimpleComboBox::select(std::optional<int> index)
{
    if (!index) {
        list_->clearSelection();
        return;
    }
    QListWidgetItem* item = list_->item(*index);
    list_->setCurrentItem(item);
    item->setSelected(true);
    list_->scrollToItem(item, QAbstractItemView::PositionAtTop);
    edit_->setText(item->text());
}

void SimpleComboBox::selectByTypedText(const QString& text)
{
    // Each item starts with the empty text, so an emptied field skips the search and clears the
    // selection.
    for (int row = 0; !text.isEmpty() && row < list_->count(); ++row) {
        QListWidgetItem* item = list_->item(row);
        if (item->text().startsWith(text, Qt::CaseInsensitive)) {
            list_->setCurrentItem(item);
            item->setSelected(true);
            list_->scrollToItem(item, QAbstractItemView::PositionAtTop);
            return;
        }
    }
    list_->clearSelection();
}

}  // namespace miragedots::shell
