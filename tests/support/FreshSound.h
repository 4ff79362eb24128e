#pragma once
// A silent sound player with the shell's sound state reset, for fixtures of code that plays
// effects. The audio system is opened once per process: opening it synthesizes every clip.
#include "engine/audio/AudioSystem.h"
#include "platform/Common.h"
#include "platform/KymSound2D.h"
#include "platform/Voice.h"

#include <memory>

inline std::unique_ptr<KymSound2D> FreshSound() {
    static const bool audioOpen = [] {
        AudioSystem::Instance().Open(true);
        return true;
    }();
    (void)audioOpen;
    Common::Reset();
    Voice::Reset();
    return std::make_unique<KymSound2D>();
}
