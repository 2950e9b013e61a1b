#pragma once

#include <string>

#include "pcm.h"

namespace morglet::voice {

void writeWav(const std::string& path, const Pcm& pcm);
// Reads any format libsndfile decodes (WAV, MP3), mixed down to mono; what is read is what a player plays.
Pcm readAudio(const std::string& path);

}  // namespace morglet::voice
