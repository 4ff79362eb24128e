#include "shell/ConsoleCommands.h"

#include "engine/console/ConsoleArgs.h"
#include "engine/core/Debuger.h"
#include "engine/core/Time.h"
#include "engine/gfx/Renderer.h"
#include "engine/gfx/TextFitCheck.h"
#include "engine/native/DesktopPlugin.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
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
#include "player/UserDataJson.h"
#include "player/UserDataManager.h"
#include "services/OutsideTrackerLog.h"
#include "shell/CoinLedger.h"
#include "shell/GameLife.h"
#include "shell/GameRenderer.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

using Json = nlohmann::ordered_json;

// The live record with the saved JSON's keys and value forms; coin amounts are the live
// ones, not the copies the last save left in the record.
Json LiveRecord() {
    UserDataManager& user = UserDataManager::instance();
    UserData record = user.MyUserData();
    record.totalCoin = user.TotalCoin().GetValue();
    record.totalCoin_gain = user.TotalCoin_Gain().GetValue();
    return Json::parse(UserDataJson::Write(record));
}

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

// Resident size of this process in KiB (VmRSS), 0 where /proc cannot tell.
long long ResidentKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) return std::atoll(line.c_str() + 6);
    }
    return 0;
}

// Bytes the allocator has handed out and not had back: growth here is a leak or a list
// that keeps growing, where resident size alone may be fragmentation.
long long HeapKb() {
#if defined(__GLIBC__)
    const struct mallinfo2 heap = mallinfo2();
    return static_cast<long long>((heap.uordblks + heap.hblkhd) / 1024);
#else
    return 0;
#endif
}

std::size_t EventHandlerCount() {
    std::size_t handlers = 0;
    // Every event number in use, with room for those added later.
    for (int eventNo = 0; eventNo < 256; ++eventNo) handlers += EventMgr::HandlerCount(eventNo);
    return handlers;
}

int CountSceneNodes(const Node& node) {
    int n = 1;
    for (int i = 0; i < node.ChildCount(); ++i) n += CountSceneNodes(*node.GetChild(i));
    return n;
}

int SceneNodeCount(SceneManager& scene) {
    int nodes = 0;
    for (int i = 0; i < scene.RootCount(); ++i) nodes += CountSceneNodes(*scene.GetRoot(i));
    return nodes;
}

int ChildrenOf(const std::string& path) {
    const UiNode* node = PanelManager::Instance().FindNode(path);
    return node ? node->ChildCount() : 0;
}

// The HUD's widgets over the shop, and the HUD panel's own lists of them.
Json HudSizes() {
    Json hud{{"scheduleWidgets", ChildrenOf("UIHudPanel/ParentSchedule")},
             {"numberWidgets", ChildrenOf("UIHudPanel/ParentNumber")},
             {"hpWidgets", ChildrenOf("UIHudPanel/ParentHP")}};
    if (const auto* panel = PanelManager::Instance().Get<UIHudPanel>(UIHudPanel::kName)) {
        hud["scheduleHuds"] = panel->ScheduleHuds().size();
        hud["scheduleHps"] = panel->ScheduleHps().size();
    }
    return hud;
}

Json LedgerJson(const std::map<std::string, long long>& entries) {
    Json j = Json::object();
    for (const auto& [amount, count] : entries) j[amount] = count;
    return j;
}

// The coins gained and spent since the last call; the first call starts the ledger.
Json LedgerSinceLast(ConsoleSession& s) {
    const bool started = s.ledger != nullptr;
    if (!started) s.ledger = std::make_unique<CoinLedger>();
    const CoinLedger::Entries seen = s.ledger->Take();
    return Json{{"since", started ? "last stats" : "now"},
                {"gains", seen.gains},
                {"payments", seen.payments},
                {"gained", LedgerJson(seen.gained)},
                {"spent", LedgerJson(seen.spent)}};
}

}  // namespace

