/*
 * Hands out zeroed heap blocks, giving null instead of throwing when memory runs out.
 */
#include "LineBuffers.h"

#include <new>

namespace miragedots {

std::unique_ptr<uint8_t[]> BufferAllocator::Allocate(size_t size)
{
    return std::unique_ptr<uint8_t[]>(new (std::nothrow) uint8_t[size]());
}

}  // namespace miragedots
