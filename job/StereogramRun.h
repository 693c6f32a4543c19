#pragma once

// The stages of one stereogram run, shared by the run's source files: the
// source and its depth lines (RunSource.cpp), the tables (RunTables.cpp),
// the colour tables and the destination (RunDestination.cpp) and the line
// loops (RunLines.cpp). Only the job's own files include it.

#include "job/GenerateStereogram.h"

#include <array>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <utility>

#include "colorfiles/ColorTableLoader.h"
#include "engine/ColorTables.h"
#include "engine/DepthConditioning.h"
#include "engine/HiddenSurfaceCrew.h"
#include "engine/HiddenSurfaceLine.h"
#include "engine/HiddenSurfaceOversampled.h"
#include "engine/LineSynthesizer.h"
#include "engine/OversampleTable.h"
#include "engine/OversampledLine.h"
#include "engine/SeparationTable.h"
#include "engine/SynthesisCrew.h"
#include "engine/WideSeparationTable.h"
#include "imagefiles/BackgroundColors.h"
#include "imagefiles/BackgroundImage.h"
#include "imagefiles/DepthImageSourceReader.h"
#include "imagefiles/DestinationFormat.h"
#include "imagefiles/DestinationWriter.h"
#include "imagefiles/SourceLimits.h"
#include "imagefiles/SourceReader.h"
#include "imagefiles/TargaFormat.h"
#include "imagefiles/WideSource.h"
#include "job/OversampledLines.h"
#include "engine/MessageTexts.h"

namespace miragedots::stereogram_run {

inline constexpr const char* kJobCaption = messages::kRunStep;

// Buffer sizes. The depth line holds the left margin (at most half the
// widest pattern), the widest line and the filler nibbles of its last byte
// group; the output line three entries a pixel (true-colour lines) plus the
// zeroed filler of the last row group. The image line holds the raw bytes of
// a source line, a destination line, and a background row raw and decoded.
inline constexpr size_t kDepthLineEntries = 1500 + kMaxSourceWidth + 1 + 8;
inline constexpr size_t kOutputLineEntries = 3 * (kMaxSourceWidth + 1) + 64;
inline constexpr size_t kDestinationOffset = kSourceLineBytes;
inline constexpr size_t kBackgroundRawOffset = kDestinationOffset + kDestinationLineBytes;
inline constexpr size_t kBackgroundRowOffset = kBackgroundRawOffset + kBackgroundRowBytes;
inline constexpr size_t kImageLineBytes = kBackgroundRowOffset + 3 * kMaxSourceWidth;

// Lines made in batches: while the helper thread synthesises one batch,
// this thread writes the batch before it and reads the one after.
inline constexpr int kBatchLines = SynthesisCrew::kMaxLines;
// Below this many pixels a helper thread costs more than it saves, and the
// lines go one by one.
inline constexpr long long kPixelsWorthAHelper = 1 << 18;

struct LineBatch {
    std::unique_ptr<uint8_t[]> depth;   // kBatchLines depth lines
    std::unique_ptr<uint16_t[]> wideDepth;  // or, for a 16-bit source, as many 16-bit ones
    std::unique_ptr<uint8_t[]> values;  // kBatchLines output lines, zero past each line's width
    size_t depthStride = 0;
    size_t valueStride = 0;
    std::array<CrewLine, kBatchLines> lines;
    int firstLine = 0;
    int count = 0;            // lines read
    Status readFailure;       // the failure that ended the reading, if any

