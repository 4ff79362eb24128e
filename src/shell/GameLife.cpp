/*
 * Brings one game life up, runs its frames, routes touches and lifecycle messages, and takes it
 * down with a final save. Start opens the store first, then the clock, sound, native plugin and
 * services, then installs the hooks that the scene's gate calls, and last initialises the scene.
 * Each frame passes through callbacks in the process-wide FrameLoop. A touch goes to the banner,
 * the UI or the shop, and whoever took the press also gets its moves and release. Many callbacks
 * outlive a life, so they look it up through Current() instead of holding it.
 */
#include "shell/GameLife.h"

#include "config/Localization.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Debuger.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameClock.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/gfx/WorldCanvas.h"
#include "engine/native/DesktopPlugin.h"
#include "engine/native/NativeBridge.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/AnimSystem.h"
#include "engine/ui/ButtonSoundEffect.h"
#include "engine/ui/PanelManager.h"
#include "engine/ui/UITipsPanel.h"
#include "engine/ui/UiText.h"
#include "frame/GameGate.h"
#include "panels/GamePanels.h"
#include "panels/UIGameGuidePanel.h"
#include "panels/UIGrowUpPanel.h"
#include "panels/UIRandomEventPanel.h"
#include "panels/UISkillPanel.h"
#include "platform/Common.h"
#include "platform/KymApplication.h"
#include "platform/KymSound2D.h"
#include "platform/KymUtils.h"
#include "platform/Voice.h"
#include "player/UserDataManager.h"
#include "progression/GuideManager.h"
#include "services/AbTest.h"
#include "services/AdsManager.h"
#include "services/AppsFlyerEventHelper.h"
#include "services/FacebookEventHelper.h"
#include "services/IapManager.h"
#include "services/PelmoAdTracker.h"
#include "services/RemoteConfig.h"
#include "services/StarloftHelper.h"
#include "shell/DontDestroyObj.h"
#include "shell/GameConsole.h"
#include "shell/GameGateBehaviour.h"
#include "shell/GameRenderer.h"
#include "shell/GameStartup.h"
#include "shell/InitializeOnLoad.h"
#include "shell/PBase.h"
#include "shell/ResManager.h"
#include "shell/SaveStateNotice.h"
#include "shell/SponsorStrip.h"
#include "shop/Entrance.h"
#include "shop/GameMap.h"
#include "shop/RandomEventManager.h"
#include "shop/ShopPainter.h"
#include "shop/ShopScene.h"
#include "shop/ShopState.h"
#include "shop/ShopTouch.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace {

// The console's `state` shows the running skills (they are never saved, so the record
// cannot show them). Added once, before the shop's filler.
void AddSkillStateFiller() {
    // The console's filler list lasts as long as the process, so without this flag a second life
    // would add the same filler again.
    static bool added = false;
    if (added) return;
    added = true;
    GameConsole::AddStateFiller([](nlohmann::ordered_json& answer) {
        const UserDataManager& user = UserDataManager::instance();
        answer["derived"]["skills"] = {{"coinSkillBuff", user.CoinSkillBuff},
                                       {"speedSkillBuff", user.SpeedSkillBuff},
                                       {"addPeopleSkillBuff", user.AddPeopleSkillBuff}};
    });
}

// One handler serves every life in the process; it is empty until WireShop sets it.
GameLife::SceneTouch& SceneTouchHandler() {
    static GameLife::SceneTouch handler;
    return handler;
}

constexpr const char* kShellObjectName = "_VXLibraryZenthe_";
constexpr const char* kPackageName = "com.dorvex.quillmere";

}  // namespace

void GameLife::SetSceneTouchHandler(SceneTouch handler) { SceneTouchHandler() = std::move(handler); }

// m_options is declared before m_gameArea, so the options have been moved in by the time the area
// reads them. The area is the whole window until Start knows about a banner.
GameLife::GameLife(Options options)
    : m_options(std::move(options)), m_gameArea{0.0f, 0.0f, m_options.screenWidth, m_options.screenHeight} {}

// Quit does nothing when Start failed or the life has already quit. The current pointer is cleared
// only when it is still this life, so a newer one is not unset.
GameLife::~GameLife() {
    Quit();
    if (s_current == this) s_current = nullptr;
}

PanelManager& GameLife::Panels() { return PanelManager::Instance(); }

