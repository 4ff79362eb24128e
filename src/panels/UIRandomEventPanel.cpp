/*
 * Runs one random event from offer to payment as a small state machine held in m_accepted,
 * isFinish, isEnd and mTime. OnOpen resets them and shows the offer, OnBtnOk announces the start
 * and sets the clock, and Update counts it down until the time is up or the targets are reported
 * finished. A finish pays diamonds; running out sends the time-end event instead. Each ending sets
 * isEnd first, which keeps an event from ending twice, and then leaves the closing to a short
 * timer, unless the panel is already closing.
 */
#include "panels/UIRandomEventPanel.h"

#include "config/RandomEventTemplate.h"
#include "engine/core/Debuger.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiNode.h"
#include "engine/ui/UiText.h"
#include "frame/EventMgr.h"
#include "frame/EventUtil.h"
#include "numbers/GameCommon.h"
#include "panels/MainScreenKit.h"
#include "player/UserDataManager.h"
#include "services/StarloftHelper.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <optional>

namespace {

constexpr float kRandomEventPanelWidth = 1200.0f;
constexpr float kRandomEventPanelHeight = 900.0f;

// Accepts a whole number with nothing round it but spaces: " 12 " gives 12, while "", "12x", "+5"
// and a number too large for int give nullopt. from_chars stops at the first character it cannot
// use, so stop has to equal end.
std::optional<int> ParseInt(const std::string& text) {
    int value = 0;
    const char* begin = text.data();
    const char* end = begin + text.size();
    while (begin < end && *begin == ' ') ++begin;
    while (end > begin && *(end - 1) == ' ') --end;
    const auto [stop, ec] = std::from_chars(begin, end, value);
    if (ec != std::errc() || stop != end || begin == end) return std::nullopt;
    return value;
}

}  // namespace

void UIRandomEventPanel::BuildAsset(UiNode& root) {
    // The offer dims the shop and keeps its touches; once accepted it is hidden and only the
    // countdown stays, which lets every touch through to the targets.
    UiNode* content = root.CreateChild("Content");
    content->StretchToParent();
    UiNode* mask = content->CreateChild("Mask");
    mask->StretchToParent();
    MainScreenKit::AddImage(*mask, "white", {0.05f, 0.04f, 0.08f, 0.6f});

    UiNode* card = content->CreateChild("Offset");
    card->SetSize(kRandomEventPanelWidth, kRandomEventPanelHeight);
    MainScreenKit::AddImage(*card, "panel_bg");
    UiNode* ribbon = card->CreateChild("TitleBg");
    ribbon->SetTopLeftRect(kRandomEventPanelWidth * 0.5f - 420.0f, -70.0f, 840.0f, 170.0f);
    MainScreenKit::AddImage(*ribbon, "bg_title_orange");
    MainScreenKit::LocalText(*ribbon, "TextTitle", "1300", 20.0f, 0.0f, 800.0f, 170.0f, 76.0f, MainScreenKit::kWhite)->SetBold(true);
    MainScreenKit::Text(*card, "LocalTextInfo", 90.0f, 200.0f, kRandomEventPanelWidth - 180.0f, 380.0f, 64.0f, MainScreenKit::kInk);
    MainScreenKit::Button(*card, "BtnOk", "btn_lvse", kRandomEventPanelWidth * 0.5f - 300.0f, 640.0f, 600.0f, 190.0f, "1072", 72.0f);

    // A sibling of Content, not a child, so that OnBtnOk can hide the offer and leave the
    // countdown visible.
    UiNode* countDown = root.CreateChild("CountDown");
    countDown->SetTopLeftRect(1536.0f * 0.5f - 200.0f, 360.0f, 400.0f, 170.0f);
    MainScreenKit::AddImage(*countDown, "white", {0.05f, 0.04f, 0.08f, 0.55f})->SetRaycastTarget(false);
    UiNode* text = countDown->CreateChild("TextCountDown");
    text->StretchToParent();
    UiText* seconds = MainScreenKit::AddText(*text, 110.0f, {1.0f, 0.86f, 0.25f, 1.0f});
    seconds->SetWrap(false);
    seconds->SetBold(true);
    countDown->SetActive(false);
}

void UIRandomEventPanel::OnInit(const std::shared_ptr<UIPanelData>& data) {
    SetData(DataOrDefault<UIRandomEventPanelData>(data));
    m_ui.info = FindComponent<UiText>("Content/Offset/LocalTextInfo");
    m_ui.content = Find("Content");
    m_ui.countDown = Find("CountDown");
    m_ui.countDownText = FindComponent<UiText>("CountDown/TextCountDown");
    if (auto* ok = FindComponent<UiButton>("Content/Offset/BtnOk")) ok->onClick().AddListener([this] { OnBtnOk(); });
    EventMgr::Register(EventUtil::onRandomEventFinish, this, &UIRandomEventPanel::OnRandomEventFinish);
}

void UIRandomEventPanel::OnOpen(const std::shared_ptr<UIPanelData>& data) {
    auto record = DataOrDefault<UIRandomEventPanelData>(data);
    // An offer that comes while the player is chasing an event waits for the next one.
    if (m_accepted && !isEnd) {
        // Returns before any field is touched, so the running event keeps its key, clock and
        // reward.
        Debuger::LogWarning("random event " + record->configKey + " offered while " + m_configKey + " runs; skipped");
        return;
    }
    SetData(record);
    m_configKey = record->configKey;
    const RandomEventTemplate* row = RandomEventTemplate::Tem(m_configKey);
    if (!row) {
        Debuger::LogError("UIRandomEventPanel: no event " + m_configKey);
        CloseSelf();
        return;
    }
    // The last event may have ended less than half a second ago; its pending timer would close
    // this new offer.
    StopCloseTimer();
    // At zero the clock stands still in Update, so the offer can wait as long as the player likes.
    mTime = 0.0f;
    isEnd = false;
    isFinish = false;
    m_accepted = false;
    m_reward = 0;
    if (UiText* info = m_ui.info) info->SetLocalizeKey(std::to_string(row->Tips));
    if (UiNode* content = m_ui.content) content->SetActive(true);
    if (UiNode* countDown = m_ui.countDown) countDown->SetActive(false);
}