    // A depth line holds the margin, the line and the filler nibbles of its
    // last byte group; an output line its values and the zeroed filler of
    // its last row group.
    // A 16-bit source's depth lines come from the heap, as its line-by-line
    // depth line does.
    bool Allocate(BufferAllocator& allocator, int depthMargin, int width, bool wide)
    {
        depthStride = (static_cast<size_t>(depthMargin) + static_cast<size_t>(width) + 8 + 63) / 64 * 64;
        valueStride = (static_cast<size_t>(width) + 64 + 63) / 64 * 64;
        if (wide)
            wideDepth.reset(new (std::nothrow) uint16_t[kBatchLines * depthStride]());
        else
            depth = allocator.Allocate(kBatchLines * depthStride);
        values = allocator.Allocate(kBatchLines * valueStride);
        return (wide ? static_cast<bool>(wideDepth) : static_cast<bool>(depth)) && values;
    }
};

class Run {
public:
    Run(ProgramState& state, const JobEnvironment& environment)
        : state_(state), settings_(state.settings), env_(environment)
    {
    }

    JobOutcome Execute();

    // A run into memory (StereogramRows), through the environment's writer:
    // Prepare does what Execute does before the first line; then any
    // stored line is made, in any order, from the generator state it
    // starts at, and the state at a line's start is found by counting the
    // steps of the lines before it, as the run from the top does.
    bool Prepare();
    int width() const { return info().width; }
    int height() const { return info().height; }
    // Whether stored line 0 is the top row of the picture the destination
    // shows: a BMP file keeps its rows from the bottom unless a dual-image
    // stereogram keeps a top-down source's order; a Targa file keeps the
    // source's, and a PNG file shows the source's top at its top.
    bool firstLineOnTop() const;
    // The generator steps stored line `lineIndex` takes, from its depth
    // alone; reads the line.
    bool CountLine(int lineIndex, uint32_t& steps);
    // Makes stored line `lineIndex` from `startState` and hands it, guide
    // dots and all, to the writer; `steps` is the steps it took.
    // `columns` (0 for all): where CanMakePart, only the line's first
    // columns are made (a pixel's value follows from those to its left),
    // and `steps` then means nothing.
    bool MakeLine(int lineIndex, uint32_t startState, uint32_t& steps, int columns = 0);
    // Whether a line may be made in part: the plain walk over 8-bit depth,
    // from a source whose lines are reached on their own (they are counted
    // apart first).
    bool CanMakePart() const
    {
        return linesSeekable() && sixteenBit_ == nullptr && !dual() && !oversampled() && !settings_.hiddenSurface;
    }
    // Stored line `lineIndex`'s depth as the engine takes it (after channel
    // choice, filter and inversion), as grey: the largest level white.
    bool MakeDepthLine(int lineIndex, uint8_t* grey);
    // Whether any stored line can be read without those before it (BMP
    // and Targa), and how many the file held whole so far.
    bool linesSeekable() const { return info().kind == SourceKind::Bmp || info().kind == SourceKind::Targa; }
    int wholeLines() const { return reader_->WholeLines(); }
    // The generator state the first line starts at, once prepared.
    uint32_t firstLineState() const { return state_.random.state(); }

private:
    bool GoToLine(int lineIndex);
    bool ReopenSource();
    bool OpenSourceFile();
    bool WideDepthReady();
    bool Fail(const Status& stepStatus, const char* jobText);
    bool Fail(const char* jobText);
    bool AllocateBuffers();
    bool ReadHeaders();
    bool OpenBackground();
    bool PrepareTables();
    bool PrepareColorTables();
    bool PrepareDestination();
    bool CountBackgroundColorsForWriter();
    bool ProcessLines();
    bool LinesGoFromTheTop() const;
    bool ProcessLinesFromTheTop();
    void SynthesizeDepthLine(LineSynthesizer& ownSynthesizer, LineSynthesis& synthesis, const DotRule& rule);
    bool CountLineSteps(uint32_t* startStates);
    bool ProcessOversampledLines();
    bool PrepareOversampling();
    OversampleColors ColorsForOversampling() const;
    Status ReadLevels(uint16_t* depth);
    bool oversampled() const { return settings_.oversample > 1; }
    bool ProcessLinesInBatches(std::array<LineBatch, 2>& batches);
    void ReadBatch(LineBatch& batch, int firstLine);
    bool WriteBatch(const LineBatch& batch);
    DepthMapping ConditioningMapping() const;
    // Hidden-surface lines (RunHiddenSurface.cpp), and the echo score.
    void PrepareGeometry();
    bool ProcessHiddenSurfaceLines();
    bool ProcessHiddenSurfaceOversampled();
    template <class Crew>
    bool MakeBatches(Crew& crew, std::array<LineBatch, 2>& batches);
    template <class Level>
    uint32_t MakeHiddenSurfaceLine(const Level* depth, const DotRule& rule, uint8_t* values);
    template <class Level>
    void TallyEchoes(const Level* depth, const int32_t* partner);
    template <class Level>
    void TallyWalkEchoes(const Level* depth);
    bool countingEchoes() const { return env_.echoes != nullptr && !oversampled(); }
    Status ReadDepthLine(uint8_t* depth);
    Status ReadWideDepthLine(uint16_t* depth);
    bool WriteLine(int lineIndex, uint8_t* values, int linesBefore = -1);
    bool ReadBackgroundFor(int lineIndex, DotRule& rule);
    bool dual() const { return settings_.outputStyle == OutputStyle::DualImageStereogram; }
    bool worthBatches() const;
    void SayScheduling(LineScheduling taken) const;
    BufferAllocator& allocator() { return env_.allocator != nullptr ? *env_.allocator : heap_; }
    bool sourceTopDown() const;
    SourceReadOptions ReadOptions() const;
    DestinationFormat Format() const;
    bool FinishDestination();
    bool CommitDestination();
    void WarnOfMissingLines() const;
    // The source's header, once its reader is open.
    const SourceImageInfo& info() const { return reader_->Info(); }