// Builds a throwaway codec from the same two settings that the startUserData hook later passes to
// UserDataManager. An empty result means the cipher reported no problem.
std::optional<std::string> GameLife::SettingsProblem(const Settings& settings) {
    return SaveCodec(SaveCipher{settings.GetString("save.key"), settings.GetString("save.iv")}).CipherProblem();
}

bool GameLife::Start(std::string* error) {
    if (auto problem = SettingsProblem(m_options.settings)) {
        if (error) *error = *problem + "; the game does not start and the save is left as it is";
        return false;
    }
    const std::string& dataDir = m_options.settings.DataDir();
    // A failure up to here leaves m_started false, so RunFrame and Quit stay without effect and
    // there is nothing to take down.
    if (!KeyValueStore::Shared().Open(dataDir, error)) return false;
    Debuger::SetLogFile(dataDir + "/pawlor.log");
    SaveStateNotice::Install();
    // Set before the services and the scene come up, because callbacks installed below find the
    // life through Current().
    s_current = this;

    GameClock::Reset();
    // Only a headless life gets the virtual clock, and clockAt is ignored with a window. A clockAt
    // of 90000.5 puts the clock 25 hours and half a second past the epoch.
    if (m_options.headless) {
        GameClock::SetMode(GameClock::Mode::Virtual);
        if (m_options.clockAt) {
            const auto since = std::chrono::duration<double>(*m_options.clockAt);
            GameClock::SetNow(GameClock::TimePoint(std::chrono::duration_cast<GameClock::TimePoint::duration>(since)));
        }
    }
    Random::Seed(m_options.settings.Seed());

    AudioSystem::Instance().Open(m_options.headless);

    DesktopPlugin::Network network = DesktopPlugin::Network::Wifi;
    // A value that cannot be parsed is logged and does not stop the start.
    if (!DesktopPlugin::ParseNetwork(m_options.settings.GetString("network"), &network)) {
        Debuger::LogWarning("setting network must be wifi, carrier or offline; using wifi");
    }
    m_plugin = std::make_shared<DesktopPlugin>(KeyValueStore::Shared(), network, m_options.settings.GetString("channel"));
    // A banner that appears, goes or changes resizes the game's area at once. The hook holds this
    // life, so Quit clears it before taking anything down.
    m_plugin->SetBannerChangeHook([this] { ApplyGameArea(); });
    NativeBridge::Instance().SetPlugin(m_plugin);
    NativeBridge::Instance().SetReceiver(&KymUtils::DispatchNativeMessage);
    // Only raises a flag: the request may come from the middle of a frame, where tearing the life
    // down would destroy objects still in use. The owner of the loop sees QuitRequested and calls
    // Quit.
    KymUtils::SetQuitHandler([this] { RequestQuit(); });
    // The receivers the plugin's broadcast may reach, and no others.
    KymUtils::RegisterBroadcastReceiver("ApplicationDidEnterBackground",
                                        [](const std::string&) { KymApplication::ApplicationDidEnterBackground(); });
    KymUtils::RegisterBroadcastReceiver("ApplicationWillEnterForeground",
                                        [](const std::string&) { KymApplication::ApplicationWillEnterForeground(); });

    const std::string language = m_options.settings.GetString("language");
    Localization::SetSystemLanguage(language);
    Common::SetLocalizationAudioLanguage(language);
    m_sound = std::make_unique<KymSound2D>();
    UiText::SetTextResolver([](const std::string& key) { return Localization::Get(key); });
    // Listeners are kept statically, so those of an earlier life are dropped first; otherwise each
    // language switch would refresh the texts once per life started.
    Localization::ClearSwitchListeners();
    Localization::AddSwitchListener([] { UiText::RefreshLocalisedTexts(); });
    ButtonSoundEffect::SetSoundHooks([] { return Voice::GetVoice(); },
                                     [](const std::string& key) { Common::PlaySoundEffect(key); });

    // The shell's launch order: the native facade, the language, the social login (none
    // on the desktop), the in-house tracker, the attribution client, the native version,
    // the ad-revenue tracker, the resource downloader; then the social client starts.
    KymUtils::Start();
    Debuger::Log("*** Authenticate: success = False");
    // The tracker places the player in the A/B test when it starts and sends the group
    // with every message. The purchase service is not started here: no screen sells.
    StarloftHelper::SetHooks({&AbTest::InstallInit, &AbTest::LoginInit, [] { return AbTest::confVersion; }});
    IapManager::persistentDataPath = dataDir;
    StarloftHelper::InitFromSettings(m_options.settings);
    AppsFlyerEventHelper::ConfigureFromSettings(m_options.settings);
    AppsFlyerEventHelper::Init("", kPackageName);
    KymUtils::SetVeskNativeAndroidVersion(2);
    PelmoAdTracker::Init();
    ResManager::Init(m_options.settings);
    FacebookEventHelper::SetRemoteConfigHooks({&RemoteConfig::IsInited, &RemoteConfig::GetRemoteConfigFacebookExperimentGroup});
    FacebookEventHelper::Start();
    AdsManager::Start();
    AdsManager::SetTracker([](const std::string& event, EActionType action, int placement, ADS_FAILED reason) {
        StarloftHelper::TrackADS(event, static_cast<int>(action), placement, reason);
    });
    GameGate::isDebug = m_options.settings.GetBool("debug");

    PanelManager& panels = PanelManager::Instance();
    // The plugin exists by now, so a banner that already shows is taken off the area before the
    // canvas scaler gets its size.
    m_gameArea = GameAreaIn(m_options.screenWidth, m_options.screenHeight);
    panels.Scaler().SetWindowSize(m_gameArea.width, m_gameArea.height);
    UITipsPanel::Register(panels);
    RegisterGamePanels(panels);
    AddSkillStateFiller();

    // The gate that calls these hooks is added in BuildGameScene, so the hooks and the shop's
    // wiring must be in place before the scene is initialised below.
    InstallGateHooks();
    WireShop();
    m_scene = std::make_unique<SceneManager>();
    Node* shell = m_scene->CreateNode(kShellObjectName);
    shell->AddComponent<DontDestroyObj>();
    m_scene->RegisterScene("GameScene", [this](SceneManager& scene) { BuildGameScene(scene); });
    // The painter asks for the current life on every call instead of capturing this one: it stays
    // installed after Quit, when the scene is gone, and then paints nothing.
    GameRenderer::SetWorldPainter([](WorldCanvas& canvas, float width, float height) {
        if (GameLife* life = GameLife::Current(); life && life->m_scene) ShopPainter::Paint(*life->m_scene, canvas, width, height);
    });
    // Computed from the size being drawn, not from the stored area, so a target of another size
    // gets its own split. Without a life the game has the whole target.
    GameRenderer::SetGameArea([](float width, float height) {
        GameLife* life = GameLife::Current();
        const UiRect a = life ? life->GameAreaIn(width, height) : UiRect{0.0f, 0.0f, width, height};
        return RectF{a.x, a.y, a.width, a.height};
    });
    GameRenderer::SetOverlayPainter([](WorldCanvas& canvas, float width, float height) {
        if (GameLife* life = GameLife::Current(); life && life->m_plugin) {
            SponsorStrip::Paint(*life->m_plugin, canvas, width, height);
        }
    });
    // From here on there is something to take down, so Quit and the lifecycle calls take effect.
    m_started = true;
    AddFrameHooks();
    InitializeOnLoad::Initialize(*m_scene);
    return true;
}