void UIRandomEventPanel::OnClose() {
    EndUnfinished();
    EventMgr::Unregister(EventUtil::onRandomEventFinish, this, &UIRandomEventPanel::OnRandomEventFinish);
    StopCloseTimer();
}

void UIRandomEventPanel::OnHide() {
    // A hidden panel counts down nothing: the event ends now, and the panel goes.
    if (!m_accepted || isEnd) return;
    EndUnfinished();
    CloseLater();
}

// The panel is the event's clock: when it goes (or stops) before the event ended, the event
// ends here, so that no target stays in the shop with nothing left to end it. Targets all
// cleared in time still pay, as the next frame would have.
void UIRandomEventPanel::EndUnfinished() {
    if (!m_accepted || isEnd) return;
    // Set before anything is paid or sent, so OnHide followed by OnClose ends the event once.
    isEnd = true;
    if (isFinish) {
        if (const RandomEventTemplate* row = RandomEventTemplate::Tem(m_configKey)) PayReward(*row);
        return;
    }
    Debuger::LogWarning("random event " + m_configKey + " ended early: its panel went before the countdown did");
    mTime = 0.0f;
    EventMgr::Notify(EventUtil::onRandomEventTimeEnd);
}

// Only records the report. Update pays on its next run, or EndUnfinished does if the panel goes
// first.
void UIRandomEventPanel::OnRandomEventFinish() { isFinish = true; }

void UIRandomEventPanel::OnBtnOk() {
    if (m_accepted) return;  // a second tap must not start the event twice
    const RandomEventTemplate* row = RandomEventTemplate::Tem(m_configKey);
    if (!row) return;
    m_accepted = true;
    // Cleared before the begin event goes out: a finish reported during that call is kept, while
    // one from before the start is forgotten.
    isFinish = false;
    if (UiNode* content = m_ui.content) content->SetActive(false);
    if (UiNode* countDown = m_ui.countDown) countDown->SetActive(true);
    EventMgr::Notify(EventUtil::onRandomEventBegin, m_configKey);
    mTime = static_cast<float>(row->Time_Limt);
    ShowCountDown();
    // No time at all: the event is over before it could be played, rather than never.
    if (mTime <= 0.0f) {
        // Update skips a clock at zero, so this ending cannot be left to it.
        isEnd = true;
        EventMgr::Notify(EventUtil::onRandomEventTimeEnd);
        CloseLater();
    }
}

void UIRandomEventPanel::Update() {
    if (mTime <= 0.0f || isEnd) return;
    mTime -= Time::deltaTime;
    ShowCountDown();
    if (mTime <= 0.0f) {
        // The two endings exclude each other: here the listeners are told that time is up and
        // nothing is paid; below, the reward is paid and no time-end event is sent.
        isEnd = true;
        EventMgr::Notify(EventUtil::onRandomEventTimeEnd);
        CloseLater();
    } else if (isFinish) {
        isEnd = true;
        if (const RandomEventTemplate* row = RandomEventTemplate::Tem(m_configKey)) PayReward(*row);
        CloseLater();
    }
}

void UIRandomEventPanel::ShowCountDown() {
    if (UiText* text = m_ui.countDownText) {
        // Rounded up, so 2.3 seconds left shows 3 and the display holds 1 until the time is really
        // gone.
        text->SetText(std::to_string(static_cast<int>(std::ceil(mTime))));
    }
}

void UIRandomEventPanel::PayReward(const RandomEventTemplate& row) {
    const std::vector<std::string> range = GameCommon::StringToList_comma(row.Reward);
    // Reward has to hold at least two numbers, as in "5,10"; a missing or unreadable one, or a
    // negative minimum, ends in the error below with m_reward still 0.
    const std::optional<int> min = range.size() >= 2 ? ParseInt(range[0]) : std::nullopt;
    const std::optional<int> max = range.size() >= 2 ? ParseInt(range[1]) : std::nullopt;
    if (!min || !max || *min < 0) {
        Debuger::LogError("RandomEventTemplate " + row.key + ": Reward \"" + row.Reward + "\" is not two whole numbers; nothing paid");
        return;
    }
    const int r = Random::Range(*min, *max);
    m_reward = r;
    UserDataManager& user = UserDataManager::instance();
    // Added as long long and capped: a balance 5 below INT_MAX with a reward of 10 stops at
    // INT_MAX instead of overflowing int.
    user.SetGem(static_cast<int>(std::min<long long>(static_cast<long long>(user.Gem()) + r, INT_MAX)));
    StarloftHelper::Track(StarloftHelper::QZ_EVENT_GETDIAMOND,
                          {r, row.Type == 3 ? kDiamondFromThief : kDiamondFromEvent, std::string()});
}

void UIRandomEventPanel::CloseLater() {
    // Dropping a timer that is still pending leaves one close at most in waiting.
    StopCloseTimer();
    std::weak_ptr<UiNode> alive = RootRef();
    m_closeTimer = Timer::DelayCallBack(kCloseDelay, [this, alive] {
        m_closeTimer.reset();
        if (!alive.expired() && !IsClosed()) CloseSelf();
    });
}

void UIRandomEventPanel::StopCloseTimer() {
    if (m_closeTimer && m_closeTimer->IsLive()) Timer::DestroyTimer(m_closeTimer);
    m_closeTimer.reset();
}
