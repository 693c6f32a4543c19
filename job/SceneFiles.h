#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "io/ByteFile.h"
#include "scene/DepthPicture.h"

namespace miragedots {

// Paints a synthesised source's depth picture: a model rendered, text
// drawn. It cannot fail (whatever can fail, reading the model or finding
// the font, is done before the run) and may be called from several
// threads at once (the frames of a sequence), so it must change nothing
// but the picture.
using DepthPainter = std::function<void(scene::DepthPicture&)>;

// A synthesised picture's floats, row by row: a depth picture's own, or
// made from what a source keeps in their place (a text's coverage, a byte
// a pixel). It may be read from several threads at once.
class DepthRows {
public:
    virtual ~DepthRows() = default;
    // Row y (0 the top) of a width x height picture: `width` floats.
    virtual void Row(int y, float* values) const = 0;
};

// The depth picture as the bytes of a grey PFM depth map (little-endian,
// bottom row first as the format keeps it), NaN where no surface lies: the
// floats reach the run unrounded, through the PFM reader and its
// automatic range (nearest surface the nearest level, the farthest
// surface point the far end, no surface the far plane).
std::vector<uint8_t> PfmBytesOf(const scene::DepthPicture& picture);

// The files of a run whose source is synthesised: the names given to Add
// open as the PFM of their picture (PfmBytesOf's bytes); every other name
// goes to the real files. A run (or a frame sequence) is handed this in
// place of its files, and reads a model or text exactly as it reads a PFM
// depth map.
//
// An opened picture is no copy: its bytes are made from the floats as
// they are read. A painted one is painted at the first read that reaches
// past its header, once for that opening (a look at its size or kind
// paints nothing), and is let go of with the file.
class SceneFiles : public FileOpener {
public:
    explicit SceneFiles(FileOpener& files) : files_(files) {}

    // A picture of width x height painted by `painter` at each opening
    // that reads it.
    void Add(const std::string& name, int width, int height, DepthPainter painter);
    // A picture drawn already, shared by every opening.
    void Add(const std::string& name, std::shared_ptr<const scene::DepthPicture> picture);
    // A width x height picture whose floats are made row by row as they
    // are read, shared by every opening.
    void Add(const std::string& name, int width, int height, std::shared_ptr<const DepthRows> rows);
    bool Holds(const std::string& name) const { return sources_.count(name) != 0; }

    std::unique_ptr<ByteFile> OpenForReading(const std::string& path) override;
    std::unique_ptr<DestinationFile> CreateForWriting(const std::string& path) override;

private:
    struct Source {
        int width = 0;
        int height = 0;
        std::shared_ptr<const DepthPainter> painter;
        std::shared_ptr<const DepthRows> drawn;
    };

    FileOpener& files_;
    std::map<std::string, Source> sources_;
};

}  // namespace miragedots
