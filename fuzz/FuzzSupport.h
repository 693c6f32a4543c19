#pragma once

// What the fuzz targets share: the libFuzzer entry point, a reader that
// takes a target's options from the front of its input, and the checks a
// target makes on what the core did with the input.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace miragedots::fuzz {

// The picture area a target reads or runs through in one execution; an
// input whose header announces more is skipped, so every execution stays
// in the milliseconds.
inline constexpr uint64_t kReaderPixelBudget = uint64_t{1} << 20;
inline constexpr uint64_t kRunPixelBudget = uint64_t{1} << 18;

// Takes option bytes from the front of the input; past its end every byte
// reads as 0, so a short input still gives a complete set of options.
class InputBytes {
public:
    InputBytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    uint8_t Byte()
    {
        if (at_ >= size_) return 0;
        return data_[at_++];
    }
    uint16_t U16()
    {
        const uint16_t low = Byte();
        return static_cast<uint16_t>(low | (Byte() << 8));
    }
    uint32_t U32()
    {
        const uint32_t low = U16();
        return low | (uint32_t{U16()} << 16);
    }
    // A value from `minimum` to `maximum`, whatever the bytes say.
    int InRange(int minimum, int maximum)
    {
        const uint32_t span = static_cast<uint32_t>(maximum - minimum) + 1;
        return minimum + static_cast<int>(U16() % span);
    }
    // The next `count` bytes (fewer at the end of the input).
    std::vector<uint8_t> Take(size_t count)
    {
        const size_t taken = count < size_ - at_ ? count : size_ - at_;
        std::vector<uint8_t> bytes(data_ + at_, data_ + at_ + taken);
        at_ += taken;
        return bytes;
    }
    std::vector<uint8_t> Rest() { return Take(size_ - at_); }

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

// A broken promise of the core: report it and abort, so libFuzzer keeps the
// input as a crash and the replay test fails.
[[noreturn]] inline void Violated(const char* what, const char* file, int line)
{
    std::fprintf(stderr, "%s:%d: fuzz check failed: %s\n", file, line, what);
    std::abort();
}

}  // namespace miragedots::fuzz

#define FUZZ_CHECK(condition) \
    ((condition) ? static_cast<void>(0) : ::miragedots::fuzz::Violated(#condition, __FILE__, __LINE__))
