#pragma once

// The GIF decoder lives in testkit, shared with the fuzz targets.
#include "testkit/GifDecoding.h"
