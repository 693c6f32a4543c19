/*
 * Looks for a destination that is also a source, by comparing every output path with an index of
 * all the sequence's source paths and file identities. The index is built whole before the first
 * comparison, so a frame's output is caught even when a later frame reads it. Frames outside the
 * slice to be made are checked too.
 */
#include "job/FrameDestinations.h"

#include <algorithm>
#include <map>
#include <string>

#include "engine/MessageTexts.h"
#include "io/FileNames.h"

namespace miragedots {

std::optional<Message> CheckFrameDestinations(const FrameSequence& sequence)
{
    const std::vector<SequenceFrame>& frames = sequence.frames;
    // Each source once, by its name and by its file, to the first frame
    // that reads it.
    std::map<std::string, size_t> byName;
    std::map<FileIdentity, size_t> byFile;
    for (size_t i = 0; i < frames.size(); ++i) {
        const std::string& source = frames[i].settings.sourcePath;
        // emplace leaves an existing entry alone, so if frames 0 and 3 share a source, position 0
        // is the one reported.
        byName.emplace(source, i);
        if (const auto identity = IdentityOf(source)) byFile.emplace(*identity, i);
    }
    const auto sourceNamed = [&](const std::string& path) -> std::optional<size_t> {
        if (const auto found = byName.find(path); found != byName.end()) return found->second;
        // Reached when the spelling differs; without an identity only the name could have matched.
        if (const auto identity = IdentityOf(path)) {
            if (const auto found = byFile.find(*identity); found != byFile.end()) return found->second;
        }
        return std::nullopt;
    };
    // Every frame of a GIF or WebP goes to the one file.
    const std::string& animation = AnimationPathOf(sequence);
    // Zero for an empty sequence, so frames[0] is not touched below; 40 frames of an animation
    // give one check.
    const size_t destinations = animation.empty() ? frames.size() : std::min<size_t>(frames.size(), 1);
    for (size_t j = 0; j < destinations; ++j) {
        const std::string& destination = animation.empty() ? frames[j].settings.destinationPath : animation;
        const std::optional<size_t> read = sourceNamed(destination);
        if (!read) continue;
        return Message{messages::kProgram, std::string(messages::kFrameOverwritesSource) + " " +
                                               std::to_string(frames[j].number) + " would be written to " +
                                               destination + ", the source of frame " +
                                               std::to_string(frames[*read].number)};
    }
    return std::nullopt;
}

}  // namespace miragedots
