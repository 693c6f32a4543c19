#pragma once

#include <cstdint>
#include <memory>

#include "engine/Status.h"
#include "imagefiles/SourceImageInfo.h"
#include "io/ByteFile.h"

namespace miragedots {

// A depth map's reader, in the manner of a streaming decoder: opened on a
// file, it has read the header (Info), and each ReadLine call then decodes
// the next stored line into a depth line. One reader a format; the format
// is chosen once, by the file's content, when the reader is opened.
//
// A depth line holds options.depthMargin copies of the first pixel's level,
// then one level a pixel, 8 bits each. (A reader of deeper pictures would
// add a wider line of its own next to ReadLine; none does yet.)
class SourceReader {
public:
    virtual ~SourceReader() = default;
    SourceReader(const SourceReader&) = delete;
    SourceReader& operator=(const SourceReader&) = delete;

    // `lineBytes` is the caller's room for a raw line, kSourceLineBytes; it
    // keeps its contents between calls, as a short read replaces only the
    // bytes it delivers. `info` is where the reader starts from: its kind,
    // or the whole header of a file read before.
    SourceReader(ByteFile& file, const SourceReadOptions& options, uint8_t* lineBytes, const SourceImageInfo& info)
        : file_(file), options_(options), lineBytes_(lineBytes), info_(info)
    {
    }

    // Reads the header from the start of the file and leaves the file on
    // the first stored line. Info() has the size even when the header is
    // refused; halfWidth is set whatever the outcome.
    Status Open();
    const SourceImageInfo& Info() const { return info_; }

    // Reads the next stored line into the depth line.
    virtual Status ReadLine(uint8_t* depthLine) = 0;
    // Makes the next ReadLine read stored line `line` (0 is the first one
    // in the file). Only readers whose stored lines all have one size (BMP
    // and Targa) can; false for the others, or when the seek fails.
    virtual bool SeekToLine(int /*line*/) { return false; }

    // Whether the depth runs over many levels, so that smoothing it means
    // something (a Targa's grey or colour component), rather than over a
    // few labelled ones (a 16-colour BMP's palette).
    virtual bool HasGradedDepth() const = 0;

    // How many of the stored lines read so far were whole: Info().height
    // unless the file ended before its last line (a Targa file, whose
    // missing lines repeat the last one read, as they always did); with
    // every line read, the number of lines the file holds.
    virtual int WholeLines() const { return info_.height; }

protected:
    virtual Status ReadHeader() = 0;

    ByteFile& file_;
    const SourceReadOptions options_;
    uint8_t* const lineBytes_;
    SourceImageInfo info_;
};

// The reader for info.kind, on a file whose header a reader of that kind
// has read into `info` (or will read: see Open). The one place a kind of
// source is given its reader.
std::unique_ptr<SourceReader> MakeSourceReader(ByteFile& file, const SourceReadOptions& options, uint8_t* lineBytes,
                                               const SourceImageInfo& info);

// The kind of depth map in `file`, by its first bytes, as OpenSourceReader
// tells it. False when they cannot be read.
bool SniffSourceKind(ByteFile& file, SourceKind& kind);

// Recognises the source by its first bytes and opens the matching reader on
// it. `reader` is null only when the first bytes could not be read; after a
// refused header it holds what was read of it.
Status OpenSourceReader(ByteFile& file, const SourceReadOptions& options, uint8_t* lineBytes,
                        std::unique_ptr<SourceReader>& reader);

// The same steps for a caller that keeps the header itself: the header into
// `info` (halfWidth is set whatever the outcome), then the next line with
// the reader the header chose.
Status ReadSourceHeader(ByteFile& file, const SourceReadOptions& options, SourceImageInfo& info);
Status ReadSourceLine(ByteFile& file, const SourceImageInfo& info, const SourceReadOptions& options, uint8_t* rawLine,
                      uint8_t* depthLine);

}  // namespace miragedots
