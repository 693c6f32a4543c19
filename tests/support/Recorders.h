/*
 * Implements a job's two reporting interfaces by appending each call to public vectors in the
 * order it arrives, so a caller can compare the sequence once the job is over.
 */
#pragma once

#include <string>
#include <vector>

#include "job/JobReporting.h"

namespace miragedots::testing {

// Keeps every message, and the progress calls as a compact log.
class RecordingMessages : public MessageReporter {
public:
    void ReportError(const Message& message) override { messages.push_back(message); }
    void ReportWarning(const std::string& text) override { warnings.push_back(text); }
    std::vector<Message> messages;
    std::vector<std::string> warnings;
};

class RecordingProgress : public ProgressReporter {
public:
    void ClearStatusLine() override { events.push_back("clear"); }
    void ShowProgress(int lineIndex, int height) override
    {
        // The index counts from zero but the log from one, so index 0 of 200 becomes "1/200".
        events.push_back(std::to_string(lineIndex + 1) + "/" + std::to_string(height));
    }
    std::vector<std::string> events;
};

}  // namespace miragedots::testing
