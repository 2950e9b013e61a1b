#pragma once

#include <cstddef>

#include "pcm.h"

namespace morglet::voice {

// How many samples a decoded sound lags its source: MP3 encoding puts the encoder's and decoder's
// delay (some 25 to 50 ms) of silence before the first sample, and a player plays it. Found by
// cross-correlating the opening of both; throws when no lag up to maxLag matches well.
size_t measureDelay(const Pcm& source, const Pcm& decoded, size_t maxLag);

}  // namespace morglet::voice
