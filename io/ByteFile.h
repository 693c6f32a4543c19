#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace miragedots {

// An open file as the readers and writers see it: a byte stream that can
// rewind. Only a failed call is a failure; a read that delivers fewer bytes
// than asked for (the end of the file) is not.
class ByteFile {
public:
    virtual ~ByteFile() = default;

    // Moves to the given offset from the start; a position beyond the end
    // reads as the end of the file. False when the call failed.
    virtual bool SeekTo(uint64_t offset) = 0;
    bool SeekToStart() { return SeekTo(0); }
    // Reads up to `count` bytes into `buffer`, fewer only at the end of the
    // file. Returns the number delivered, or -1 when the call failed.
    virtual long long Read(uint8_t* buffer, size_t count) = 0;
    // Writes all `count` bytes. False when the call failed or could not
    // write them all (a full disk).
    virtual bool Write(const uint8_t* buffer, size_t count) = 0;
};

// Reads a whole record after zero-filling it, so the part a short read does
// not deliver reads as zero; only a failed call is a failure.
inline bool ReadRecord(ByteFile& file, uint8_t* record, size_t size)
{
    for (size_t i = 0; i < size; ++i) record[i] = 0;
    return file.Read(record, size) >= 0;
}

// Where the job's files come from. A real file system for the programs, a
// memory one for tests and fuzzing.
class FileOpener {
public:
    virtual ~FileOpener() = default;
    // An existing file, for reading; null when it cannot be opened.
    virtual std::unique_ptr<ByteFile> OpenForReading(const std::string& path) = 0;
    // Created, or truncated to zero length, for writing; null on failure.
    virtual std::unique_ptr<ByteFile> CreateForWriting(const std::string& path) = 0;
};

}  // namespace miragedots
