#pragma once

#include <memory>
#include <string>

#include "engine/GenerationSettings.h"
#include "engine/Status.h"

class QTemporaryDir;

namespace miragedots::shell {

// The depth maps View > Reveal Depth... and File > Reveal a Picture... show:
// each revealed into a PNG of
// its own in a private folder (a fresh name under the temporary folder,
// readable only by the user), made at the first reveal and removed with
// everything in it when the window goes. Each reveal writes a new file, so
// a viewer still showing an earlier one keeps it.
class RevealedDepthMaps {
public:
    RevealedDepthMaps();
    ~RevealedDepthMaps();
    RevealedDepthMaps(const RevealedDepthMaps&) = delete;
    RevealedDepthMaps& operator=(const RevealedDepthMaps&) = delete;

    // Reveals the stereogram with the settings it was made with; the new
    // PNG's path goes into `depthMapPath`. The PNG takes that name only
    // once it is whole: a failed reveal leaves no file under it.
    Status Reveal(const std::string& stereogramPath, const GenerationSettings& settings, std::string& depthMapPath);
    // Reveals any picture without settings: the separations it shows,
    // stretched over the greys.
    Status RevealPicture(const std::string& picturePath, std::string& depthMapPath);

private:
    Status RevealInto(const std::string& stereogramPath, const GenerationSettings* settings, std::string& depthMapPath);

    std::unique_ptr<QTemporaryDir> folder_;
    int made_ = 0;
};

}  // namespace miragedots::shell