namespace ConsoleCommands {

void State(ConsoleSession& s, const std::string&, Json& a) {
    a["record"] = LiveRecord();
    a["derived"] = Json{{"incomeSec", CardManager::instance().GetIncomeSecWithShopEarn()},
                        {"timeScale", Time::timeScale}};
    for (const auto& filler : s.stateFillers) filler(a);
}

// The sizes a long run must keep bounded, and the coin ledger since the last `stats`
// (the first call starts it).
void Stats(ConsoleSession& s, const std::string& args, Json& a) {
    if (!args.empty()) throw ConsoleError{"usage: stats"};
    a["rssKb"] = ResidentKb();
    a["heapKb"] = HeapKb();
    a["timers"] = Timer::Count();
    a["eventHandlers"] = EventHandlerCount();
    a["tweens"] = AnimSystem::RunningCount();
    a["sceneNodes"] = SceneNodeCount(s.life.Scene());
    a["behaviours"] = s.life.Scene().BehaviourCount();
    a["panels"] = PanelManager::Instance().Panels().size();
    a["hud"] = HudSizes();
    a["ledger"] = LedgerSinceLast(s);
}

void Panels(ConsoleSession&, const std::string&, Json& a) {
    Json list = Json::array();
    for (const PanelInfo& p : PanelManager::Instance().Panels()) {
        list.push_back(Json{{"name", p.name}, {"layer", UILevelName(p.layer)}, {"visible", p.visible}});
    }
    a["panels"] = list;
}

void Ui(ConsoleSession&, const std::string& args, Json& a) {
    if (args.empty()) throw ConsoleError{"usage: ui PANEL[/PATH]"};
    UiNode* node = PanelManager::Instance().FindNode(args);
    if (!node) throw ConsoleError{"no such panel or control: " + args};
    Json list = Json::array();
    for (const UiNodeRecord& r : DescribeUiTree(*node)) list.push_back(NodeJson(r));
    a["nodes"] = list;
}

void Scene(ConsoleSession& s, const std::string& args, Json& a) {
    Json list = Json::array();
    SceneManager& scene = s.life.Scene();
    if (args.empty()) {
        for (int i = 0; i < scene.RootCount(); ++i) AddSceneNodes(*scene.GetRoot(i), list);
    } else {
        Node* node = scene.Find(args);
        if (!node) throw ConsoleError{"no such scene node: " + args};
        AddSceneNodes(*node, list);
    }
    a["nodes"] = list;
}

void Screenshot(ConsoleSession& s, const std::string& args, Json& a) {
    if (args.empty()) throw ConsoleError{"usage: screenshot FILE"};
    int w = 0, h = 0;
    std::string error;
    if (s.screenshotTaker) {
        if (!s.screenshotTaker(args, &w, &h, &error)) throw ConsoleError{error};
    } else {
        // Headless frames are drawn off-screen only when a picture is asked for.
        if (!s.renderer) {
            s.renderer = GameRenderer::Headless(static_cast<int>(s.life.WindowWidth()),
                                                static_cast<int>(s.life.WindowHeight()), &error);
            if (!s.renderer) throw ConsoleError{"no renderer: " + error};
        }
        if (!s.renderer->Screenshot(args, &w, &h, &error)) throw ConsoleError{error};
    }
    a["file"] = args;
    a["width"] = w;
    a["height"] = h;
}

// Every visible text that would not fit its box at its own size in a window of W x H
// pixels (default 540 x 960, the smallest window the game is laid out for).
void TextFit(ConsoleSession& s, const std::string& args, Json& a) {
    static const char* kUsage = "usage: textfit [W H]";
    const auto w = ConsoleArgs::Words(args);
    if (!w.empty() && w.size() != 2) throw ConsoleError{kUsage};
    const long long width = w.empty() ? 540 : ConsoleArgs::ParseInt(w[0]);
    const long long height = w.empty() ? 960 : ConsoleArgs::ParseInt(w[1]);
    if (width < 1 || height < 1 || width > 8192 || height > 8192) throw ConsoleError{"size out of range: " + args};
    if (!s.fitRenderer || s.fitRenderer->Width() != width || s.fitRenderer->Height() != height) {
        std::string error;
        s.fitRenderer = Renderer::CreateHeadless(static_cast<int>(width), static_cast<int>(height), error);
        if (!s.fitRenderer) throw ConsoleError{"no renderer: " + error};
    }
    PanelManager& panels = PanelManager::Instance();
    TextFitCheck check(s.fitRenderer->Text());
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
}

// What the player hears: the settings panel's two switches, the M key's master mute,
// whether the background music plays, and effects started in this life.
void Sound(ConsoleSession&, const std::string& args, Json& a) {
    if (!ConsoleArgs::Words(args).empty()) throw ConsoleError{"usage: sound"};
    const KymSound2D* player = KymSound2D::Instance();
    a["music"] = Voice::GetMusic();
    a["effects"] = Voice::GetVoice();
    a["mute"] = player && player->Mute();
    a["musicPlaying"] = player && player->BackgroundPlaying();
    a["effectsPlayed"] = player ? player->LastEffectId() : 0;
    a["musicVolume"] = Voice::GetMusicVolume();
    a["effectsVolume"] = Voice::GetVoiceVolume();
}

void Banner(ConsoleSession& s, const std::string& args, Json& a) {
    GameLife& life = s.life;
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
}

void Log(ConsoleSession&, const std::string& args, Json& a) {
    long long n = 20;
    auto w = ConsoleArgs::Words(args);
    if (w.size() > 1) throw ConsoleError{"usage: log [N]"};
    if (!w.empty()) n = ConsoleArgs::ParseInt(w[0]);
    if (n < 0) throw ConsoleError{"log takes zero or more lines"};
    a["lines"] = Debuger::RecentLines(static_cast<std::size_t>(n));
}

// What the outside trackers were handed in this life, per tracker, oldest first.
void Trackers(ConsoleSession&, const std::string& args, Json& a) {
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
}

}  // namespace ConsoleCommands
