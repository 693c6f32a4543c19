/*
 * Reads a source's rows through a SourceReader, turns them into 16-bit levels and writes them out
 * as PNG rows. WriteDepthOut opens the source and its header first, then the destination, and
 * commits only after the last row. LevelRows hides whether the reader gives bytes or 16-bit
 * values, and SamplesOf turns a row of levels into the bytes PngWriter takes. Rows that come
 * bottom first pass through memory, the others go straight through.
 */
#include "DepthOut.h"

#include <cstring>
#include <memory>
#include <vector>

#include "engine/MessageTexts.h"
#include "imagefiles/DepthImageSourceReader.h"
#include "imagefiles/PngWriter.h"
#include "imagefiles/SourceReader.h"
#include "imagefiles/TargaFormat.h"

namespace miragedots {
namespace {

Status WriteFailure()
{
    return Status::Fail(FailureKind::IoFailed, messages::kDestinationFileError, messages::kWritingDepthOut);
}

// Reads the source's rows in file order and hands each, as 16-bit levels,
// to `put` with its row number counted from the top.
class LevelRows {
public:
    // Needs a reader whose header has been read, since the width and kind come from Info(), and
    // keeps a reference to it, so the reader must outlive this object.
    LevelRows(SourceReader& reader, const GenerationSettings& settings) : reader_(reader)
    {
        const SourceImageInfo& info = reader.Info();
        width_ = info.width;
        // Null for every other kind of reader; the test on the next line keeps such a reader on
        // the byte path in Next.
        wide_ = dynamic_cast<DepthImageSourceReader*>(&reader);
        sixteenBit_ = wide_ != nullptr && wide_->sixteenBit();
        // A BMP source's 16 labelled levels, or byte levels.
        const bool bmpLevels = info.kind == SourceKind::Bmp && settings.depthMapping == DepthMapping::MaximizeLevels;
        byteMaximum_ = bmpLevels ? 15 : 255;
        bytes_.assign(static_cast<size_t>(width_) + 16, 0);
        wideLevels_.assign(static_cast<size_t>(width_) + 16, 0);
    }

    Status Next(std::vector<uint16_t>& levels)
    {
        levels.resize(static_cast<size_t>(width_));
        if (sixteenBit_) {
            const Status read = wide_->ReadWideLine(wideLevels_.data());
            if (!read) return read;
            for (int x = 0; x < width_; ++x) levels[static_cast<size_t>(x)] = wideLevels_[static_cast<size_t>(x)];
            return Status::Ok();
        }
        const Status read = reader_.ReadLine(bytes_.data());
        if (!read) return read;
        for (int x = 0; x < width_; ++x) {
            // Clamped so that the scaled level cannot pass 65535: with a maximum of 15, a byte of
            // 20 counts as 15.
            const int level = std::min<int>(bytes_[static_cast<size_t>(x)], byteMaximum_);
            // Both maxima divide 65535 exactly, so levels map without rounding loss: 7 of 15 gives
            // 30583, 200 of 255 gives 51400. The largest product, 255 * 65535, fits an int.
            levels[static_cast<size_t>(x)] = static_cast<uint16_t>((level * 65535 + byteMaximum_ / 2) / byteMaximum_);
        }
        return Status::Ok();
    }

private:
    SourceReader& reader_;
    DepthImageSourceReader* wide_ = nullptr;
    bool sixteenBit_ = false;
    int width_ = 0;
    int byteMaximum_ = 255;
    std::vector<uint8_t> bytes_;
    std::vector<uint16_t> wideLevels_;
};

// libspng takes 16-bit samples in the machine's own byte order.
void SamplesOf(const std::vector<uint16_t>& levels, std::vector<uint8_t>& row)
{
    row.resize(2 * levels.size());
    // An empty vector's data() may be null, which memcpy must not be given even for zero bytes.
    if (!levels.empty()) std::memcpy(row.data(), levels.data(), row.size());
}

}  // namespace

Status WriteDepthOut(FileOpener& files, const GenerationSettings& settings, const std::string& path)
{
    const auto source = files.OpenForReading(settings.sourcePath);
    if (!source) return Status::Fail(FailureKind::IoFailed, messages::kSourceFileError, messages::kCannotOpenSource);
    SourceReadOptions options(settings.depthMapping, settings.depthChannel, 0);
    options.depthRange = settings.depthRange;
    options.depthRangeGiven = settings.depthRangeGiven;
    options.nearIsDark = settings.nearIsDark;
    options.topRowFirst = true;
    options.readAhead = ReadAhead::Never;
    // Declared before the reader, as the source is, and so destroyed after it.
    std::vector<uint8_t> lineBytes(kSourceLineBytes);
    std::unique_ptr<SourceReader> reader;
    const Status header = OpenSourceReader(*source, options, lineBytes.data(), reader);
    if (!header) return header;
    const SourceImageInfo& info = reader->Info();

    // Rows stored from the bottom are gathered and written from the top.
    const bool fromTop = targa::IsTopDown(info);
    // Holds the whole picture when rows come bottom first, two bytes a pixel: 4000 by 3000 takes
    // about 24 MB. Otherwise it stays empty and the second loop does nothing.
    std::vector<std::vector<uint16_t>> gathered;
    LevelRows rows(*reader, settings);
    std::vector<uint16_t> levels;
    std::vector<uint8_t> row;

    // Created only once the source's header has been read, so an unreadable source begins no file.
    const auto destination = files.CreateForWriting(path);
    if (!destination) return Status::Fail(FailureKind::IoFailed, messages::kDestinationFileError, messages::kCannotOpenDestination);
    PngWriter writer;
    PngLayout layout;
    layout.width = info.width;
    layout.height = info.height;
    layout.bitDepth = 16;
    layout.grey = true;
    if (!writer.Begin(*destination, layout)) return WriteFailure();
    for (int y = 0; y < info.height; ++y) {
        const Status read = rows.Next(levels);
        // A read failure keeps the reader's own message; returning here skips the commit, so the
        // path does not take the partial picture.
        if (!read) return read;
        if (!fromTop) {
            gathered.push_back(levels);
            continue;
        }
        SamplesOf(levels, row);
        if (!writer.WriteRow(row.data())) return WriteFailure();
    }
    // The last row read is the top one, so going backwards writes the picture from the top.
    for (auto line = gathered.rbegin(); line != gathered.rend(); ++line) {
        SamplesOf(*line, row);
        if (!writer.WriteRow(row.data())) return WriteFailure();
    }
    if (!destination->Commit()) return WriteFailure();
    return Status::Ok();
}

}  // namespace miragedots
