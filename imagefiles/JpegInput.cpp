#include "imagefiles/JpegInput.h"

#include <csetjmp>
#include <cstdio>
#include <vector>

// jpeglib.h needs size_t and FILE declared before it.
#include <jpeglib.h>
#include <jerror.h>

#include "imagefiles/ExifOrientation.h"

namespace miragedots {
namespace {

// Bytes read from the file at a time.
constexpr size_t kBlockBytes = 64 * 1024;
// A progression of more scans than this is refused: each scan is a pass
// over the picture's coefficients, so a small file of many empty scans
// would cost minutes. Encoders write about ten; 500 is libjpeg-turbo's own
// advice for files of unknown origin.
constexpr int kMostScans = 500;
// The smallest entropy-coded block is one bit (a one-bit Huffman code for a
// DC difference of 0 with an end of block in a later scan, or with an
// end-of-block run); eight blocks to the byte.
constexpr uint64_t kBlocksPerByte = 8;

}  // namespace

// libjpeg's state for one decoding, with the jump target of its errors. Its
// callbacks find it through cinfo.client_data. The functions that call into
// libjpeg set the jump target first and hold no objects that would need
// destroying when the jump comes.
struct JpegInput::Decoder {
    jpeg_decompress_struct cinfo{};
    jpeg_error_mgr errors{};
    jpeg_source_mgr source{};
    jpeg_progress_mgr progress{};
    std::jmp_buf jump{};
    JpegResult failure = JpegResult::Ok;
    bool created = false;
    bool headerRead = false;
    bool pastEnd = false;  // the file's bytes are all read
    bool cmyk = false;
    ByteFile* file = nullptr;
    uint64_t offset = 0;  // of the file byte after the block
    std::vector<uint8_t> block = std::vector<uint8_t>(kBlockBytes);
    std::vector<uint8_t> cmykRow;

    ~Decoder()
    {
        if (created) jpeg_destroy_decompress(&cinfo);
    }

    static Decoder& Of(j_common_ptr cinfo) { return *static_cast<Decoder*>(cinfo->client_data); }
    static Decoder& Of(j_decompress_ptr cinfo) { return *static_cast<Decoder*>(cinfo->client_data); }

    // The first failure names the result; libjpeg's own errors are sorted by
    // their codes. Until the header is read, whatever stops the decoding is
    // a damaged header.
    [[noreturn]] void Stop(JpegResult result)
    {
        const bool dataFailure = result == JpegResult::DamagedData || result == JpegResult::CutShort;
        if (dataFailure && !headerRead) result = JpegResult::DamagedHeader;
        if (failure == JpegResult::Ok) failure = result;
        std::longjmp(jump, 1);
    }

    static void ErrorExit(j_common_ptr cinfo)
    {
        Decoder& decoder = Of(cinfo);
        switch (cinfo->err->msg_code) {
        case JERR_IMAGE_TOO_BIG:
        case JERR_WIDTH_OVERFLOW:
            decoder.Stop(JpegResult::TooLarge);
        case JERR_OUT_OF_MEMORY:
        case JERR_NO_BACKING_STORE:
            decoder.Stop(JpegResult::NoMemory);
        default:
            decoder.Stop(JpegResult::DamagedData);
        }
    }

    // Warnings (level -1) that corrupt data gives stop the decoding; those
    // that leave the picture whole (bytes before a marker, an unknown JFIF
    // revision or Adobe transform, a bad ICC profile) are let pass. Traces
    // (levels 1 and up) are never shown.
    static void EmitMessage(j_common_ptr cinfo, int level)
    {
        if (level >= 0) return;
        switch (cinfo->err->msg_code) {
        case JWRN_EXTRANEOUS_DATA:
        case JWRN_JFIF_MAJOR:
        case JWRN_ADOBE_XFORM:
        case JWRN_BOGUS_ICC:
            return;
        case JWRN_HIT_MARKER:
            // The data ran out: at the end of the file, cut short; before a
            // marker in its midst, corrupt.
            Of(cinfo).Stop(Of(cinfo).pastEnd ? JpegResult::CutShort : JpegResult::DamagedData);
        default:
            Of(cinfo).Stop(JpegResult::DamagedData);
        }
    }

