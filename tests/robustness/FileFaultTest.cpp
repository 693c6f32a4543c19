// Faults of the real file system, through the command line: destinations
// that cannot be created or written, sources that cannot be read, and the
// source or the colour file reached again under another name. Each gives its
// messages and exit status 1, and the files the run reads stay as they were.

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "testkit/DepthMapCanvas.h"
#include "tests/support/ProcessRunner.h"
#include "tests/support/TestFiles.h"

namespace miragedots {
namespace {

namespace fs = std::filesystem;
using testing::Bytes;

// Paths a case works with, inside its own temporary folder.
struct Scene {
    const testing::TemporaryDirectory& dir;
    std::string source;     // a valid depth map, made before the case's setup
    std::string colorFile;  // a valid colour file, likewise
};

struct Fault {
    std::string name;
    // Makes what the case needs; returns the command line's arguments.
    std::function<std::vector<std::string>(const Scene&)> setUp;
    std::string standardError;
    // The fault rests on file modes, which bind root only when the program
    // runs as another user: as root, the case runs the program as nobody.
    bool runsAsAnotherUser = false;
};

void PrintTo(const Fault& fault, std::ostream* out) { *out << fault.name; }

const char kMustDiffer[] = "MIRAGEDOTS: Source, Destination, and Background files must be different\n";
// The messages of a destination or source that would not open, the line
// after the first naming the file (the case's last or last but one
// argument, put in place of {destination} or {source}) and the system's
// reason.
std::string CannotCreate(int error)
{
    return std::string("Destination File Error: Unable to open destination file\n  {destination}: ") +
           std::strerror(error) + "\nError Message: Error trying to open Destination File\n";
}
std::string CannotOpenSource(int error)
{
    return std::string("Source File Error: Unable to open source file\n  {source}: ") + std::strerror(error) +
           "\nError Message: Error opening Source File\n";
}

std::string Replaced(std::string text, const std::string& placeholder, const std::string& value)
{
    if (const size_t at = text.find(placeholder); at != std::string::npos) text.replace(at, placeholder.size(), value);
    return text;
}

std::string Link(const Scene& scene, const std::string& name, bool symbolic)
{
    const std::string link = scene.dir.Path(name);
    const char* target = scene.source.c_str();
    const int made = symbolic ? ::symlink(target, link.c_str()) : ::link(target, link.c_str());
    EXPECT_EQ(made, 0) << link;
    return link;
}

const std::vector<Fault> kFaults = {
    {"DestinationInAMissingFolder",
     [](const Scene& s) { return std::vector<std::string>{s.source, s.dir.Path("missing/stereogram.bmp")}; },
     CannotCreate(ENOENT)},
    {"DestinationInAReadOnlyFolder",
     [](const Scene& s) {
         fs::create_directory(s.dir.Path("locked"));
         fs::permissions(s.dir.Path("locked"), fs::perms::owner_read | fs::perms::owner_exec |
                                                   fs::perms::group_read | fs::perms::group_exec |
                                                   fs::perms::others_read | fs::perms::others_exec);
         return std::vector<std::string>{s.source, s.dir.Path("locked/stereogram.bmp")};
     },
     CannotCreate(EACCES), true},
    // A path through a regular file (ENOTDIR), whoever asks.
    {"DestinationUnderARegularFile",
     [](const Scene& s) { return std::vector<std::string>{s.source, s.colorFile + "/stereogram.bmp"}; },
     CannotCreate(ENOTDIR)},
    {"SourceUnderARegularFile",
     [](const Scene& s) { return std::vector<std::string>{s.colorFile + "/depth.bmp", s.dir.Path("stereogram.bmp")}; },
     CannotOpenSource(ENOTDIR)},
    // Not even root may create files in /proc (whose temporary file is not
    // found).
    {"DestinationInAFolderNoOneMayWrite",
     [](const Scene& s) { return std::vector<std::string>{s.source, "/proc/miragedots-stereogram.bmp"}; },
     CannotCreate(ENOENT)},
    // /dev/full takes nothing: the disk is full at the first write.
    {"DiskFullUnderABmpDestination", [](const Scene& s) { return std::vector<std::string>{s.source, "/dev/full"}; },
     "Destination File Error: Unable to write destination BITMAPFILEHEADER\n"
     "Error Message: Error trying to write to Destination File\n"},
    {"DiskFullUnderATargaDestination",
     [](const Scene& s) {
         const std::string grey = s.dir.Path("depth.tga");
         // 3 x 2 grey Targa.
         testing::WriteWholeFile(grey, {0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 2, 0, 8, 0, 1, 2, 3, 4, 5, 6});
         const std::string full = s.dir.Path("full.tga");
         EXPECT_EQ(::symlink("/dev/full", full.c_str()), 0);
         return std::vector<std::string>{grey, full};
     },
     "Destination File Error: Unable to write destination TARGAFILEHEADER\n"
     "Error Message: Error trying to write to Destination File\n"},
    {"SourceWithoutReadPermission",
     [](const Scene& s) {
         fs::permissions(s.source, fs::perms::owner_write);
         return std::vector<std::string>{s.source, s.dir.Path("stereogram.bmp")};
     },
     CannotOpenSource(EACCES), true},
    // Opens, but every read fails (nothing is mapped at address 0), for
    // root too.
    {"SourceWhoseReadsFail",
     [](const Scene& s) { return std::vector<std::string>{"/proc/self/mem", s.dir.Path("stereogram.bmp")}; },
     "Source File Error: Unable to read source BITMAPFILEHEADER\n"
     "Error Message: Error trying to read Source File header\n"},
    // A file already there that may not be written is not replaced.
    {"DestinationIsAReadOnlyFile",
     [](const Scene& s) {
         const std::string kept = s.dir.Path("kept.bmp");
         fs::copy_file(s.source, kept);
         fs::permissions(kept, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
         return std::vector<std::string>{s.source, kept};
     },
     CannotCreate(EACCES), true},
    // Nor one in a folder where its replacement cannot be made.
    {"ExistingDestinationInAReadOnlyFolder",
     [](const Scene& s) {
         fs::create_directory(s.dir.Path("locked"));
         const std::string kept = s.dir.Path("locked/kept.bmp");
         fs::copy_file(s.source, kept);
         fs::permissions(kept, fs::perms::all);
         fs::permissions(s.dir.Path("locked"), fs::perms::owner_read | fs::perms::owner_exec |
                                                   fs::perms::group_read | fs::perms::group_exec |
                                                   fs::perms::others_read | fs::perms::others_exec);
         return std::vector<std::string>{s.source, kept};
     },
     CannotCreate(EACCES), true},
    {"DestinationIsAHardLinkToTheSource",
     [](const Scene& s) { return std::vector<std::string>{s.source, Link(s, "hard.bmp", false)}; }, kMustDiffer},
    {"SourceIsASymbolicLinkToTheDestination",
     [](const Scene& s) { return std::vector<std::string>{Link(s, "symbolic.bmp", true), s.source}; }, kMustDiffer},
    {"DestinationThroughALinkedFolder",
     [](const Scene& s) {
         EXPECT_EQ(::symlink(s.dir.path().c_str(), s.dir.Path("again").c_str()), 0);
         return std::vector<std::string>{s.source, s.dir.Path("again/depth.bmp")};
     },
     kMustDiffer},
    {"BackgroundIsAHardLinkToTheSource",
     [](const Scene& s) {
         return std::vector<std::string>{"--style", "dual", "--background", Link(s, "tile.bmp", false), s.source,
                                         s.dir.Path("stereogram.bmp")};
     },
     kMustDiffer},
    {"DestinationIsTheColourFile",
     [](const Scene& s) {
         return std::vector<std::string>{"--style", "custom", "--color-file", s.colorFile, s.source, s.colorFile};
     },
     "MIRAGEDOTS: Destination and Color files must be different\n"},
    {"DestinationIsASymbolicLinkToTheBackground",
     [](const Scene& s) {
         const std::string tile = s.dir.Path("tile.bmp");
         fs::copy_file(s.source, tile);
         const std::string link = s.dir.Path("tile-link.bmp");
         EXPECT_EQ(::symlink(tile.c_str(), link.c_str()), 0);
         return std::vector<std::string>{"--style", "dual", "--background", tile, s.source, link};
     },
     kMustDiffer},
};

// Every regular file under the folder (links to files followed) and its
// bytes, where the test may read them.
std::map<std::string, std::optional<Bytes>> FilesUnder(const std::string& folder)
{
    std::map<std::string, std::optional<Bytes>> files;
    for (const fs::directory_entry& entry :
         fs::recursive_directory_iterator(folder, fs::directory_options::skip_permission_denied)) {
        if (!fs::is_regular_file(entry.path())) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        files[entry.path().string()] =
            in ? std::optional<Bytes>(Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()))
               : std::nullopt;
    }
    return files;
}

class FileFaultTest : public ::testing::TestWithParam<Fault> {};

TEST_P(FileFaultTest, GivesItsMessagesAndLeavesWhatItReadsAlone)
{
    const Fault& fault = GetParam();

    testing::TemporaryDirectory dir;
    examples::DepthMapCanvas canvas(40, 12);
    canvas.FillRect(10, 2, 30, 10, 12);
    const Scene scene{dir, dir.Path("depth.bmp"), dir.Path("colors.mdc")};
    ASSERT_TRUE(canvas.Save(scene.source));
    const Bytes before = testing::ReadWholeFile(scene.source);
    const std::string colorText = "RED 0 100 0 100\r\nBLACK 50 50 50";
    const Bytes colors(colorText.begin(), colorText.end());
    testing::WriteWholeFile(scene.colorFile, colors);

    std::vector<std::string> arguments = fault.setUp(scene);
    const std::string destination = arguments.back();
    const bool destinationExisted = fs::exists(destination);
    const auto filesBefore = FilesUnder(dir.path());

    std::string program = MIRAGEDOTS_CLI;
    if (fault.runsAsAnotherUser && ::geteuid() == 0) {
        // Root reads and writes whatever the modes say; nobody (65534) does
        // not. The program is copied into the folder, which nobody may enter,
        // so that it runs wherever it was built.
        ASSERT_TRUE(fs::exists("/usr/bin/setpriv")) << "setpriv (util-linux) runs the program as another user";
        const std::string copy = dir.Path("bin/miragedots-cli");
        fs::create_directory(dir.Path("bin"));
        fs::copy_file(MIRAGEDOTS_CLI, copy);
        fs::permissions(dir.path(), fs::perms::others_read | fs::perms::others_exec, fs::perm_options::add);
        arguments.insert(arguments.begin(), {"--reuid=65534", "--regid=65534", "--clear-groups", "--", copy});
        program = "/usr/bin/setpriv";
    }
    const testing::ProcessResult run = testing::RunProcess(program, arguments);
    const std::string source = arguments[arguments.size() - 2];
    EXPECT_EQ(run.standardError, Replaced(Replaced(fault.standardError, "{destination}", destination), "{source}", source));
    EXPECT_EQ(run.exitCode, 1);

    fs::permissions(scene.source, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(testing::ReadWholeFile(scene.source), before);
    EXPECT_EQ(testing::ReadWholeFile(scene.colorFile), colors);
    // No file made or changed in the folder (the copy of the program aside),
    // and a destination elsewhere not made either.
    auto filesAfter = FilesUnder(dir.path());
    filesAfter.erase(dir.Path("bin/miragedots-cli"));
    ASSERT_EQ(filesAfter.size(), filesBefore.size());
    for (const auto& [path, bytes] : filesBefore) {
        ASSERT_TRUE(filesAfter.count(path)) << path << " is gone";
        if (bytes) {
            EXPECT_EQ(filesAfter[path], bytes) << path << " changed";
        }
    }
    if (!destinationExisted) {
        EXPECT_FALSE(fs::exists(destination)) << destination;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, FileFaultTest, ::testing::ValuesIn(kFaults),
                         [](const auto& info) { return info.param.name; });

// Past a file-size limit a write fails like on a full disk; the program is
// not ended by the signal that such a write raises, and the file it began
// is gone: the folder holds the depth map alone.
TEST(FileSizeLimitTest, AWriteBeyondTheLimitIsAFailedWrite)
{
    if (!fs::exists("/usr/bin/prlimit")) GTEST_SKIP() << "prlimit is not installed";
    testing::TemporaryDirectory dir;
    ASSERT_TRUE(examples::DepthMapCanvas(400, 300).Save(dir.Path("depth.bmp")));
    const testing::ProcessResult run = testing::RunProcess(
        "/usr/bin/prlimit", {"--fsize=2048", MIRAGEDOTS_CLI, dir.Path("depth.bmp"), dir.Path("stereogram.bmp")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.standardError,
              "Destination File Error: Unable to write destination image line\n"
              "Error Message: Error in writing Destination Line\n");
    EXPECT_EQ(FilesUnder(dir.path()).size(), 1u);
    EXPECT_FALSE(fs::exists(dir.Path("stereogram.bmp")));
}

}  // namespace
}  // namespace miragedots