// The shop is built before the gate, so that the gate's start-up finds the scene's shop already
// there. If the shop fails, the gate and PBase are still added; EscapeReleased needs the PBase.
void GameLife::BuildGameScene(SceneManager& scene) {
    if (!ShopScene::Build(scene)) Debuger::LogError("the shop could not be built; the game runs without it");
    Node* gate = scene.CreateNode("GameGate");
    gate->AddComponent<GameGateBehaviour>();
    gate->AddComponent<PBase>();
}

void GameLife::WireShop() {
    // Starts from the hooks already installed and replaces three of them, so any others keep their
    // values.
    GameMap::Hooks hooks = GameMap::GetHooks();
    hooks.openGrowUpPanel = [](const std::string& roomId) {
        PanelManager::Instance().Open("UIGrowUpPanel", UILevel::Common, std::make_shared<UIGrowUpPanelData>(roomId));
    };
    hooks.openCoinSkillPanel = [] {
        auto data = std::make_shared<UISkillPanelData>();
        data->SkillType = SkillEnum::getCoin;
        PanelManager::Instance().Open(UISkillPanel::kName, UILevel::Common, data);
    };
    // Tells the shop's camera to stay put while something else steers it: a guide step that moves
    // the camera, an open random event, or an animation still running on the camera's node.
    hooks.cameraHeld = [this] {
        // The cast gives null when the panel does not exist, so a missing guide never holds the
        // camera.
        const auto* step = dynamic_cast<const UIGameGuidePanel*>(PanelManager::Instance().Get(UIGameGuidePanel::kName));
        if (step && step->MovesCamera()) return true;
        // A random event turns the view to its target for as long as it runs.
        if (PanelManager::Instance().IsOpen(UIRandomEventPanel::kName)) return true;
        // A step's glide outlives the step by up to half a second.
        Camera* camera = m_scene ? m_scene->MainCamera() : nullptr;
        // Without a scene or a main camera nothing is held.
        return camera && AnimSystem::IsAnimating(*camera->GetNode());
    };
    GameMap::SetHooks(std::move(hooks));
    // Each hook looks up the camera or the map when it is called, since the scene is created after
    // this wiring and destroyed in Quit.
    UIGameGuidePanel::SetSceneHooks(UIGameGuidePanel::SceneHooks{
        .mainCamera = [this]() -> Node* {
            Camera* camera = m_scene ? m_scene->MainCamera() : nullptr;
            return camera ? camera->GetNode() : nullptr;
        },
        .showRichMan = [this] {
            if (GameMap* map = m_scene ? GameMap::Find(*m_scene) : nullptr) map->ShowRichMan();
        },
        .resetRichMan = [this] {
            if (GameMap* map = m_scene ? GameMap::Find(*m_scene) : nullptr) map->ResetRichMan();
        },
    });
    RandomEventManager::SetOfferOpener([](const std::string& key) {
        PanelManager::Instance().Open(UIRandomEventPanel::kName, UILevel::Common,
                                      std::make_shared<UIRandomEventPanelData>(key));
    });
    // Passes on the size of the game's area, not of the window, so the shop maps touches to the
    // part it is drawn in. The phase is 0 for press, 1 for move and 2 for release.
    SetSceneTouchHandler([](Vector2 referencePoint, int phase) -> std::string {
        GameLife* life = GameLife::Current();
        if (!life) return "none";
        return ShopTouch::HandleSceneTouch(life->Scene(), {life->ScreenWidth(), life->ScreenHeight()}, referencePoint,
                                           phase);
    });
    // Guards against a second life adding this filler again. It is added after the skills' filler
    // because Start calls AddSkillStateFiller before WireShop.
    static bool fillerAdded = false;
    if (!fillerAdded) {
        fillerAdded = true;
        GameConsole::AddStateFiller([](nlohmann::ordered_json& answer) {
            if (GameLife* life = GameLife::Current(); life && life->m_scene) ShopState::FillDerived(*life->m_scene, answer);
        });
    }
}

