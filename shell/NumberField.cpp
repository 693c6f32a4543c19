#include "shell/NumberField.h"

#include <QFocusEvent>
#include <QValidator>

namespace miragedots::shell {
namespace {

// The field does not scroll: an edit that would make the text wider than
// the field is refused.
class FitsWidthValidator : public QValidator {
public:
    explicit FitsWidthValidator(QLineEdit* field) : QValidator(field), field_(field) {}

    State validate(QString& text, int&) const override
    {
        const QMargins margins = field_->textMargins();
        const int room = field_->contentsRect().width() - margins.left() - margins.right() - 2 * kInnerMargin;
        return field_->fontMetrics().horizontalAdvance(text) <= room ? Acceptable : Invalid;
    }

private:
    static constexpr int kInnerMargin = 2;  // what a frameless line edit keeps free on each side
    QLineEdit* field_;
};

}  // namespace

NumberField::NumberField(CommandId id, QWidget* parent) : QLineEdit(parent), id_(id)
{
    setFrame(false);
    setValidator(new FitsWidthValidator(this));
    setFocusPolicy(Qt::StrongFocus);
    // A context menu would take the focus away and commit a half-typed entry.
    setContextMenuPolicy(Qt::NoContextMenu);
}

void NumberField::setActive(bool active)
{
    active_ = active;
    setFocusPolicy(active ? Qt::StrongFocus : Qt::NoFocus);
}

void NumberField::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    emit focusEntered(id_);
}

void NumberField::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    emit focusLeft(id_);
}

}  // namespace miragedots::shell
