#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "io/MemoryFile.h"
#include "job/GenerateStereogram.h"
#include "tests/support/Recorders.h"

namespace miragedots::testing {

using Bytes = std::vector<uint8_t>;

Bytes ReadWholeFile(const std::string& path);
void WriteWholeFile(const std::string& path, const Bytes& bytes);

// A fresh directory under the system's temporary folder, removed with the
// object.
class TemporaryDirectory {
public:
    TemporaryDirectory();
    ~TemporaryDirectory();
    TemporaryDirectory(const TemporaryDirectory&) = delete;
    TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;
    std::string Path(const std::string& name) const { return path_ + "/" + name; }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// One run over memory files, with everything it reported.
struct RunRecord {
    JobOutcome outcome = JobOutcome::Failed;
    std::vector<Message> messages;
    std::vector<std::string> warnings;
    std::vector<std::string> progress;
    std::optional<LineScheduling> linesWent;  // unset: the run stopped before its lines
};

RunRecord RunInMemory(ProgramState& state, MemoryFileSystem& files, BufferAllocator* allocator = nullptr,
                      LineSynthesis* synthesis = nullptr, LineScheduling scheduling = LineScheduling::Automatic);

}  // namespace miragedots::testing