    ProgramState& state_;
    const GenerationSettings& settings_;
    const JobEnvironment& env_;
    BufferAllocator heap_;

    std::unique_ptr<ByteFile> source_;
    std::unique_ptr<ByteFile> background_;
    std::unique_ptr<DestinationFile> destination_;
    std::unique_ptr<uint8_t[]> imageLine_;   // raw file bytes (see the offsets above)
    std::unique_ptr<uint8_t[]> outputLine_;  // one value a pixel (three for true colour)
    std::unique_ptr<uint8_t[]> depthLine_;   // one depth level an entry
    SeparationTable table_;
    std::unique_ptr<SourceReader> reader_;         // chosen by the source's content
    std::unique_ptr<DestinationWriter> ownWriter_;  // chosen by the destination's name
    DestinationWriter* writer_ = nullptr;           // the own one or the environment's
    // A PNG, PGM/PPM or PFM source of more than 8 bits goes line by line
    // through a 16-bit depth line and the table of 65536 separations.
    DepthImageSourceReader* sixteenBit_ = nullptr;
    std::unique_ptr<uint16_t[]> wideDepth_;
    WideSeparationTable wideTable_;
    bool smoothDepth_ = false;
    BackgroundImage backgroundImage_;
    // A true-colour background's colours, when counted and at most 256.
    std::vector<Rgb> backgroundColors_;
    int guideDotSize_ = 0;
    int backgroundRowRead_ = -1;
    // Oversampled runs: separations on the virtual line, the colour of each
    // dot value (read before the job resets the colour tables), and a
    // 16-bit depth line for every source.
    OversampleTable oversampleTable_;
    OversampleColors oversampleColors_;
    // A run into memory: the stored line the reader gives next, and the
    // synthesizers its lines go through.
    int nextLine_ = 0;
    std::unique_ptr<LineSynthesizer> synthesizer_;
    std::unique_ptr<OversampledSynthesizer> oversampledSynthesizer_;
    // Hidden-surface runs, and the echo score of either kind of run.
    HiddenSurfaceGeometry geometry_;
    HiddenSurfaceSynthesizer hiddenSurface_;
    std::unique_ptr<HiddenSurfaceOversampler> hiddenOversampler_;
    std::vector<uint32_t> indices_;   // a walked line's pattern indices, for its echoes
    std::vector<int32_t> partners_;
};

}  // namespace miragedots::stereogram_run
