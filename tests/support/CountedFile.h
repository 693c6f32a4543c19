#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "io/ByteFile.h"

namespace miragedots::testing {

// A file read, adding the bytes it delivers to a count (shared by threads
// reading several files at once, hence atomic).
class CountedFile : public ByteFile {
public:
    CountedFile(std::unique_ptr<ByteFile> file, std::atomic<long long>& count) : file_(std::move(file)), count_(count) {}
    bool SeekTo(uint64_t offset) override { return file_->SeekTo(offset); }
    long long Read(uint8_t* buffer, size_t count) override
    {
        const long long read = file_->Read(buffer, count);
        if (read > 0) count_ += read;
        return read;
    }
    bool Write(const uint8_t* buffer, size_t count) override { return file_->Write(buffer, count); }

private:
    std::unique_ptr<ByteFile> file_;
    std::atomic<long long>& count_;
};

}  // namespace miragedots::testing