void GameLife::InstallGateHooks() {
    GameGate::Hooks hooks;
    hooks.getScreenSize = [this](float* w, float* h) {
        *w = m_options.screenWidth;
        *h = m_options.screenHeight;
    };
    // The UI is laid out on 1536 by 2726 reference pixels, the unit in which Press, Move and
    // Release take their points.
    hooks.setCanvasScaler = [](int match) {
        PanelManager::Instance().SetReferenceResolution(1536, 2726);
        PanelManager::Instance().Scaler().SetMatch(static_cast<float>(match));
    };
    // The cipher is set before Start, so that the user data never starts without it. Start of the
    // life has already checked this key and vector.
    hooks.startUserData = [this] {
        UserDataManager::SetSaveCipher(
            SaveCipher{m_options.settings.GetString("save.key"), m_options.settings.GetString("save.iv")});
        UserDataManager::instance().Start();
    };
    hooks.registerGuide = [] { GuideManager::instance().RegisterEvent(); };
    // When the shop could not be built there may be no map, and this step is then skipped.
    hooks.initGameMap = [this] {
        if (GameMap* map = GameMap::Find(*m_scene)) map->Init();
    };
    // Each panel opens on its own level; a name that is not registered is passed over, so one
    // absent panel does not keep the others from opening.
    hooks.openPermanentPanels = [] {
        PanelManager& panels = PanelManager::Instance();
        for (auto [name, level] : {std::pair{"UIMainPanel", UILevel::Common}, std::pair{"UITopSubPanel", UILevel::PopUI},
                                   std::pair{"UIHudPanel", UILevel::AnimationUnderPage}}) {
            if (panels.IsRegistered(name)) panels.Open(name, level);
        }
    };
    hooks.guideKickoff = &GameStartup::GuideKickoff;
    hooks.settleFirstRunOrReturn = &GameStartup::SettleFirstRunOrReturn;
    hooks.openSceneParts = &GameStartup::OpenSceneParts;
    // The player's two switches stay as they were left (both on at a first start, when
    // neither is stored yet); only the music starts, and only when its switch is on.
    hooks.startSound = [] { Voice::PlayBgMusic(); };
    hooks.saveUserData = [] { UserDataManager::instance().SaveUserData(); };
    // The angles come from the camera's parent, the node that is turned, and not from the camera.
    // Without a camera or a parent the recorded angles stay as they were.
    hooks.recordCameraRig = [this] {
        Camera* camera = m_scene ? m_scene->MainCamera() : nullptr;
        if (Node* rig = camera ? camera->GetNode()->Parent() : nullptr) {
            UserDataManager::instance().MainCameraRotateData = rig->LocalEulerAngles();
        }
    };
    GameGate::SetHooks(std::move(hooks));
}

