#pragma once

#include <string>

#include "engine/Status.h"
#include "imagefiles/SourceImageInfo.h"
#include "engine/MessageTexts.h"

namespace miragedots {

inline constexpr const char* kSourceFileCaption = messages::kSourceFileError;

// A failed read of the source readers.
inline Status SourceReadFailure(const char* text) { return Status::Fail(FailureKind::IoFailed, kSourceFileCaption, text); }

// The size refusal of the image readers: its first line differs between the
// BMP and the Targa reader ("to" and "too") and the background reader.
inline Status ImageTooLarge(const std::string& firstLine, const char* caption = kSourceFileCaption)
{
    return Status::Fail(FailureKind::TooLarge, caption,
                        firstLine + "\nMax Width = " + std::to_string(kMaxSourceWidth) +
                            "\nMax Height = " + std::to_string(kMaxSourceHeight));
}

}  // namespace miragedots