    static void OutputMessage(j_common_ptr) {}

    static void InitSource(j_decompress_ptr) {}
    static void TermSource(j_decompress_ptr) {}

    // At the end of the file the data is given an end-of-image marker, as
    // libjpeg's own readers do, so that a file without one whose data is
    // whole still reads. Whether data went missing shows afterwards: a
    // single scan's decoder warns that it hit the marker while it still
    // needed bits; a picture of many scans is cut short whenever its own
    // end was missing, since the scans after the cut are simply absent.
    static boolean FillInputBuffer(j_decompress_ptr cinfo)
    {
        static const JOCTET kEndOfImage[2] = {0xFF, JPEG_EOI};
        Decoder& decoder = Of(cinfo);
        const long long got = decoder.pastEnd ? 0 : decoder.file->Read(decoder.block.data(), decoder.block.size());
        if (got < 0) decoder.Stop(JpegResult::ReadFailed);
        if (got == 0) {
            if (!decoder.headerRead || decoder.pastEnd) decoder.Stop(JpegResult::CutShort);
            decoder.pastEnd = true;
            decoder.source.next_input_byte = kEndOfImage;
            decoder.source.bytes_in_buffer = sizeof kEndOfImage;
            return TRUE;
        }
        decoder.offset += static_cast<uint64_t>(got);
        decoder.source.next_input_byte = decoder.block.data();
        decoder.source.bytes_in_buffer = static_cast<size_t>(got);
        return TRUE;
    }

    static void SkipInputData(j_decompress_ptr cinfo, long count)
    {
        Decoder& decoder = Of(cinfo);
        if (count <= 0) return;
        const size_t skip = static_cast<size_t>(count);
        if (skip <= decoder.source.bytes_in_buffer) {
            decoder.source.next_input_byte += skip;
            decoder.source.bytes_in_buffer -= skip;
            return;
        }
        decoder.offset += skip - decoder.source.bytes_in_buffer;
        decoder.source.bytes_in_buffer = 0;
        if (!decoder.file->SeekTo(decoder.offset)) decoder.Stop(JpegResult::ReadFailed);
    }

    static void ProgressMonitor(j_common_ptr cinfo)
    {
        if (!cinfo->is_decompressor) return;
        if (reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number > kMostScans) Of(cinfo).Stop(JpegResult::DamagedData);
    }

    void Create(ByteFile& byteFile)
    {
        file = &byteFile;
        cinfo.err = jpeg_std_error(&errors);
        errors.error_exit = ErrorExit;
        errors.emit_message = EmitMessage;
        errors.output_message = OutputMessage;
        jpeg_create_decompress(&cinfo);
        created = true;
        cinfo.client_data = this;
        source.init_source = InitSource;
        source.fill_input_buffer = FillInputBuffer;
        source.skip_input_data = SkipInputData;
        source.resync_to_restart = jpeg_resync_to_restart;
        source.term_source = TermSource;
        cinfo.src = &source;
        progress.progress_monitor = ProgressMonitor;
        cinfo.progress = &progress;
        jpeg_save_markers(&cinfo, JPEG_APP0 + 1, 0xFFFF);
    }

    int Orientation() const
    {
        for (jpeg_saved_marker_ptr marker = cinfo.marker_list; marker != nullptr; marker = marker->next) {
            if (marker->marker != JPEG_APP0 + 1) continue;
            const int orientation = ExifOrientationOf(marker->data, marker->data_length);
            if (orientation != 1) return orientation;
        }
        return 1;
    }

    // Whether the file holds at least a bit for each block of each
    // component.
    bool HoldsItsBlocks()
    {
        uint64_t blocks = 0;
        for (int c = 0; c < cinfo.num_components; ++c) {
            const jpeg_component_info& component = cinfo.comp_info[c];
            blocks += uint64_t(component.width_in_blocks) * component.height_in_blocks;
        }
        const uint64_t needed = (blocks + kBlocksPerByte - 1) / kBlocksPerByte;
        uint8_t last = 0;
        const bool held = needed == 0 || (file->SeekTo(needed - 1) && file->Read(&last, 1) == 1);
        if (!file->SeekTo(offset)) Stop(JpegResult::ReadFailed);
        return held;
    }