// Frames still run after a quit was only requested; they stop once Quit has finished.
void GameLife::RunFrame(float unscaledDt) {
    if (!m_started || m_quit) return;
    FrameLoop::Main().RunFrame(unscaledDt);
}

void GameLife::AddFrameHooks() {
    FrameLoop& loop = FrameLoop::Main();
    // The handles are kept because the loop belongs to the process while these callbacks hold this
    // life: Quit removes them before the scene goes.
    m_frameHooks = {
        loop.Add(FramePhase::Input, [] { NativeBridge::Instance().DeliverPending(); }),
        loop.Add(FramePhase::Update,
                 [this] {
                     // Runs ahead of the scene's update, so the shop sees the crowd's values in
                     // the same frame.
                     if (m_crowd) KeepCrowd();
                     m_scene->Update();
                     AnimSystem::Update();
                     PanelManager::Instance().Update();
                     m_sound->Update();
                     AudioSystem::Instance().Update();
                 }),
        loop.Add(FramePhase::LateUpdate, [this] { m_scene->LateUpdate(); }),
        loop.Add(FramePhase::Render,
                 [this] {
                     // Empty unless a renderer owner has set it, so a life can run without
                     // drawing.
                     if (render) render();
                 }),
        loop.Add(FramePhase::EndOfFrame, [this] { m_scene->EndOfFrame(); }),
    };
}

int GameLife::Advance(double seconds) {
    int frames = 0;
    const double end = Time::unscaledTime + seconds;
    // A small tolerance keeps float steps from adding one frame too many.
    while (Time::unscaledTime + 1e-9 < end && !m_quitRequested) {
        RunFrame(m_options.frameDt);
        ++frames;
    }
    return frames;
}

std::string GameLife::SceneTouchAt(Vector2 point, int phase) {
    const auto& handler = SceneTouchHandler();
    return handler ? handler(point, phase) : std::string("none");
}

// Takes the size as arguments, so the same rule serves the stored window size and the size of a
// drawing target.
UiRect GameLife::GameAreaIn(float windowWidth, float windowHeight) const {
    const UiRect whole{0.0f, 0.0f, windowWidth, windowHeight};
    if (!m_plugin || !m_plugin->BannerVisible()) return whole;
    const DesktopPlugin::StripRect strip = m_plugin->BannerStrip(windowWidth, windowHeight);
    // Whole pixels, so the drawing's viewport and the mapping of touches agree.
    if (m_plugin->BannerAtTop()) {
        // Rounds away from the strip: with a top strip ending at 168.75 in a window 1920 high, the
        // game starts at 169 and is 1751 high. The floor of one pixel keeps the height above zero
        // when the strip fills the window.
        const float top = std::ceil(strip.y + strip.height);
        return {0.0f, top, windowWidth, std::max(1.0f, windowHeight - top)};
    }
    // A bottom strip starting at 1751.25 leaves the game 1751 pixels, again clear of the strip.
    return {0.0f, 0.0f, windowWidth, std::max(1.0f, std::floor(strip.y))};
}

