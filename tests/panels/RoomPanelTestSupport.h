#pragma once
// Set-up of the room panel tests (upgrade, appearance stages, shop centre): the main-screen
// fixture plus these panels, and frames that move the engine clock as well, since the
// price button's hold is measured on it.
#include "MainScreenTestSupport.h"
#include "engine/core/Time.h"
#include "numbers/BigDecimal.h"
#include "panels/GamePanels.h"

#include <string>

class RoomPanelTest : public MainScreenTest {
protected:
    void SetUp() override {
        MainScreenTest::SetUp();
        RegisterRoomPanels(panels());
        Time::time = 100.0;
        user().SetTotalCoin(BigDecimal("0"));
    }

    static void SetCoins(const std::string& coins) { user().SetTotalCoin(BigDecimal(coins)); }
    static std::string Coins() { return user().TotalCoin().GetValue(); }

    // Frames of 1/60 s: engine clock, timers and panels together.
    static void Frames(float seconds) {
        constexpr float kDt = 1.0f / 60.0f;
        for (float left = seconds; left > 1e-4f; left -= kDt) {
            Time::deltaTime = kDt;
            Time::unscaledDeltaTime = kDt;
            Time::time += kDt;
            Timer::Update();
            panels().Update();
        }
        Time::deltaTime = 0.0f;
        Time::unscaledDeltaTime = 0.0f;
    }
};
