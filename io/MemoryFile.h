#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ByteFile.h"

namespace miragedots {

// Files held in memory by name, for tests and fuzzing. Reads and writes
// can be made to fail at a chosen call, to reach every failure path.
class MemoryFileSystem : public FileOpener {
public:
    using Bytes = std::vector<uint8_t>;

    void Put(const std::string& path, Bytes bytes) { files_[path] = std::make_shared<Bytes>(std::move(bytes)); }
    bool Exists(const std::string& path) const { return files_.count(path) != 0; }
    std::optional<Bytes> Get(const std::string& path) const;

    // The n-th read (or write) call from now on, counted from 1 over all
    // files, fails; 0 means none does.
    void FailReadCall(int n) { failReadAt_ = n; }
    void FailWriteCall(int n) { failWriteAt_ = n; }
    // Paths that cannot be opened or created.
    void Deny(const std::string& path) { denied_.push_back(path); }

    std::unique_ptr<ByteFile> OpenForReading(const std::string& path) override;
    std::unique_ptr<ByteFile> CreateForWriting(const std::string& path) override;

    int readCalls = 0;
    int writeCalls = 0;

private:
    friend class MemoryFile;
    bool IsDenied(const std::string& path) const;

    std::map<std::string, std::shared_ptr<Bytes>> files_;
    std::vector<std::string> denied_;
    int failReadAt_ = 0;
    int failWriteAt_ = 0;
};

}  // namespace miragedots
