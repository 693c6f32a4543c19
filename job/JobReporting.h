#pragma once

#include <string>

#include "engine/Status.h"

namespace miragedots {

// Where a run's messages go: a modal box in the window, a line on stderr
// from the command line, a list in the tests. Boxes arrive in the order
// the user would see them.
class MessageReporter {
public:
    virtual ~MessageReporter() = default;
    virtual void ReportError(const Message& message) = 0;
    // Something the user should know of a run that goes on and ends as it
    // would have (a source shorter than its header says): one line of
    // text. The command line writes it to stderr; the window shows none.
    virtual void ReportWarning(const std::string& text) { static_cast<void>(text); }
};

// The hint line that doubles as the progress bar.
class ProgressReporter {
public:
    virtual ~ProgressReporter() = default;
    virtual void ClearStatusLine() = 0;
    // Line lineIndex (counted from 0) of `height` lines is done.
    virtual void ShowProgress(int lineIndex, int height) = 0;
};

}  // namespace miragedots
