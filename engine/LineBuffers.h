#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace miragedots {

// Where the job's line buffers come from; tests substitute one that fails.
class BufferAllocator {
public:
    virtual ~BufferAllocator() = default;
    // A zero-filled block of `size` bytes, or null.
    virtual std::unique_ptr<uint8_t[]> Allocate(size_t size);
};

}  // namespace miragedots
