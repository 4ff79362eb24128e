#include "shell/GameConsole.h"

#include "config/Localization.h"
#include "engine/console/ConsoleArgs.h"
#include "engine/core/Debuger.h"
#include "engine/core/GameClock.h"
#include "engine/core/Time.h"
#include "engine/gfx/Renderer.h"
#include "engine/gfx/TextFitCheck.h"
#include "engine/native/DesktopPlugin.h"
#include "engine/native/NativeBridge.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/AnimSystem.h"
#include "engine/ui/AnimSystem.h"
#include "engine/ui/PanelManager.h"
#include "engine/ui/UiTreeReport.h"
#include "frame/EventMgr.h"
#include "frame/Timer.h"
#include "panels/UIHudPanel.h"
#include "platform/KymSound2D.h"
#include "platform/KymUtils.h"
#include "platform/Voice.h"
#include "player/CardManager.h"
#include "player/CoinManager.h"
#include "player/UserDataJson.h"
#include "player/UserDataManager.h"
#include "progression/GuideManager.h"
#include "services/IapManager.h"
#include "services/OutsideTrackerLog.h"
#include "shell/CoinLedger.h"
#include "shell/EscapeKey.h"
#include "shell/GameLife.h"
#include "shell/GameRenderer.h"
#include "shell/UIQuitDialogPanel.h"
#include "shell/UISponsorBreakPanel.h"

#include <chrono>
#include <cmath>
#include <algorithm>
#include <fstream>
#include <map>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

using Json = nlohmann::ordered_json;

// A tracker's calls as the console shows them: developer keys are secrets, so only their
// last four characters are shown (enough to tell which key a channel used).
Json MaskedCalls(const std::string& tracker) {
    Json calls = OutsideTrackerLog::Calls(tracker);
    for (Json& call : calls) {
        auto key = call.find("devKey");
        if (key == call.end() || !key->is_string()) continue;
        const std::string text = key->get<std::string>();
        *key = text.size() > 4 ? "***" + text.substr(text.size() - 4) : std::string("***");
    }
    return calls;
}

std::vector<GameConsole::StateFiller>& StateFillers() {
    static std::vector<GameConsole::StateFiller> fillers;
    return fillers;
}

// The live record with the saved JSON's keys and value forms; coin amounts are the live
// ones, not the copies the last save left in the record.
Json LiveRecord() {
    UserDataManager& user = UserDataManager::instance();
    UserData record = user.MyUserData();
    record.totalCoin = user.TotalCoin().GetValue();
    record.totalCoin_gain = user.TotalCoin_Gain().GetValue();
    return Json::parse(UserDataJson::Write(record));
}

BigDecimal ParseAmount(const std::string& text) {
    if (!BigDecimal::IsWellFormed(text)) throw ConsoleError{"bad amount: " + text};
    return BigDecimal(text);
}

GameConsole::Screenshot& ScreenshotSlot() {
    static GameConsole::Screenshot taker;
    return taker;
}

std::map<std::string, GameConsole::Command>& ExtraCommands() {
    static std::map<std::string, GameConsole::Command> commands;
    return commands;
}

double NowSeconds() {
    return std::chrono::duration<double>(GameClock::Now().time_since_epoch()).count();
}

Json NodeJson(const UiNodeRecord& r) {
    Json j{{"path", r.path}, {"active", r.active}};
    if (r.text) j["text"] = *r.text;
    if (r.sprite) j["sprite"] = *r.sprite;
    if (r.fill) j["fill"] = *r.fill;
    return j;
}

void AddSceneNodes(const Node& node, Json& out) {
    const Vector3 p = node.Position();
    out.push_back(Json{{"path", node.Path()}, {"active", node.ActiveInHierarchy()}, {"position", {p.x, p.y, p.z}}});
    for (int i = 0; i < node.ChildCount(); ++i) AddSceneNodes(*node.GetChild(i), out);
}

// The centre of a visible control, in reference pixels.
Vector2 ControlCentre(const std::string& path) {
    UiNode* node = PanelManager::Instance().FindNode(path);
    if (!node) throw ConsoleError{"no such control: " + path};
    if (!node->ActiveInHierarchy()) throw ConsoleError{"control is not visible: " + path};
    const UiRect r = node->Rect();
    return {r.x + r.width / 2, r.y + r.height / 2};
}

