/*
 * Gives tests real files in a throwaway directory, and runs whole jobs over memory files.
 * RunInMemory wires fresh recorders into a job environment, runs the job and copies what they
 * gathered into one record.
 */
#include "tests/support/TestFiles.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace miragedots::testing {

Bytes ReadWholeFile(const std::string& path)
{
    // A file that can't be opened reads as empty.
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteWholeFile(const std::string& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

TemporaryDirectory::TemporaryDirectory()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "miragedots-test-XXXXXX").string();
    // Replaces the X's in place, so afterwards the pattern holds the real directory name.
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TemporaryDirectory::~TemporaryDirectory()
{
    std::error_code ignored;
    // Restores the owner's rights first, since a directory left read-only would block removal. The
    // error code keeps both calls from throwing file system errors out of the destructor.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ignored);
    std::filesystem::remove_all(path_, ignored);
}

RunRecord RunInMemory(ProgramState& state, MemoryFileSystem& files, BufferAllocator* allocator,
                      LineSynthesis* synthesis, LineScheduling scheduling)
{
    RecordingMessages messages;
    RecordingProgress progress;
    LineScheduling taken = LineScheduling::Automatic;
    JobEnvironment environment{files, messages, progress, allocator, synthesis, scheduling, &taken};
    RunRecord record;
    record.outcome = GenerateStereogram(state, environment);
    // Automatic doubles as the mark for "nothing chosen", leaving linesWent unset.
    if (taken != LineScheduling::Automatic) record.linesWent = taken;
    record.messages = messages.messages;
    record.warnings = messages.warnings;
    record.progress = progress.events;
    return record;
}

}  // namespace miragedots::testing
