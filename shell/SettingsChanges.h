#pragma once

#include <QObject>

#include "engine/GenerationSettings.h"
#include "job/ProgramState.h"
#include "shell/CommandIds.h"

namespace miragedots::shell {

// The Options menu's items: the setting each sets. False for any other
// command.
bool ApplyOptionCommand(CommandId id, GenerationSettings& settings);

// A number field: the values it accepts and the setting it fills.
struct FieldBinding {
    CommandId id;
    SettingRange range;
    int GenerationSettings::*value;
};
// Null for a command that is not a number field.
const FieldBinding* BindingOf(CommandId id);

// Where the window's changes to the program state meet: after every
// command, field commit or source handed over, the window asks the watch,
// which compares the state with the one it last told of and tells its
// followers (the preview) when they differ. Every field of the settings
// takes part (GenerationSettings compares them all), and the generator's
// place and the colour tables, which a Generate moves on, so a field or a
// command added later reaches the followers without wiring of its own.
class StateWatch : public QObject {
    Q_OBJECT

public:
    StateWatch(const ProgramState& state, QObject* parent);

    // Tells of the state if it changed since it was last told of.
    void noteChanges();
    const ProgramState& state() const { return state_; }

signals:
    void changed(const miragedots::ProgramState& state);

private:
    const ProgramState& state_;
    ProgramState told_;
};

}  // namespace miragedots::shell