// The scaler knows only the game's area, so the area's corner is added afterwards: a scaled point
// (100, 200) under a top band of 169 is (100, 369) in the window.
Vector2 GameLife::ReferenceToWindow(Vector2 reference) const {
    const Vector2 p = PanelManager::Instance().Scaler().ReferenceToWindow(reference);
    return {p.x + m_gameArea.x, p.y + m_gameArea.y};
}

// The exact reverse: the corner comes off before scaling. A point inside a top band gives a
// negative height before scaling.
Vector2 GameLife::WindowToReference(Vector2 window) const {
    return PanelManager::Instance().Scaler().WindowToReference({window.x - m_gameArea.x, window.y - m_gameArea.y});
}

// The area is stored first because the scaler's size, the match and both point conversions are
// taken from it. It must run after each change of window size or banner.
void GameLife::ApplyGameArea() {
    m_gameArea = GameAreaIn(m_options.screenWidth, m_options.screenHeight);
    UiCanvasScaler& scaler = PanelManager::Instance().Scaler();
    scaler.SetWindowSize(m_gameArea.width, m_gameArea.height);
    // The reference layout is kept: the match follows the new aspect.
    scaler.SetMatch(static_cast<float>(GameGate::MatchFactorFor(m_gameArea.width, m_gameArea.height)));
}

bool GameLife::BannerTakes(Vector2 point, bool release) {
    // The banner has its band beside the game, as the phone's banner view has: a touch on
    // it never reaches the panels or the shop.
    if (!m_plugin) return false;
    const Vector2 screen = ReferenceToWindow(point);
    const float w = m_options.screenWidth, h = m_options.screenHeight;
    // A press only tests whether the point lies on the visible strip. The test uses the full
    // window size, since the strip lies outside the game's area.
    if (!release) return m_plugin->BannerVisible() && m_plugin->BannerStrip(w, h).Contains(screen.x, screen.y);
    // On release the plugin gets the point wherever the finger lifted, even off the strip, and
    // decides itself what to do with it.
    m_plugin->TouchBanner(screen.x, screen.y, w, h);
    return true;
}

// Decides who owns the touch: banner first, then UI, then scene. The two flags carry that choice
// to Move and Release, so a finger that slides off a button does not start dragging the shop.
std::string GameLife::Press(Vector2 point) {
    m_bannerTookPress = BannerTakes(point, false);
    if (m_bannerTookPress) return "none";
    UiTouchResult r = PanelManager::Instance().Input().Press(point);
    m_uiTookPress = r.taken;
    return r.taken ? r.hitPath : SceneTouchAt(point, 0);
}

// Follows the owner chosen at the press and does not test the point again.
std::string GameLife::Move(Vector2 point) {
    if (m_bannerTookPress) return "none";
    if (m_uiTookPress) return PanelManager::Instance().Input().Move(point).hitPath;
    return SceneTouchAt(point, 1);
}

// Ends the ownership as well: the flag is cleared before the release is delivered, so the next
// touch starts with no owner.
std::string GameLife::Release(Vector2 point) {
    if (m_bannerTookPress) {
        m_bannerTookPress = false;
        BannerTakes(point, true);
        return "none";
    }
    if (m_uiTookPress) {
        m_uiTookPress = false;
        return PanelManager::Instance().Input().Release(point).hitPath;
    }
    return SceneTouchAt(point, 2);
}

// Press and release happen at one point with no frame between them. The answer is what the press
// hit, since the release may already have closed it.
std::string GameLife::Tap(Vector2 point) {
    const std::string hit = Press(point);
    Release(point);
    return hit;
}

void GameLife::EscapeReleased() {
    // After Quit both the scene and the native plugin are gone, so the key is ignored instead of
    // asking to leave.
    if (!m_started || m_quit) return;
    if (PBase* base = m_scene ? PBase::Find(*m_scene) : nullptr) base->OnEscapeReleased();
    else KymUtils::ShowQuitDialog();  // no game scene: the key still offers to leave
}

