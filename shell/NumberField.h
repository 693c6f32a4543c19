#pragma once

#include <QLineEdit>

#include "shell/CommandIds.h"

namespace miragedots::shell {

// A borderless number entry of the panel (its frame is painted by the
// panel). It takes no more text than fits in its width, and while its
// parameter does not apply it takes no focus (the panel's keyboard rules
// refuse its clicks).
class NumberField : public QLineEdit {
    Q_OBJECT

public:
    NumberField(CommandId id, QWidget* parent);

    CommandId id() const { return id_; }
    bool isActive() const { return active_; }
    void setActive(bool active);

signals:
    void focusEntered(miragedots::shell::CommandId id);
    void focusLeft(miragedots::shell::CommandId id);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    CommandId id_;
    bool active_ = true;
};

}  // namespace miragedots::shell
