/*
 * Runs RevealDepth on caller-owned buffers: one adapter copies out picture rows, the other writes
 * revealed levels as greys. The picture is rewound for each pass, while the grey rows advance
 * once, top to bottom. Neither adapter owns its memory, so both buffers must outlive the call.
 */
#include "RevealInMemory.h"

#include <array>
#include <cstring>

#include "reveal/RevealDepth.h"
#include "reveal/SeparationLevels.h"

namespace miragedots {
namespace {

class RowsInMemory : public PictureRows {
public:
    RowsInMemory(const uint8_t* rgb, int width, int height, size_t stride, const std::atomic<bool>* cancel)
        : rgb_(rgb), width_(width), height_(height), stride_(stride), cancel_(cancel)
    {
    }
    int width() const override { return width_; }
    int height() const override { return height_; }
    Status Restart() override
    {
        next_ = 0;
        return Status::Ok();
    }
    Status ReadRow(uint8_t* rgb) override
    {
        // Polled on each read, so a cancel can end either pass. Relaxed order is enough, as no
        // other data is read on the strength of the flag.
        if (cancel_ != nullptr && cancel_->load(std::memory_order_relaxed))
            return Status::Fail(FailureKind::Refused, "", "cancelled");
        if (next_ >= height_) return Status::Fail(FailureKind::Malformed, "", "past the last row");
        // Widening before the multiplication keeps the byte offset of a large picture from
        // overflowing int.
        std::memcpy(rgb, rgb_ + static_cast<size_t>(next_) * stride_, static_cast<size_t>(width_) * 3);
        ++next_;
        return Status::Ok();
    }

private:
    const uint8_t* rgb_;
    int width_;
    int height_;
    size_t stride_;
    const std::atomic<bool>* cancel_;
    int next_ = 0;
};

// The levels as the revealed depth map file shows them.
class GreyRows : public LevelRows {
public:
    GreyRows(uint8_t* grey, int width, size_t stride, const SeparationLevels& levels)
        : grey_(grey), width_(width), stride_(stride)
    {
        // The table covers every uint8_t, so WriteRow needs no range check; levels is used only
        // here, so a temporary will do.
        for (int level = 0; level < 256; ++level) greyOf_[static_cast<size_t>(level)] = levels.GreyOf(static_cast<uint8_t>(level));
    }
    Status WriteRow(const uint8_t* levels) override
    {
        uint8_t* out = grey_ + static_cast<size_t>(row_) * stride_;
        for (int x = 0; x < width_; ++x) out[x] = greyOf_[levels[x]];
        ++row_;
        return Status::Ok();
    }

private:
    uint8_t* grey_;
    int width_;
    size_t stride_;
    std::array<uint8_t, 256> greyOf_{};
    int row_ = 0;
};

}  // namespace

Status RevealInMemory(const uint8_t* rgb, int width, int height, size_t stride, const GenerationSettings& settings,
                      uint8_t* grey, size_t greyStride, const std::atomic<bool>* cancel)
{
    RowsInMemory picture(rgb, width, height, stride, cancel);
    GreyRows levels(grey, width, greyStride, SeparationLevels::Inverting(settings));
    RevealRequest request;
    request.settings = &settings;
    if (settings.oversample > 1) request.threshold = kBlendedDotsThreshold;
    RevealSummary summary;
    // A picture without a repeat also ends in Ok, every grey being that of level 0.
    return RevealDepth(picture, request, levels, summary);
}

}  // namespace miragedots