// Old notifications are cleared on both gaining and losing focus, and before the new reminders are
// set, so that clearing does not take those away too.
void GameLife::SetFocus(bool focus) {
    if (!m_started) return;
    KymUtils::ClearAllNotifications();
    const auto now = std::chrono::system_clock::to_time_t(GameClock::Now());
    char stamp[32];
    // The stamp comes from the game clock, so a headless life logs its virtual time. It takes 19
    // characters and a terminator, well within the 32.
    std::strftime(stamp, sizeof stamp, "%m/%d/%Y %H:%M:%S", std::localtime(&now));
    Debuger::Log(std::string(focus ? "ApplicationScene--------进入前台 " : "ApplicationScene--------进入后台 ") + stamp);
    if (!focus) {
        KymUtils::SetReminders(Localization::GetReminderString("nextday"), Localization::GetReminderString("thirdday"),
                               Localization::GetReminderString("fourthday"));
    }
    // Only on losing focus, and before the scene's objects are told: the release of a touch in
    // progress may never arrive.
    if (!focus) PanelManager::Instance().Input().Cancel();
    m_scene->SendApplicationFocus(focus);
}

// Switching on takes effect at the next frame's KeepCrowd; switching off must clear the buff here,
// because nothing refreshes or resets it from then on.
void GameLife::SetCrowd(bool crowd) {
    m_crowd = crowd;
    if (!crowd) UserDataManager::instance().AddPeopleSkillBuff = false;
}

// Repeated each frame because the game's own code may end the buff or count up in between.
// Resetting the entrance's counter keeps it from building up across frames.
void GameLife::KeepCrowd() {
    UserDataManager::instance().AddPeopleSkillBuff = true;
    if (GameMap* map = m_scene ? GameMap::Find(*m_scene) : nullptr; map && map->m_entrance) {
        map->m_entrance->temp_addPeopleNum = 0;
    }
}

// The scene hears of the change before the trackers do. The activation event is sent on resuming
// only.
void GameLife::SetPause(bool pause) {
    if (!m_started) return;
    m_scene->SendApplicationPause(pause);
    StarloftHelper::OnApplicationPause(pause);
    PelmoAdTracker::OnApplicationPause(pause);
    if (!pause) FacebookEventHelper::TrackAppActivateEvent();
}

// The order matters: the scene's quit message lets the game save while everything still runs, then
// the store is committed, and only then are the panels, scene, sound and plugin taken down.
void GameLife::Quit() {
    if (!m_started || m_quit) return;
    SaveStateNotice::Remove();  // the last save's outcome goes to the log only
    m_plugin->SetBannerChangeHook(nullptr);
    m_scene->SendApplicationQuit();
    StarloftHelper::OnApplicationQuit();
    ResManager::Destroy();
    // The record saved at quit either reached the store (committed, or pending after a
    // refused write, which this commit retries) or never did; only then is it "saved".
    const SaveError recordError = UserDataManager::instance().LastSaveError();
    const bool committed = KeyValueStore::Shared().Save();
    // StoreFailed does not count as lost here, because the commit above retries it: if that commit
    // succeeds, "saved" is logged. With any other record error the commit may succeed and the
    // record is still reported as not saved.
    if (recordError != SaveError::None && recordError != SaveError::StoreFailed) {
        Debuger::LogError("quit: not saved: the player record could not be written");
    } else if (!committed) {
        Debuger::LogError("quit: not saved, the last save failed: " + KeyValueStore::Shared().LastError());
    } else {
        Debuger::Log("quit: saved");
    }
    PanelManager::Instance().DestroyAll();
    // The callbacks use m_scene and m_sound without a null check, so they must leave the loop
    // before both are destroyed.
    for (FrameLoop::Handle h : m_frameHooks) FrameLoop::Main().Remove(h);
    m_frameHooks.clear();
    m_scene.reset();
    m_sound.reset();
    // The music and effect ids belonged to the player just destroyed; a next life in this
    // process starts its music again, as a new process would.
    Voice::Reset();
    Common::Reset();
    // The bridge lets go of the plugin, but m_plugin keeps its own share, so Plugin() stays valid
    // until this object is destroyed.
    NativeBridge::Instance().SetReceiver(nullptr);
    NativeBridge::Instance().SetPlugin(nullptr);
    AudioSystem::Instance().Close();
    // Closed after the scene, sound and plugin, so nothing taken down above finds the store
    // already shut.
    KeyValueStore::Shared().Close();
    GameGate::Reset();
    m_quit = true;
}

// A zero or negative size, such as a minimised window may report, is ignored and the last good
// size stays in use.
void GameLife::SetScreenSize(float width, float height) {
    if (width <= 0 || height <= 0) return;
    m_options.screenWidth = width;
    m_options.screenHeight = height;
    ApplyGameArea();
}
