#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "ByteFile.h"

namespace miragedots {

// Files held in memory by name, for tests and fuzzing. Reads and writes
// can be made to fail at a chosen call, to reach every failure path. A file
// created for writing takes its name only when committed, as on disk; until
// then the name keeps what it had.
class MemoryFileSystem : public FileOpener {
public:
    using Bytes = std::vector<uint8_t>;

    void Put(const std::string& path, Bytes bytes);
    bool Exists(const std::string& path) const;
    std::optional<Bytes> Get(const std::string& path) const;
    // The bytes written so far to the latest file created for the name,
    // committed or not: what a writer put out, whether or not the name
    // took it. None when no file was created for the name.
    std::optional<Bytes> Written(const std::string& path) const;

    // The n-th read (or write, or commit) call from now on, counted from 1
    // over all files, fails; 0 means none does.
    void FailReadCall(int n) { failReadAt_ = n; }
    void FailWriteCall(int n) { failWriteAt_ = n; }
    void FailCommitCall(int n) { failCommitAt_ = n; }
    // Paths that cannot be opened or created.
    void Deny(const std::string& path) { denied_.push_back(path); }

    std::unique_ptr<ByteFile> OpenForReading(const std::string& path) override;
    std::unique_ptr<DestinationFile> CreateForWriting(const std::string& path) override;

    int readCalls = 0;
    int writeCalls = 0;
    int commitCalls = 0;

private:
    friend class MemoryFile;
    bool IsDenied(const std::string& path) const;
    bool Commit(const std::string& path, const std::shared_ptr<Bytes>& bytes);

    // Guards the names for the frames of a sequence, made on threads of
    // their own. A copy of the file system has a lock of its own.
    struct Lock {
        std::mutex mutex;
        Lock() = default;
        Lock(const Lock&) {}
        Lock& operator=(const Lock&) { return *this; }
    };
    mutable Lock lock_;
    std::map<std::string, std::shared_ptr<Bytes>> files_;
    std::map<std::string, std::shared_ptr<Bytes>> written_;
    std::vector<std::string> denied_;
    int failReadAt_ = 0;
    int failWriteAt_ = 0;
    int failCommitAt_ = 0;
};

}  // namespace miragedots
