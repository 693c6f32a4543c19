/*
 * Starts a program, waits for it through WaitForChild and collects its exit code, peak memory and
 * output. Both streams go to files in a temporary folder, read once the program has ended, so long
 * output cannot stall on a full pipe. RunProcess spawns directly, while RunProcessWithin forks so
 * that it can set the memory limit before the new program starts.
 */
#include "tests/support/ProcessRunner.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "tests/support/ChildProcess.h"
#include "tests/support/TestFiles.h"

extern char** environ;

namespace miragedots::testing {
namespace {

// A file that cannot be opened reads as an empty string.
std::string Slurp(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& arguments,
                         const std::string& workingDirectory)
{
    // The folder lives until this function returns, by which time both files have been read into
    // the result.
    TemporaryDirectory dir;
    const std::string out = dir.Path("stdout"), err = dir.Path("stderr");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // A program that reads its input meets end of file at once instead of waiting.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // Actions run in the order added, and the program is started after them, so a relative program
    // path is looked up from the new directory.
    if (!workingDirectory.empty()) posix_spawn_file_actions_addchdir_np(&actions, workingDirectory.c_str());

    std::vector<char*> argv;
    // The pointers borrow the strings of `program` and `arguments`, which outlive the call; the
    // list must end in a null pointer.
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    ProcessResult result;
    pid_t pid = 0;
    // If the spawn fails there is no child to wait for, and exitCode stays -1.
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) == 0) {
        const ChildOutcome outcome = WaitForChild(pid);
        result.exitCode = outcome.exitCode;
        result.peakResidentBytes = outcome.peakResidentBytes;
    }
    posix_spawn_file_actions_destroy(&actions);
    result.standardOutput = Slurp(out);
    result.standardError = Slurp(err);
    return result;
}

namespace {

// The environment the limited program starts with: this one, under
// AddressSanitizer with the largest allocation set to the limit (the
// options already given come first; ours, last, win).
std::vector<std::string> LimitedEnvironment(size_t memoryLimitBytes)
{
    std::vector<std::string> variables;
    std::string sanitizerOptions;
    for (char** variable = environ; *variable != nullptr; ++variable) {
        const std::string text = *variable;
        // 13 is the length of "ASAN_OPTIONS=". The variable is held back here and added once at
        // the end, with a colon between the old options and ours.
        if (text.rfind("ASAN_OPTIONS=", 0) == 0) sanitizerOptions = text.substr(13) + ":";
        else variables.push_back(text);
    }
#if defined(__SANITIZE_ADDRESS__)
    // The shift turns bytes into whole megabytes: 67108864 becomes 64. A refused allocation
    // returns null rather than ending the program.
    sanitizerOptions += "allocator_may_return_null=1:max_allocation_size_mb=" + std::to_string(memoryLimitBytes >> 20);
#else
    (void)memoryLimitBytes;
#endif
    if (!sanitizerOptions.empty()) variables.push_back("ASAN_OPTIONS=" + sanitizerOptions);
    return variables;
}

}  // namespace

ProcessResult RunProcessWithin(size_t memoryLimitBytes, const std::string& program,
                               const std::vector<std::string>& arguments)
{
    TemporaryDirectory dir;
    const std::string out = dir.Path("stdout"), err = dir.Path("stderr");
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    // Built before the fork, and kept alive because envp points into these strings.
    std::vector<std::string> environment = LimitedEnvironment(memoryLimitBytes);
    std::vector<char*> envp;
    for (std::string& variable : environment) envp.push_back(variable.data());
    envp.push_back(nullptr);

    ProcessResult result;
    const pid_t pid = fork();
    if (pid == 0) {
        const int in = open("/dev/null", O_RDONLY);
        const int output = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int error = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (in < 0 || output < 0 || error < 0 || dup2(in, STDIN_FILENO) < 0 || dup2(output, STDOUT_FILENO) < 0 ||
            dup2(error, STDERR_FILENO) < 0)
            _exit(126);
#if !defined(__SANITIZE_ADDRESS__)
        // A fresh program's address space, held to the limit from its start.
        const rlimit bound{memoryLimitBytes, memoryLimitBytes};
        // The limit survives execve, which drops the address space copied from this process, so
        // nothing is added for it as RunInChild must.
        if (setrlimit(RLIMIT_AS, &bound) != 0) _exit(126);
#endif
        execve(program.c_str(), argv.data(), envp.data());
        // Reached only when execve fails; 127 tells that apart from the 126 of a failed setup.
        _exit(127);
    }
    if (pid > 0) {
        const ChildOutcome outcome = WaitForChild(pid);
        result.exitCode = outcome.exitCode;
        result.peakResidentBytes = outcome.peakResidentBytes;
    }
    result.standardOutput = Slurp(out);
    result.standardError = Slurp(err);
    return result;
}

ProcessResult RunCliIn(const std::string& workingDirectory, const std::string& arguments)
{
    std::vector<std::string> words{"--quiet"};
    std::istringstream line(arguments);
    // Splitting is on white space alone and quotes mean nothing, so no argument can contain a
    // space.
    for (std::string word; line >> word;) words.push_back(word);
    return RunProcess(MIRAGEDOTS_CLI, words, workingDirectory);
}

}  // namespace miragedots::testing
