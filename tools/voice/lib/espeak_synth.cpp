#include "espeak_synth.h"

#include <espeak-ng/speak_lib.h>

#include "tool_error.h"

namespace morglet::voice {

namespace {

// The engine calls back synchronously from espeak_Synchronize, so the utterance being filled is the one
// speak() is working on.
Utterance* current = nullptr;

int collect(short* wav, int count, espeak_EVENT* events) {
  if (!current) return 0;
  for (espeak_EVENT* e = events; e->type != espeakEVENT_LIST_TERMINATED; ++e) {
    // The engine reports a zero-length word when the message ends; it names no word of the text.
    if (e->type == espeakEVENT_WORD && e->length > 0) {
      const size_t sample = size_t(e->audio_position) * size_t(current->pcm.rate) / 1000;
      current->words.push_back({e->text_position, e->length, sample});
    }
  }
  if (wav && count > 0) current->pcm.samples.insert(current->pcm.samples.end(), wav, wav + count);
  return 0;
}

void setParameter(espeak_PARAMETER parameter, int value) {
  if (espeak_SetParameter(parameter, value, 0) != EE_OK)
    throw ToolError("espeak-ng refused a voice parameter");
}

}  // namespace

VoiceSettings letterVoice() {
  return {"gmw/en+f3", 135, 58, 70};
}

EspeakSynth::EspeakSynth(const VoiceSettings& settings) {
  rate_ = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, 0);
  if (rate_ <= 0) throw ToolError("espeak-ng failed to start");
  espeak_SetSynthCallback(collect);
  if (espeak_SetVoiceByName(settings.voice.c_str()) != EE_OK)
    throw ToolError("no espeak voice " + settings.voice);
  setParameter(espeakRATE, settings.rate);
  setParameter(espeakPITCH, settings.pitch);
  setParameter(espeakRANGE, settings.range);
}

EspeakSynth::~EspeakSynth() {
  espeak_Terminate();
}

Utterance EspeakSynth::speak(const std::string& text) {
  Utterance out;
  out.pcm.rate = rate_;
  const unsigned flags = espeakCHARS_UTF8 | espeakPHONEMES;
  current = &out;
  const bool spoken =
      espeak_Synth(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0, flags, nullptr, nullptr) == EE_OK &&
      espeak_Synchronize() == EE_OK;
  current = nullptr;
  if (!spoken || out.pcm.samples.empty()) throw ToolError("espeak-ng could not speak \"" + text + "\"");
  return out;
}

}  // namespace morglet::voice
