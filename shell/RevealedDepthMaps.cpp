/*
 * Both kinds of reveal run through RevealInto and differ only in whether settings are handed on.
 * It opens the picture, makes the folder if there is none yet, creates a numbered PNG there and
 * commits it once the reveal has succeeded.
 */
#include "shell/RevealedDepthMaps.h"

#include <QDir>
#include <QTemporaryDir>

#include "engine/MessageTexts.h"
#include "io/PosixFile.h"
#include "reveal/RevealIntoFile.h"
#include "shell/PathText.h"

namespace miragedots::shell {

// Constructor and destructor are defined here because the header only declares QTemporaryDir, and
// the unique_ptr needs the complete type to delete it.
RevealedDepthMaps::RevealedDepthMaps() = default;
RevealedDepthMaps::~RevealedDepthMaps() = default;

Status RevealedDepthMaps::Reveal(const std::string& stereogramPath, const GenerationSettings& settings,
                                 std::string& depthMapPath)
{
    return RevealInto(stereogramPath, &settings, depthMapPath);
}

Status RevealedDepthMaps::RevealPicture(const std::string& picturePath, std::string& depthMapPath)
{
    return RevealInto(picturePath, nullptr, depthMapPath);
}

// Null settings mean a reveal without them. The path is filled in before the PNG is created, so
// callers may use it only when the status is Ok.
Status RevealedDepthMaps::RevealInto(const std::string& stereogramPath, const GenerationSettings* settings,
                                     std::string& depthMapPath)
{
    PosixFileOpener files;
    // Opened first, so a picture that cannot be read neither creates the folder nor uses up a
    // number.
    const auto stereogram = files.OpenForReading(stereogramPath);
    if (!stereogram) return Status::Fail(FailureKind::IoFailed, messages::kRunStep, messages::kCannotOpenStereogram);
    if (!folder_) folder_ = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/miragedots-XXXXXX"));
    if (!folder_->isValid()) {
        folder_.reset();  // tried again at the next reveal
        return Status::Fail(FailureKind::IoFailed, messages::kRunStep, messages::kCannotCreateDepthMap);
    }
    // Counted before the file is created, so a failed attempt uses up its number: if depth-1.png
    // fails, the next try is depth-2.png.
    ++made_;
    depthMapPath = PathBytes(folder_->filePath(QStringLiteral("depth-%1.png").arg(made_)));
    const auto depthMap = files.CreateForWriting(depthMapPath);
    if (!depthMap) return Status::Fail(FailureKind::IoFailed, messages::kRunStep, messages::kCannotCreateDepthMap);
    RevealSummary summary;
    const Status revealed = RevealIntoFile(*stereogram, *depthMap, true, settings, summary);
    if (!revealed) return revealed;
    if (!depthMap->Commit()) return Status::Fail(FailureKind::IoFailed, messages::kRunStep, messages::kWritingDepthMap);
    return Status::Ok();
}

}  // namespace miragedots::shell
