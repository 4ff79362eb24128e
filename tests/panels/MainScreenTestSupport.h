#pragma once
// Set-up of the main-screen panel tests: the economy fixture (fresh store, record, timers,
// sound) plus the game's panel manager with these panels and the tips toast registered,
// English texts, and a desktop ad plugin that plays videos at once.
#include "config/Localization.h"
#include "engine/native/DesktopPlugin.h"
#include "engine/native/NativeBridge.h"
#include "engine/ui/PanelManager.h"
#include "engine/ui/UITipsPanel.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "frame/EventMgr.h"
#include "frame/GameGate.h"
#include "panels/GamePanels.h"
#include "panels/UIOfflineRewardPanel.h"
#include "platform/KymUtils.h"
#include "progression/EconomyTestSupport.h"
#include "services/AdsManager.h"

#include <memory>
#include <string>

class MainScreenTest : public EconomyTest {
protected:
    void SetUp() override {
        EconomyTest::SetUp();
        Localization::ResetForTests();
        Localization::SwitchLanguage(Localization::kEnglishCode);
        UiText::SetTextResolver([](const std::string& key) { return Localization::Get(key); });
        Localization::ClearSwitchListeners();
        Localization::AddSwitchListener([] { UiText::RefreshLocalisedTexts(); });
        KymUtils::Reset();
        AdsManager::Reset();
        plugin = std::make_shared<DesktopPlugin>(KeyValueStore::Shared(), DesktopPlugin::Network::Wifi, "");
        NativeBridge::Instance().SetPlugin(plugin);
        NativeBridge::Instance().SetReceiver(&KymUtils::DispatchNativeMessage);
        AdsManager::Start();
        GameGate::isDebug = false;
        UIOfflineRewardPanel::ResetForTests();
        UITipsPanel::Register(panels());
        RegisterMainScreenPanels(panels());
    }
    void TearDown() override {
        panels().DestroyAll();
        panels().Update();
        NativeBridge::Instance().SetPlugin(nullptr);
        NativeBridge::Instance().SetReceiver(nullptr);
        AdsManager::Reset();
        KymUtils::Reset();
        GameGate::isDebug = false;
        Localization::ClearSwitchListeners();
        EconomyTest::TearDown();
    }

    static PanelManager& panels() { return PanelManager::Instance(); }
    static UiNode* Node(const std::string& path) { return panels().FindNode(path); }
    static bool Visible(const std::string& path) {
        UiNode* n = Node(path);
        return n && n->ActiveInHierarchy();
    }
    static std::string TextOf(const std::string& path) {
        UiNode* n = Node(path);
        UiText* t = n ? n->GetComponent<UiText>() : nullptr;
        return t ? t->Text() : "<no text at " + path + ">";
    }
    static std::string SpriteOf(const std::string& path) {
        UiNode* n = Node(path);
        UiImage* i = n ? n->GetComponent<UiImage>() : nullptr;
        return i ? i->SpriteName() : "<no image at " + path + ">";
    }
    static float FillOf(const std::string& path) {
        UiNode* n = Node(path);
        UiImage* i = n ? n->GetComponent<UiImage>() : nullptr;
        return i ? i->FillAmount() : -1.0f;
    }
    // A click as the input gives it (hidden buttons cannot be clicked by a player).
    static void Click(const std::string& path) {
        UiNode* n = Node(path);
        ASSERT_NE(n, nullptr) << path;
        ASSERT_TRUE(n->ActiveInHierarchy()) << path << " is hidden";
        n->GetComponent<UiButton>()->Click();
    }
    // Game time for timers and panel frames together, in steps of at most a tenth of a second.
    static void Play(float seconds) {
        while (seconds > 1e-4f) {
            const float dt = std::min(seconds, 0.1f);
            Time::deltaTime = dt;
            Time::unscaledDeltaTime = dt;
            Timer::Update();
            panels().Update();
            seconds -= dt;
        }
        Time::deltaTime = 0.0f;
        Time::unscaledDeltaTime = 0.0f;
    }
    // The video's answer arrives like the plugin's message would.
    static void DeliverAds() { NativeBridge::Instance().DeliverPending(); }

    std::shared_ptr<DesktopPlugin> plugin;
};
