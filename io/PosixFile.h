#pragma once

#include "ByteFile.h"

namespace miragedots {

// Files of the real file system, through POSIX calls.
class PosixFileOpener : public FileOpener {
public:
    std::unique_ptr<ByteFile> OpenForReading(const std::string& path) override;
    std::unique_ptr<ByteFile> CreateForWriting(const std::string& path) override;
};

}  // namespace miragedots