    // Header, checks and the start of decompression; `input`'s fields are
    // set as soon as the header gives them.
    JpegResult Begin(ByteFile& byteFile, const JpegLimits& limits, JpegInput& input)
    {
        if (setjmp(jump) != 0) return failure;
        Create(byteFile);
        jpeg_read_header(&cinfo, TRUE);
        headerRead = true;
        if (cinfo.arith_code) return JpegResult::Arithmetic;
        input.width_ = static_cast<int>(cinfo.image_width);
        input.height_ = static_cast<int>(cinfo.image_height);
        input.orientation_ = Orientation();
        // The limits hold for the picture as it is shown.
        const bool swapped = SwapsSides(input.orientation_);
        const int shownWidth = swapped ? input.height_ : input.width_;
        const int shownHeight = swapped ? input.width_ : input.height_;
        if (shownWidth > limits.largestWidth || shownHeight > limits.largestHeight) return JpegResult::TooLarge;
        if (cinfo.jpeg_color_space == JCS_GRAYSCALE) {
            cinfo.out_color_space = JCS_GRAYSCALE;
            input.channels_ = 1;
        } else if (cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK) {
            cinfo.out_color_space = JCS_CMYK;
            cmyk = true;
            input.channels_ = 3;
        } else {
            cinfo.out_color_space = JCS_RGB;
            input.channels_ = 3;
        }
        if (!HoldsItsBlocks()) return JpegResult::CutShort;
        cinfo.mem->max_memory_to_use = static_cast<long>(limits.largestBuffer);
        if (cmyk) cmykRow.assign(size_t(cinfo.image_width) * 4, 0);
        jpeg_start_decompress(&cinfo);
        // A picture of many scans has read them all by now.
        if (pastEnd && jpeg_has_multiple_scans(&cinfo)) return JpegResult::CutShort;
        return JpegResult::Ok;
    }

    // Adobe's CMYK JPEGs (those with its APP14 segment, nearly all) store
    // the inks inverted.
    void CmykToRgb(uint8_t* rgb) const
    {
        const bool inverted = cinfo.saw_Adobe_marker;
        for (size_t x = 0; x < cinfo.output_width; ++x) {
            const uint8_t* ink = &cmykRow[4 * x];
            const int k = inverted ? ink[3] : 255 - ink[3];
            for (int c = 0; c < 3; ++c) {
                const int level = inverted ? ink[c] : 255 - ink[c];
                rgb[3 * x + size_t(c)] = static_cast<uint8_t>((level * k + 127) / 255);
            }
        }
    }

    JpegResult ReadRow(uint8_t* row)
    {
        if (setjmp(jump) != 0) return failure;
        JSAMPROW rows[1] = {cmyk ? cmykRow.data() : row};
        if (jpeg_read_scanlines(&cinfo, rows, 1) != 1) return JpegResult::CutShort;
        if (cmyk) CmykToRgb(row);
        return JpegResult::Ok;
    }
};

JpegInput::JpegInput(ByteFile& file, const JpegLimits& limits) : file_(file), limits_(limits) {}
JpegInput::~JpegInput() = default;

JpegResult JpegInput::Start()
{
    decoder_.reset();
    rowsRead_ = 0;
    if (!file_.SeekToStart()) return JpegResult::ReadFailed;
    decoder_ = std::make_unique<Decoder>();
    const JpegResult result = decoder_->Begin(file_, limits_, *this);
    if (result != JpegResult::Ok) decoder_.reset();
    return result;
}

JpegResult JpegInput::ReadRow(uint8_t* row)
{
    if (!decoder_ || rowsRead_ >= height_) return JpegResult::CutShort;
    const JpegResult result = decoder_->ReadRow(row);
    if (result != JpegResult::Ok) {
        decoder_.reset();
        return result;
    }
    ++rowsRead_;
    return JpegResult::Ok;
}

bool IsJpegSignature(const uint8_t* start, size_t size)
{
    return size >= 3 && start[0] == 0xFF && start[1] == 0xD8 && start[2] == 0xFF;
}

}  // namespace miragedots