const char* SkuTypeName(SkuType type) {
    switch (type) {
        case SkuType::Consumable: return "Consumable";
        case SkuType::NonConsumable: return "NonConsumable";
        case SkuType::Subscription: return "Subscription";
        case SkuType::Unset: break;
    }
    return "Unset";
}

// Runs frames until the purchase service reports a result (a few frames at most: the
// desktop store answers at once).
void AwaitPurchaseResult(GameLife& life, const std::shared_ptr<std::optional<IapResult>>& result, Json& a) {
    for (int i = 0; i < 10 && !*result; ++i) life.RunFrame(life.FrameDt());
    if (*result) {
        a["result"] = IapResultName(**result);
        a["code"] = static_cast<int>(**result);
    } else {
        a["result"] = nullptr;
    }
}

// Developer shortcut: no screen of the game offers products, so purchases are started
// here, and the desktop store's outcome for later purchases is set here.
void PurchaseCommand(GameLife& life, const std::string& args, Json& a) {
    static const char* kUsage =
        "usage: purchase ok|fail|cancel|owned|empty|forged | purchase sync | purchase buy|restore|info SKU";
    auto w = ConsoleArgs::Words(args);
    if (w.empty() || w.size() > 2) throw ConsoleError{kUsage};
    DesktopBilling& store = life.Plugin().Billing();
    if (w.size() == 1 && w[0] == "sync") {
        // The store syncs its prices: every product of the game's table, priced as shown.
        if (!IapManager::IsInited()) IapManager::Init();
        std::vector<DesktopBilling::Price> catalogue;
        for (const auto& [id, info] : IapManager::SkuInfos()) {
            catalogue.push_back({id, info.numericPrice, info.currency, info.fullPrice, id});
        }
        const std::string path = IapManager::RemoteIapFile();
        if (path.empty()) throw ConsoleError{"the game has no writable folder for the store's prices"};
        if (!store.SyncPrices(path, catalogue)) throw ConsoleError{"the store cannot write its prices"};
        NativeBridge::Instance().DeliverPending();
        a["synced"] = catalogue.size();
        return;
    }
    if (w.size() == 1) {
        DesktopBilling::Outcome outcome;
        if (!DesktopBilling::ParseOutcome(w[0], &outcome)) throw ConsoleError{kUsage};
        store.SetOutcome(outcome);
        a["outcome"] = DesktopBilling::OutcomeName(outcome);
        return;
    }
    const std::string& sku = w[1];
    if (!IapManager::IsInited()) IapManager::Init();
    if (w[0] == "info") {
        const SkuInfo* info = IapManager::GetSkuInfo(sku);
        if (!info) throw ConsoleError{"no such product: " + sku};
        a["sku"] = info->identifier;
        a["valid"] = info->valid;
        a["type"] = SkuTypeName(info->skuType);
        a["price"] = info->fullPrice;
        a["numericPrice"] = info->numericPrice;
        a["currency"] = info->currency;
    } else if (w[0] == "buy") {
        auto result = std::make_shared<std::optional<IapResult>>();
        IapManager::purchaseFinishDelegate = [result](const std::string&, IapResult r) { *result = r; };
        IapManager::InAppPurchase(sku);
        a["sku"] = sku;
        AwaitPurchaseResult(life, result, a);
    } else if (w[0] == "restore") {
        auto result = std::make_shared<std::optional<IapResult>>();
        IapManager::restoreFinishDelegate = [result](const std::string&, IapResult r) { *result = r; };
        IapManager::InAppRestore();
        if (!store.Restore(sku)) throw ConsoleError{"the store sold no " + sku + " to restore"};
        a["sku"] = sku;
        AwaitPurchaseResult(life, result, a);
    } else {
        throw ConsoleError{kUsage};
    }
    a["owned"] = IapManager::IsSkuPuchased(sku);
}

// Resident size of this process in KiB (VmRSS), 0 where /proc cannot tell.
long long ResidentKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) return std::atoll(line.c_str() + 6);
    }
    return 0;
}

int CountSceneNodes(const Node& node) {
    int n = 1;
    for (int i = 0; i < node.ChildCount(); ++i) n += CountSceneNodes(*node.GetChild(i));
    return n;
}

