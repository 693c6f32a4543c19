#include "SceneFiles.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>

namespace miragedots {
namespace {

std::string PfmHeaderOf(int width, int height)
{
    // "Pf", the size, and a negative scale: little-endian floats.
    return "Pf\n" + std::to_string(width) + " " + std::to_string(height) + "\n-1.0\n";
}

// Byte `byte` (0 the lowest) of the float's little-endian bits.
uint8_t ByteOf(float value, int byte)
{
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    return static_cast<uint8_t>(bits >> (8 * byte));
}

// A depth picture's rows. A painted picture of another size than its
// name's lies in the far plane where it has no pixel.
class PictureRows : public DepthRows {
public:
    PictureRows(std::shared_ptr<const scene::DepthPicture> picture, int width)
        : picture_(std::move(picture)), width_(static_cast<size_t>(width))
    {
    }

    void Row(int y, float* values) const override
    {
        const scene::DepthPicture& picture = *picture_;
        const size_t width = static_cast<size_t>(std::max(picture.width, 0));
        const bool inPicture = y < picture.height;
        for (size_t x = 0; x < width_; ++x) {
            values[x] = inPicture && x < width ? picture.depth[static_cast<size_t>(y) * width + x]
                                               : scene::DepthPicture::kNoSurface;
        }
    }

private:
    std::shared_ptr<const scene::DepthPicture> picture_;
    const size_t width_;  // its name's
};

std::shared_ptr<const DepthRows> RowsOf(std::shared_ptr<const scene::DepthPicture> picture, int width)
{
    return std::make_shared<PictureRows>(std::move(picture), width);
}

// A picture opened as a PFM file. Its header is made from the size alone;
// the floats are turned into bytes as they are read, the bottom row first,
// a row at a time, so the file holds no copy of them. A painted picture is
// painted at the first read past the header and kept until the file goes.
class PictureFile : public ByteFile {
public:
    PictureFile(int width, int height, std::shared_ptr<const DepthPainter> painter, std::shared_ptr<const DepthRows> drawn)
        : header_(PfmHeaderOf(width, height)), width_(static_cast<size_t>(width)), height_(static_cast<size_t>(height)),
          painter_(std::move(painter)), rows_(std::move(drawn))
    {
        size_ = header_.size() + 4 * width_ * height_;
    }

    bool SeekTo(uint64_t offset) override
    {
        position_ = std::min<uint64_t>(offset, size_);
        return true;
    }

    long long Read(uint8_t* buffer, size_t count) override
    {
        const size_t n = static_cast<size_t>(std::min<uint64_t>(count, size_ - position_));
        size_t done = 0;
        if (position_ < header_.size()) {
            done = std::min(n, header_.size() - static_cast<size_t>(position_));
            std::memcpy(buffer, header_.data() + position_, done);
        }
        if (done < n && !Painted()) return -1;
        while (done < n) done += CopyFloats(position_ + done - header_.size(), buffer + done, n - done);
        position_ += n;
        return static_cast<long long>(n);
    }

    bool Write(const uint8_t*, size_t) override { return false; }

    size_t BytesMadeWhenRead() const override { return painted_ ? 4 * width_ * height_ : 0; }

private:
    // Paints the picture at the first read that needs it. A picture that
    // finds no memory fails the read, as a file that cannot be read would.
    bool Painted()
    {
        try {
            if (row_.size() != width_) row_.assign(width_, 0);
            if (rows_) return true;
            auto picture = std::make_shared<scene::DepthPicture>();
            (*painter_)(*picture);
            rows_ = RowsOf(std::move(picture), static_cast<int>(width_));
        } catch (const std::bad_alloc&) {
            return false;
        }
        painted_ = true;
        return true;
    }

    // Up to `count` bytes from offset `data` into the floats, to the end
    // of the row it lies in at most; returns how many.
    size_t CopyFloats(uint64_t data, uint8_t* out, size_t count)
    {
        const size_t rowBytes = 4 * width_;
        const size_t row = height_ - 1 - static_cast<size_t>(data / rowBytes);
        if (row != rowHeld_) {
            rows_->Row(static_cast<int>(row), row_.data());
            rowHeld_ = row;
        }
        size_t offset = static_cast<size_t>(data % rowBytes);
        const size_t end = std::min(rowBytes, offset + count);
        const size_t taken = end - offset;
        while (offset < end) {
            const float value = row_[offset / 4];
            for (int byte = static_cast<int>(offset % 4); byte < 4 && offset < end; ++byte, ++offset)
                *out++ = ByteOf(value, byte);
        }
        return taken;
    }

    const std::string header_;
    const size_t width_;
    const size_t height_;
    uint64_t size_ = 0;
    const std::shared_ptr<const DepthPainter> painter_;
    std::shared_ptr<const DepthRows> rows_;
    bool painted_ = false;
    std::vector<float> row_;  // the row of floats being read
    size_t rowHeld_ = SIZE_MAX;
    uint64_t position_ = 0;
};

}  // namespace

std::vector<uint8_t> PfmBytesOf(const scene::DepthPicture& picture)
{
    const std::string header = PfmHeaderOf(picture.width, picture.height);
    const size_t pixels = static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height);
    std::vector<uint8_t> bytes(header.size() + 4 * pixels);
    std::memcpy(bytes.data(), header.data(), header.size());
    uint8_t* out = bytes.data() + header.size();
    for (int row = picture.height - 1; row >= 0; --row) {
        for (int x = 0; x < picture.width; ++x) {
            for (int i = 0; i < 4; ++i) *out++ = ByteOf(picture.At(x, row), i);
        }
    }
    return bytes;
}

void SceneFiles::Add(const std::string& name, int width, int height, DepthPainter painter)
{
    sources_[name] = Source{width, height, std::make_shared<const DepthPainter>(std::move(painter)), nullptr};
}

void SceneFiles::Add(const std::string& name, std::shared_ptr<const scene::DepthPicture> picture)
{
    const int width = picture->width;
    const int height = picture->height;
    sources_[name] = Source{width, height, nullptr, RowsOf(std::move(picture), width)};
}

void SceneFiles::Add(const std::string& name, int width, int height, std::shared_ptr<const DepthRows> rows)
{
    sources_[name] = Source{width, height, nullptr, std::move(rows)};
}

std::unique_ptr<ByteFile> SceneFiles::OpenForReading(const std::string& path)
{
    const auto found = sources_.find(path);
    if (found == sources_.end()) return files_.OpenForReading(path);
    const Source& source = found->second;
    return std::make_unique<PictureFile>(source.width, source.height, source.painter, source.drawn);
}

std::unique_ptr<DestinationFile> SceneFiles::CreateForWriting(const std::string& path)
{
    return files_.CreateForWriting(path);
}

}  // namespace miragedots
