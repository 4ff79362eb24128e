#pragma once
// Draws the game's sounds from their names, so no audio files ship: a calm looping tune
// for "bg", a coin chime, a diamond sparkle, the egg machine's whirr and pop, a soft button
// click, a cheerful upgrade arpeggio and a level fanfare. Unknown names get a short,
// gentle blip whose pitch follows the name.
#include "engine/audio/AudioClip.h"

#include <memory>
#include <string>

namespace ClipSynth {

std::shared_ptr<AudioClip> Make(const std::string& name, int sampleRate);

}  // namespace ClipSynth
