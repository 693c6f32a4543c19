// Fuzz target: a whole run, GenerateStereogram, from a fuzzed source (and
// background and colour file) to an in-memory destination. Input: as
// fuzz/GenerateInput.h reads it.

#include <string>
#include <vector>

#include "fuzz/GenerateInput.h"
#include "imagefiles/BmpFormat.h"
#include "imagefiles/TargaFormat.h"

using namespace miragedots;
using namespace miragedots::fuzz;

namespace {

bool IsCaption(const std::string& caption)
{
    for (const char* known : {"Source File Error", "Destination File Error", "Color File Error",
                              "Background File Error", "Error Message"})
        if (caption == known) return true;
    return false;
}

// The size the written header announces for the whole file.
uint64_t AnnouncedFileSize(const Bytes& file)
{
    if (file.size() >= 2 && file[0] == 'B' && file[1] == 'M') return file.size() >= 6 ? ReadU32(&file[2]) : 0;
    if (file.size() < kTargaHeaderSize) return 0;
    const uint64_t mapBytes = file[targa::header::colorMapType] != 0
                                  ? uint64_t{ReadU16(&file[targa::header::colorMapLength])} *
                                        targa::BytesForBits(file[targa::header::colorMapEntrySize])
                                  : 0;
    const uint64_t pixels =
        uint64_t{ReadU16(&file[targa::header::width])} * ReadU16(&file[targa::header::height]);
    return kTargaHeaderSize + file[targa::header::idLength] + mapBytes +
           pixels * targa::BytesForBits(file[targa::header::pixelDepth]);
}

void CheckCompleted(const ProgramState& state, const MemoryFileSystem& files, const Bytes& source)
{
    const auto written = files.Get(kDestination);
    FUZZ_CHECK(written.has_value());
    FUZZ_CHECK(written->size() == AnnouncedFileSize(*written));
    const Announced picture = AnnouncedSize(source, false);
    const Announced stereogram = AnnouncedSize(*written, true);
    FUZZ_CHECK(stereogram.width == picture.width && stereogram.height == picture.height);
    const bool bmp = written->size() >= 2 && (*written)[0] == 'B' && (*written)[1] == 'M';
    FUZZ_CHECK(state.settings.destinationIsTarga == !bmp);
}

void CheckFailed(const std::vector<Message>& shown, const MemoryFileSystem& files)
{
    FUZZ_CHECK(!shown.empty());
    for (const Message& m : shown) FUZZ_CHECK(IsCaption(m.caption) && !m.text.empty());
    // Every failure ends with the run's own message, except a line that
    // cannot be read, whose reader's message stands alone.
    const Message& last = shown.back();
    FUZZ_CHECK(last.caption == "Error Message" || last.text == "Unable to read source image line" ||
               last.text == "Unable to read background image line");
    // The destination takes its name only when the run completes.
    FUZZ_CHECK(!files.Exists(kDestination));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    InputBytes input(data, size);
    RunInput run = ReadRunInput(input);
    ProgramState& state = run.state;
    const Bytes& source = run.source;
    const Bytes& background = run.background;
    const Bytes& colors = run.colors;
    if (!WithinBudget(state, source, background)) return 0;

    MemoryFileSystem files;
    run.PutFiles(files);

    Messages messages;
    Progress progress;
    const JobEnvironment environment{files, messages, progress};
    const JobOutcome outcome = GenerateStereogram(state, environment);

    // Nothing the run only reads is ever changed.
    FUZZ_CHECK(files.Get(kSource) == source && files.Get(kBackground) == background && files.Get(kColors) == colors);
    if (outcome == JobOutcome::Completed) {
        FUZZ_CHECK(messages.shown.empty());
        CheckCompleted(state, files, source);
    } else {
        CheckFailed(messages.shown, files);
    }
    return 0;
}