int ChildrenOf(const std::string& path) {
    const UiNode* node = PanelManager::Instance().FindNode(path);
    return node ? node->ChildCount() : 0;
}

Json LedgerJson(const std::map<std::string, long long>& entries) {
    Json j = Json::object();
    for (const auto& [amount, count] : entries) j[amount] = count;
    return j;
}

}  // namespace

void GameConsole::AddStateFiller(StateFiller filler) { StateFillers().push_back(std::move(filler)); }
void GameConsole::SetScreenshotTaker(Screenshot taker) { ScreenshotSlot() = std::move(taker); }
void GameConsole::AddCommand(const std::string& name, Command handler) { ExtraCommands()[name] = std::move(handler); }

GameConsole::GameConsole(GameLife& life) : m_life(life) {
    RegisterCommands();
    // The window's own panels, so that `panel open` reaches them without a window.
    PanelManager& panels = PanelManager::Instance();
    if (!panels.IsRegistered(UISponsorBreakPanel::kName)) UISponsorBreakPanel::Register(panels);
    if (!panels.IsRegistered(UIQuitDialogPanel::kName)) UIQuitDialogPanel::Register(panels);
}

GameConsole::~GameConsole() = default;

void GameConsole::RegisterCommands() {
    Console& c = m_console;
    GameLife& life = m_life;

    c.Register("advance", [&life](const std::string& args, Json& a) {
        const double s = ConsoleArgs::ParseDouble(ConsoleArgs::Expect(args, 1, "advance S")[0]);
        if (s < 0) throw ConsoleError{"advance takes zero or more seconds"};
        const int frames = life.Advance(s);
        a["time"] = Time::unscaledTime;
        a["frames"] = frames;
    });
    c.Register("tap", [&life](const std::string& args, Json& a) {
        if (args.empty()) throw ConsoleError{"usage: tap PANEL/PATH"};
        a["hit"] = life.Tap(ControlCentre(args));
        life.RunFrame(life.FrameDt());
    });
    c.Register("tapscreen", [&life](const std::string& args, Json& a) {
        auto w = ConsoleArgs::Expect(args, 2, "tapscreen X Y");
        a["hit"] = life.Tap({static_cast<float>(ConsoleArgs::ParseDouble(w[0])), static_cast<float>(ConsoleArgs::ParseDouble(w[1]))});
        life.RunFrame(life.FrameDt());
    });
    c.Register("tapnode", [&life](const std::string& args, Json& a) {
        if (args.empty()) throw ConsoleError{"usage: tapnode SCENEPATH"};
        Node* node = life.Scene().Find(args);
        if (!node) throw ConsoleError{"no such scene node: " + args};
        Camera* camera = life.Scene().MainCamera();
        if (!camera) throw ConsoleError{"the scene has no camera"};
        const Vector3 screen = camera->WorldToScreenPoint(node->Position(), life.ScreenWidth(), life.ScreenHeight());
        const Vector2 ref = PanelManager::Instance().Scaler().WindowToReference({screen.x, screen.y});
        a["hit"] = life.Tap(ref);
        life.RunFrame(life.FrameDt());
    });
    c.Register("hold", [&life](const std::string& args, Json& a) {
        const auto space = args.find_last_of(' ');
        if (space == std::string::npos) throw ConsoleError{"usage: hold PANEL/PATH S"};
        const double s = ConsoleArgs::ParseDouble(args.substr(space + 1));
        if (s < 0) throw ConsoleError{"hold takes zero or more seconds"};
        const Vector2 p = ControlCentre(args.substr(0, space));
        a["hit"] = life.Press(p);
        life.Advance(s);
        life.Release(p);
        life.RunFrame(life.FrameDt());
    });
    c.Register("drag", [&life](const std::string& args, Json& a) {
        auto w = ConsoleArgs::Expect(args, 5, "drag X1 Y1 X2 Y2 N");
        const float x1 = static_cast<float>(ConsoleArgs::ParseDouble(w[0]));
        const float y1 = static_cast<float>(ConsoleArgs::ParseDouble(w[1]));
        const float x2 = static_cast<float>(ConsoleArgs::ParseDouble(w[2]));
        const float y2 = static_cast<float>(ConsoleArgs::ParseDouble(w[3]));
        const long long n = ConsoleArgs::ParseInt(w[4]);
        if (n < 1 || n > 100000) throw ConsoleError{"drag takes 1 to 100000 frames"};
        a["hit"] = life.Press({x1, y1});
        for (long long i = 1; i <= n; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(n);
            life.Move({x1 + (x2 - x1) * t, y1 + (y2 - y1) * t});
            life.RunFrame(life.FrameDt());
        }
        life.Release({x2, y2});
        life.RunFrame(life.FrameDt());
    });
    c.Register("state", [](const std::string&, Json& a) {
        a["record"] = LiveRecord();
        a["derived"] = Json{{"incomeSec", CardManager::instance().GetIncomeSecWithShopEarn()},
                            {"timeScale", Time::timeScale}};
        for (const auto& filler : StateFillers()) filler(a);
    });
    // The sizes a long run must keep bounded, and the coin ledger since the last `stats`
    // (the first call starts it).
    c.Register("stats", [this, &life](const std::string& args, Json& a) {
        if (!args.empty()) throw ConsoleError{"usage: stats"};
        a["rssKb"] = ResidentKb();
        // Bytes the allocator has handed out and not had back: growth here is a leak or a
        // list that keeps growing, where resident size alone may be fragmentation.
#if defined(__GLIBC__)
        const struct mallinfo2 heap = mallinfo2();
        a["heapKb"] = static_cast<long long>((heap.uordblks + heap.hblkhd) / 1024);
#else
        a["heapKb"] = 0;
#endif
        a["timers"] = Timer::Count();
        std::size_t handlers = 0;
        // Every event number in use, with room for those added later.
        for (int eventNo = 0; eventNo < 256; ++eventNo) handlers += EventMgr::HandlerCount(eventNo);
        a["eventHandlers"] = handlers;
        a["tweens"] = AnimSystem::RunningCount();
        int nodes = 0;
        for (int i = 0; i < life.Scene().RootCount(); ++i) nodes += CountSceneNodes(*life.Scene().GetRoot(i));
        a["sceneNodes"] = nodes;
        a["behaviours"] = life.Scene().BehaviourCount();
        a["panels"] = PanelManager::Instance().Panels().size();
        Json hud{{"scheduleWidgets", ChildrenOf("UIHudPanel/ParentSchedule")},
                 {"numberWidgets", ChildrenOf("UIHudPanel/ParentNumber")},
                 {"hpWidgets", ChildrenOf("UIHudPanel/ParentHP")}};
        if (const auto* panel = PanelManager::Instance().Get<UIHudPanel>(UIHudPanel::kName)) {
            hud["scheduleHuds"] = panel->ScheduleHuds().size();
            hud["scheduleHps"] = panel->ScheduleHps().size();
        }
        a["hud"] = hud;
        const bool started = m_ledger != nullptr;
        if (!started) m_ledger = std::make_unique<CoinLedger>();
        const CoinLedger::Entries seen = m_ledger->Take();
        a["ledger"] = Json{{"since", started ? "last stats" : "now"},
                           {"gains", seen.gains},
                           {"payments", seen.payments},
                           {"gained", LedgerJson(seen.gained)},
                           {"spent", LedgerJson(seen.spent)}};
    });
    c.Register("tutorial", [&life](const std::string& args, Json& a) {
        if (args != "skip") throw ConsoleError{"usage: tutorial skip"};
        // The record as a finished tutorial leaves it: every step flag, the whole chain
        // done, the shopping area open; and no tutorial step left on screen.
        UserDataManager& user = UserDataManager::instance();
        user.SetIsOkGuideStep1(true);
        user.SetIsOkGuideStep2(true);
        user.SetIsOkGuideStep3(true);
        user.SetIsOkGuideStep4(true);
        user.SetIsGuideAllOK(true);
        user.SetIsOpenLannes(true);
        // No step left on screen or waiting for its gap, and the game running.
        GuideManager::instance().CloseAll();
        Time::timeScale = 1.0f;
        if (user.IsFollowCameraInGuide) {
            // The camera back on its rig, as the step that stops following leaves it.
            if (Camera* camera = life.Scene().MainCamera()) {
                Node* node = camera->GetNode();
                AnimSystem::StopAnim(*node);
                node->SetLocalRotation(Quaternion::Identity());
                node->SetLocalPosition(Vector3());
                if (Node* rig = node->Parent()) rig->SetLocalEulerAngles(user.MainCameraRotateData);
            }
            user.IsFollowCameraInGuide = false;
        }
        PanelManager& panels = PanelManager::Instance();
        user.SaveUserData();
        // The main screen shows what the finished tutorial unlocked.
        if (panels.IsOpen("UIMainPanel")) {
            panels.Close("UIMainPanel");
            panels.Open("UIMainPanel", UILevel::Common);
        }
        a["guideAllOk"] = user.IsGuideAllOK();
    });
    c.Register("grant", [](const std::string& args, Json& a) {
        auto w = ConsoleArgs::Expect(args, 2, "grant coins N | grant gems N");
        UserDataManager& user = UserDataManager::instance();
        if (w[0] == "coins") {
            CoinManager::instance().AddCoin(ParseAmount(w[1]), false);
            a["coins"] = user.TotalCoin().GetValue();
        } else if (w[0] == "gems") {
            const long long n = ConsoleArgs::ParseInt(w[1]);
            if (n < -1000000000LL || n > 1000000000LL) throw ConsoleError{"gems must stay within a billion"};
            user.SetGem(static_cast<int>(std::clamp<long long>(user.Gem() + n, 0, 2000000000LL)));
            a["gems"] = user.Gem();
        } else {
            throw ConsoleError{"usage: grant coins N | grant gems N"};
        }
    });
    c.Register("panels", [](const std::string&, Json& a) {
        Json list = Json::array();
        for (const PanelInfo& p : PanelManager::Instance().Panels()) {
            list.push_back(Json{{"name", p.name}, {"layer", UILevelName(p.layer)}, {"visible", p.visible}});
        }
        a["panels"] = list;
    });
    c.Register("panel", [](const std::string& args, Json& a) {
        // Developer shortcut: open or close a panel by name, as the game's buttons would.
        auto w = ConsoleArgs::Words(args);
        if (w.size() < 2 || w.size() > 3 || (w[0] != "open" && w[0] != "close")) {
            throw ConsoleError{"usage: panel open NAME [LAYER] | panel close NAME"};
        }
        PanelManager& panels = PanelManager::Instance();
        if (w[0] == "close") {
            if (!panels.IsOpen(w[1])) throw ConsoleError{"panel is not open: " + w[1]};
            panels.Close(w[1]);
        } else {
            if (!panels.IsRegistered(w[1])) throw ConsoleError{"no such panel: " + w[1]};
            UILevel level = UILevel::Common;
            if (w.size() == 3) {
                bool found = false;
                for (UILevel l : kAllUILevels) {
                    if (UILevelName(l) == w[2]) {
                        level = l;
                        found = true;
                    }
                }
                if (!found) throw ConsoleError{"no such layer: " + w[2]};
            }
            panels.Open(w[1], level);
        }
        a["open"] = panels.IsOpen(w[1]);
    });
    c.Register("ui", [](const std::string& args, Json& a) {
        if (args.empty()) throw ConsoleError{"usage: ui PANEL[/PATH]"};
        UiNode* node = PanelManager::Instance().FindNode(args);
        if (!node) throw ConsoleError{"no such panel or control: " + args};
        Json list = Json::array();
        for (const UiNodeRecord& r : DescribeUiTree(*node)) list.push_back(NodeJson(r));
        a["nodes"] = list;
    });
    c.Register("scene", [&life](const std::string& args, Json& a) {
        Json list = Json::array();
        SceneManager& scene = life.Scene();
        if (args.empty()) {
            for (int i = 0; i < scene.RootCount(); ++i) AddSceneNodes(*scene.GetRoot(i), list);
        } else {
            Node* node = scene.Find(args);
            if (!node) throw ConsoleError{"no such scene node: " + args};
            AddSceneNodes(*node, list);
        }
        a["nodes"] = list;
    });
    c.Register("screenshot", [this, &life](const std::string& args, Json& a) {
        if (args.empty()) throw ConsoleError{"usage: screenshot FILE"};
        int w = 0, h = 0;
        std::string error;
        if (ScreenshotSlot()) {
            if (!ScreenshotSlot()(args, &w, &h, &error)) throw ConsoleError{error};
        } else {
            // Headless frames are drawn off-screen only when a picture is asked for.
            if (!m_renderer) {
                m_renderer = GameRenderer::Headless(static_cast<int>(life.WindowWidth()),
                                                    static_cast<int>(life.WindowHeight()), &error);
                if (!m_renderer) throw ConsoleError{"no renderer: " + error};
            }
            if (!m_renderer->Screenshot(args, &w, &h, &error)) throw ConsoleError{error};
        }
        a["file"] = args;
        a["width"] = w;
        a["height"] = h;
    });
    c.Register("textfit", [this](const std::string& args, Json& a) {
        // Every visible text that would not fit its box at its own size in a window of
        // W x H pixels (default 540 x 960, the smallest window the game is laid out for).
        static const char* kUsage = "usage: textfit [W H]";
        const auto w = ConsoleArgs::Words(args);
        if (!w.empty() && w.size() != 2) throw ConsoleError{kUsage};
        const long long width = w.empty() ? 540 : ConsoleArgs::ParseInt(w[0]);
        const long long height = w.empty() ? 960 : ConsoleArgs::ParseInt(w[1]);
        if (width < 1 || height < 1 || width > 8192 || height > 8192) throw ConsoleError{"size out of range: " + args};
        if (!m_fitRenderer || m_fitRenderer->Width() != width || m_fitRenderer->Height() != height) {
            std::string error;
            m_fitRenderer = Renderer::CreateHeadless(static_cast<int>(width), static_cast<int>(height), error);
            if (!m_fitRenderer) throw ConsoleError{"no renderer: " + error};
        }
        PanelManager& panels = PanelManager::Instance();
        TextFitCheck check(m_fitRenderer->Text());
        const auto overflows =
            check.Find(panels.Canvas(), panels.Scaler(), static_cast<float>(width), static_cast<float>(height));
        Json list = Json::array();
        const auto tenth = [](float v) { return std::round(v * 10.0f) / 10.0f; };
        for (const TextOverflow& o : overflows) {
            list.push_back(Json{{"path", o.path},
                                {"text", o.text},
                                {"width", tenth(o.width)},
                                {"height", tenth(o.height)},
                                {"box", {tenth(o.boxWidth), tenth(o.boxHeight)}}});
        }
        a["size"] = {width, height};
        a["checked"] = check.Checked();
        a["overflows"] = list;
    });
    c.Register("clock", [](const std::string& args, Json& a) {
        auto w = ConsoleArgs::Expect(args, 1, "clock +S | clock -S");
        if (w[0].empty() || (w[0][0] != '+' && w[0][0] != '-')) throw ConsoleError{"usage: clock +S | clock -S"};
        GameClock::MoveBy(ConsoleArgs::ParseDouble(w[0]));
        a["now"] = NowSeconds();
    });
    c.Register("focus", [&life](const std::string& args, Json&) {
        life.SetFocus(ConsoleArgs::ParseOnOff(ConsoleArgs::Expect(args, 1, "focus on|off")[0]));
    });
    c.Register("pause", [&life](const std::string& args, Json&) {
        life.SetPause(ConsoleArgs::ParseOnOff(ConsoleArgs::Expect(args, 1, "pause on|off")[0]));
    });
    c.Register("key", [](const std::string& args, Json& a) {
        if (args != "esc") throw ConsoleError{"usage: key esc"};
        // The window's Esc; where it would ask to quit the headless game has no question
        // to put and goes on (`quit` quits).
        bool asked = false;
        const std::string closed = EscapeKey::Press(PanelManager::Instance(), [&asked] { asked = true; });
        a["closed"] = closed.empty() ? Json(nullptr) : Json(closed);
        a["askedToQuit"] = asked;
    });
    c.Register("lang", [](const std::string& args, Json& a) {
        const std::string code = ConsoleArgs::Expect(args, 1, "lang ch|en")[0];
        if (code != "ch" && code != "en") throw ConsoleError{"usage: lang ch|en"};
        Localization::SwitchLanguage(code);
        a["language"] = code;
    });
    c.Register("sound", [](const std::string& args, Json& a) {
        // What the player hears: the settings panel's two switches, the M key's master
        // mute, whether the background music plays, and effects started in this life.
        if (!ConsoleArgs::Words(args).empty()) throw ConsoleError{"usage: sound"};
        const KymSound2D* player = KymSound2D::Instance();
        a["music"] = Voice::GetMusic();
        a["effects"] = Voice::GetVoice();
        a["mute"] = player && player->Mute();
        a["musicPlaying"] = player && player->BackgroundPlaying();
        a["effectsPlayed"] = player ? player->LastEffectId() : 0;
        a["musicVolume"] = Voice::GetMusicVolume();
        a["effectsVolume"] = Voice::GetVoiceVolume();
    });
    c.Register("ads", [&life](const std::string& args, Json& a) {
        const std::string mode = ConsoleArgs::Expect(args, 1, "ads ready|notready|online|offline|watch|skip")[0];
        DesktopPlugin& p = life.Plugin();
        if (mode == "ready") p.SetAdsReady(true);
        else if (mode == "notready") p.SetAdsReady(false);
        else if (mode == "online") p.SetNetwork(DesktopPlugin::Network::Wifi);
        else if (mode == "offline") p.SetNetwork(DesktopPlugin::Network::Offline);
        else if (mode == "watch") p.SetWatchToEnd(true);
        else if (mode == "skip") p.SetWatchToEnd(false);
        else throw ConsoleError{"usage: ads ready|notready|online|offline|watch|skip"};
        a["ready"] = p.AdsReady();
        a["online"] = p.GetNetwork() != DesktopPlugin::Network::Offline;
        a["watch"] = p.WatchToEnd();
    });
    c.Register("banner", [&life](const std::string& args, Json& a) {
        ConsoleArgs::Expect(args, 0, "banner");
        const DesktopPlugin& p = life.Plugin();
        a["visible"] = p.BannerVisible();
        a["position"] = p.BannerAtTop() ? "Top" : "Bottom";
        a["removed"] = p.BannerRemoved();
        a["adsRemoved"] = KymUtils::IsAdsRemoved();
        // Where the strip and its button lie, in reference pixels, for `tapscreen`: beside the
        // game's canvas, past its edge.
        const auto reference = [&life](const DesktopPlugin::StripRect& r) {
            const Vector2 a = life.WindowToReference({r.x, r.y});
            const Vector2 b = life.WindowToReference({r.x + r.width, r.y + r.height});
            return Json{a.x, a.y, b.x - a.x, b.y - a.y};
        };
        const float w = life.WindowWidth(), h = life.WindowHeight();
        a["strip"] = reference(p.BannerStrip(w, h));
        const Json button = reference(p.BannerRemoveButton(w, h));
        a["button"] = button;
        a["buttonCentre"] = Json{button[0].get<float>() + button[2].get<float>() / 2,
                                 button[1].get<float>() + button[3].get<float>() / 2};
        // The part of the window the game has beside the strip, in window pixels.
        const UiRect game = life.GameArea();
        a["gameArea"] = Json{game.x, game.y, game.width, game.height};
    });
    c.Register("purchase", [&life](const std::string& args, Json& a) { PurchaseCommand(life, args, a); });
    c.Register("log", [](const std::string& args, Json& a) {
        long long n = 20;
        auto w = ConsoleArgs::Words(args);
        if (w.size() > 1) throw ConsoleError{"usage: log [N]"};
        if (!w.empty()) n = ConsoleArgs::ParseInt(w[0]);
        if (n < 0) throw ConsoleError{"log takes zero or more lines"};
        a["lines"] = Debuger::RecentLines(static_cast<std::size_t>(n));
    });
    c.Register("trackers", [](const std::string& args, Json& a) {
        // What the outside trackers were handed in this life, per tracker, oldest first.
        const auto w = ConsoleArgs::Words(args);
        if (w.size() > 1) throw ConsoleError{"usage: trackers [appsflyer|facebook]"};
        a["channel"] = KymUtils::GetChannel();
        if (w.empty()) {
            for (const std::string& name : OutsideTrackerLog::Trackers()) a[name] = MaskedCalls(name);
            return;
        }
        if (!OutsideTrackerLog::IsTracker(w[0])) throw ConsoleError{"no such tracker: " + w[0] + " (appsflyer, facebook)"};
        a["tracker"] = w[0];
        a["calls"] = MaskedCalls(w[0]);
    });
    c.Register("quit", [&life, &c](const std::string&, Json& a) {
        life.Quit();
        a["now"] = NowSeconds();
        c.RequestStop();
    });
    for (auto& [name, handler] : ExtraCommands()) c.Register(name, handler);
}
