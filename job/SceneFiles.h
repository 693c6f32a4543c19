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

// The depth picture as the bytes of a grey PFM depth map (little-endian,
// bottom row first as the format keeps it), NaN where no surface lies: the
// floats reach the run unrounded, through the PFM reader and its
// automatic range (nearest surface the nearest level, the farthest
// surface point the far end, no surface the far plane).
std::vector<uint8_t> PfmBytesOf(const scene::DepthPicture& picture);

// The files of a run whose source is synthesised: the names given to Add
// open as the PFM of their painter's picture, painted afresh at each
// opening; every other name goes to the real files. A run (or a frame
// sequence) is handed this in place of its files, and reads a model or
// text exactly as it reads a PFM depth map.
class SceneFiles : public FileOpener {
public:
    explicit SceneFiles(FileOpener& files) : files_(files) {}

    void Add(const std::string& name, DepthPainter painter) { painters_[name] = std::move(painter); }
    bool Holds(const std::string& name) const { return painters_.count(name) != 0; }

    std::unique_ptr<ByteFile> OpenForReading(const std::string& path) override;
    std::unique_ptr<DestinationFile> CreateForWriting(const std::string& path) override;

private:
    FileOpener& files_;
    std::map<std::string, DepthPainter> painters_;
};

}  // namespace miragedots
