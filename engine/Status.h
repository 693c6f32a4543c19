#pragma once

#include <string>
#include <utility>

namespace miragedots {

// What went wrong, kept apart so tests and callers can tell causes apart
// without parsing the user-facing text.
enum class FailureKind {
    None,
    IoFailed,     // the system refused an open, read, write or seek
    Unsupported,  // a well-formed file of a kind we do not handle
    TooLarge,     // a size beyond our limits
    Malformed,    // contents that contradict themselves or the format
    Refused,      // settings or a request that cannot be carried out
    OutOfMemory,
};

// A message as the user sees it: a box caption and its text. A message
// about a file that would not open, or holds no picture we read, also
// says which file and why ("No such file or directory"): the command line
// writes that on a line of its own after the text; the window's box keeps
// to the text.
struct Message {
    std::string caption;
    std::string text;
    std::string filePath{};
    std::string fileReason{};  // empty: the message names no file

    // Equal when they show the same box; the command line's line about the
    // file is held to its own expectations by the tests that run it.
    bool operator==(const Message& other) const { return caption == other.caption && text == other.text; }
};

// Result of an operation that reports its own failure. Carries the message
// that the operation would show; no exceptions cross the core's interfaces.
class [[nodiscard]] Status {
public:
    static Status Ok() { return Status(); }
    static Status Fail(FailureKind kind, std::string caption, std::string text)
    {
        Status status;
        status.kind_ = kind;
        status.message_ = Message{std::move(caption), std::move(text)};
        return status;
    }

    // The same failure, with why its file could not be read (see Message).
    // A reader knows why and not the file's name, which the run that opened
    // the file adds with AboutFile.
    Status Because(std::string reason) const
    {
        Status status = *this;
        status.message_.fileReason = std::move(reason);
        return status;
    }
    Status AboutFile(std::string path) const
    {
        Status status = *this;
        status.message_.filePath = std::move(path);
        return status;
    }

    bool ok() const { return kind_ == FailureKind::None; }
    explicit operator bool() const { return ok(); }
    FailureKind kind() const { return kind_; }
    const Message& message() const { return message_; }

private:
    FailureKind kind_ = FailureKind::None;
    Message message_;
};

}  // namespace miragedots
