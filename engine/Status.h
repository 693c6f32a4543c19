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

// A message as the user sees it: a box caption and its text.
struct Message {
    std::string caption;
    std::string text;

    bool operator==(const Message&) const = default;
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

    bool ok() const { return kind_ == FailureKind::None; }
    explicit operator bool() const { return ok(); }
    FailureKind kind() const { return kind_; }
    const Message& message() const { return message_; }

private:
    FailureKind kind_ = FailureKind::None;
    Message message_;
};

}  // namespace miragedots
