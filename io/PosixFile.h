#pragma once

#include "ByteFile.h"

namespace miragedots {

// Files of the real file system, through POSIX calls. A destination is
// written to a temporary file beside its name (its name and six random
// letters after a dot) and renamed over the name at the commit.
class PosixFileOpener : public FileOpener {
public:
    std::unique_ptr<ByteFile> OpenForReading(const std::string& path) override;
    std::unique_ptr<DestinationFile> CreateForWriting(const std::string& path) override;
};

}  // namespace miragedots
