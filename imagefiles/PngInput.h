#pragma once

#include "io/ByteFile.h"

struct spng_ctx;

namespace miragedots {

// A libspng decoder that pulls a ByteFile's bytes from its start, limited
// to pictures no larger than any source and to a few megabytes of
// ancillary chunks. Shared by the PNG source reader and PNG backgrounds.
class PngInput {
public:
    explicit PngInput(ByteFile& file) : file_(&file) {}
    ~PngInput();
    PngInput(const PngInput&) = delete;
    PngInput& operator=(const PngInput&) = delete;

    // A fresh decoder at the start of the file; false when there is no
    // memory for one or the file cannot go back to its start.
    bool Restart();
    spng_ctx* context() const { return context_; }

private:
    // Exactly `length` bytes, or the end of the file, or a failed read.
    static int Read(spng_ctx*, void* user, void* destination, size_t length);

    ByteFile* file_;
    spng_ctx* context_ = nullptr;
};

// True when the bytes begin with the PNG signature.
bool IsPngSignature(const uint8_t* start, size_t size);

}  // namespace miragedots
