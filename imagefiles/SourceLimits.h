#pragma once

#include <string>

#include "engine/Status.h"
#include "imagefiles/SourceImageInfo.h"

namespace miragedots {

// The size refusal of the source readers: its first line differs between
// the BMP and the Targa reader ("to" and "too").
inline Status ImageTooLarge(const std::string& firstLine)
{
    return Status::Fail(FailureKind::TooLarge, "Source File Error",
                        firstLine + "\nMax Width = " + std::to_string(kMaxSourceWidth) +
                            "\nMax Height = " + std::to_string(kMaxSourceHeight));
}

}  // namespace miragedots
