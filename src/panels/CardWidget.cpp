/*
 * Builds a card's node tree once as an inactive template, clones it for display and fills a clone
 * from a table row plus the player's card. The order is BuildTemplate, Make, Fill. Fill first has
 * Work reduce row and card to plain figures, then writes them into controls looked up by path.
 * Those paths are the node names given while building, so a name changed on one side must change
 * on the other. The player's progress is read from CardManager and not altered here.
 */
#include "panels/CardWidget.h"

#include "config/FluidTemplate.h"
#include "config/Localization.h"
#include "config/MissionTemplate.h"
#include "engine/core/Debuger.h"
#include "engine/ui/UGUIAtlas.h"
#include "engine/ui/UiAnimator.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiNode.h"
#include "engine/ui/UiText.h"
#include "numbers/GameCommon.h"
#include "panels/ProgressionKit.h"
#include "player/CardBuff.h"
#include "player/CardManager.h"
#include "player/CardStruct.h"

#include <algorithm>
#include <charconv>

namespace {

constexpr int kSkillSecondsTypeA = 8;  // effect types whose values are hundredths of seconds
constexpr int kSkillSecondsTypeB = 9;
// Areas 1 to 5 are looked up as rooms in MissionTemplate; a description for another area names no
// room.
constexpr int kLastRoomArea = 5;
constexpr UiColor kUncollectedTint{0.62f, 0.62f, 0.62f, 1.0f};

// The whole text must be one int: "", "12a", " 12", "+5" and values beyond int all give the
// fallback.
int ParseInt(const std::string& text, int fallback) {
    int value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return (text.empty() || ec != std::errc() || ptr != end) ? fallback : value;
}

// The splitter turns "" into one empty piece. Returning no entries instead matters to Work, which
// takes the length of the list as the number of level-ups.
std::vector<std::string> Entries(const std::string& list) {
    if (list.empty()) return {};
    return GameCommon::StringToList_comma(list);
}

int KeyOf(const FluidTemplate& row) { return ParseInt(row.key, 0); }

// A control of a card copy; every card is filled once, when it is made, so its controls
// are found then. A missing one is logged as a panel's missing control is.
UiNode* Control(UiNode& widget, const std::string& path) {
    UiNode* node = widget.Find(path);
    if (!node) Debuger::LogWarning("CardWidget " + widget.Name() + ": no control at \"" + path + "\"");
    return node;
}

// A missing control is logged and a node without a UiText is passed over, so one gap in the tree
// does not stop the rest of the filling.
void SetText(UiNode& widget, const std::string& path, const std::string& text) {
    if (UiNode* node = Control(widget, path)) {
        if (auto* label = node->GetComponent<UiText>()) label->SetText(text);
    }
}

void SetActive(UiNode& widget, const std::string& path, bool active) {
    if (UiNode* node = Control(widget, path)) node->SetActive(active);
}

// A bar: a track with the filled image "LevelSlider" and the count "CurNum".
UiNode* Slider(UiNode& parent, const std::string& name, float x, float y, float w, float h) {
    UiNode* group = ProgressionKit::Child(parent, name, x, y, w, h);
    ProgressionKit::Image(*group, "Track", "slider_bg_track", 0, 0, w, h, {0.55f, 0.45f, 0.38f, 1.0f});
    UiNode* fill = ProgressionKit::Image(*group, "LevelSlider", "bar_green", 0, 0, w, h);
    auto* image = fill->GetComponent<UiImage>();
    image->SetType(UiImage::ImageType::Filled);
    image->SetFillMethod(UiImage::FillMethod::Horizontal);
    image->SetFillAmount(0.0f);
    UiText* num = ProgressionKit::Text(*group, "CurNum", 0, 0, w, h, 44.0f, ProgressionKit::kWhite);
    num->SetBold(true);
    return group;
}

}  // namespace

// Works without a player card too: level and exp are then 0, while need and value still come from
// the row.
CardWidget::Shown CardWidget::Work(const FluidTemplate& row) {
    Shown shown;
    const CardStruct* card = CardManager::instance().GetCardById(KeyOf(row));
    shown.owned = card != nullptr;
    shown.level = card ? std::clamp(card->Level, 0, std::max(0, row.level_max)) : 0;
    shown.exp = card ? card->Exp : 0;
    const std::vector<std::string> needs = Entries(row.chip_levelup_need_num);
    // Entry i is the price of going from level i to i + 1. With "2,4,10", level 1 needs 4 and
    // level 3 is the top. An empty list is the top at once, which also keeps the indexing below
    // off an empty vector.
    shown.top = shown.level >= static_cast<int>(needs.size());
    if (!shown.top) {
        const int index = std::min(row.level_max, shown.level);
        shown.need = ParseInt(needs[static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(needs.size()) - 1))], 0);
    }
    const std::vector<std::string> values = Entries(row.effect_value);
    // The entry index is the level itself, not the level minus one. With "0,5,8", levels 0 and 1
    // both give 5 and level 2 gives 8; a level past the end takes the last entry, and a list of
    // one entry gives that entry.
    if (!values.empty()) {
        // Level 0 shows what the first level would give.
        const int at = std::clamp(shown.level == 0 ? 1 : shown.level, 0, static_cast<int>(values.size()) - 1);
        shown.value = ParseInt(values[static_cast<std::size_t>(at)], 0);
        // Integer division cuts the fraction: 250 hundredths show as 2.
        if (row.effect_type == kSkillSecondsTypeA || row.effect_type == kSkillSecondsTypeB) shown.value /= 100;
    }
    return shown;
}

// The argument order depends on the area: for a room, {0} is its name and {1} the value; otherwise
// {0} is the value. The pattern of an effect has to fit the area its row uses. A room without a
// template row leaves the name empty.
std::string CardWidget::Description(const FluidTemplate& row, int value) {
    const std::string pattern = CardManager::instance().GetBuffDes(static_cast<CardBuff>(row.effect_type));
    if (row.effect_area >= 1 && row.effect_area <= kLastRoomArea) {
        const MissionTemplate* room = MissionTemplate::Tem(row.effect_area);
        const std::string roomName = room ? Localization::Get(room->mission_name) : std::string();
        return Localization::Format(pattern, {roomName, std::to_string(value)});
    }
    return Localization::Format(pattern, {std::to_string(value)});
}

UiNode* CardWidget::BuildTemplate(UiNode& parent) {
    using K = ProgressionKit;
    UiNode* card = parent.CreateChild(kTemplateName);
    card->SetSize(kWidth, kHeight);
    K::AddImage(*card, "panel_bg_white");

    UiText* name = K::Text(*card, "Name", 40, 24, 600, 96, 60.0f, K::kInk);
    name->SetBold(true);

    UiNode* frame = K::Image(*card, "Frame", "frame_bg_blue", 110, 130, 460, 460);
    UiNode* icon = K::Image(*frame, "Icon", "", 20, 20, 420, 420);
    K::Image(*icon, "Sparkle", "icon_star", 180, 340, 60, 60);
    UiNode* notOpen = K::Image(*frame, "NotOpen", "icon_question", 130, 130, 200, 200);
    // Fill does not touch this node, so it stays hidden unless a panel switches it on.
    notOpen->SetActive(false);

    UiNode* levelBg = K::Image(*card, "CurLevelBg", "level_badge", 20, 110, 150, 150);
    UiText* level = K::Text(*levelBg, "CurLevel", 0, 0, 150, 150, 70.0f, K::kWhite);
    level->SetBold(true);

    K::Text(*card, "Des", 30, 596, 620, 144, 38.0f, K::kSoftInk);

    UiNode* getCard = Slider(*card, "Slider_GetCard", 60, 790, 460, 70);
    UiNode* nextBg = K::Image(*getCard, "LevelBg", "level_badge", 470, -25, 120, 120);
    UiText* next = K::Text(*nextBg, "Level", 0, 0, 120, 120, 56.0f, K::kWhite);
    next->SetBold(true);
    UiText* add = K::Text(*getCard, "Add", 0, -52, 460, 50, 40.0f, {0.2f, 0.6f, 0.2f, 1.0f});
    add->SetBold(true);

    // Takes the same place as Slider_GetCard, so the two would overlap if both were active; Fill
    // leaves one of them on.
    Slider(*card, "Slider_ShowCard", 60, 790, 560, 70);

    // The level-up sparkle around the picture; switched on by the reveal.
    UiNode* fx = K::Child(*card, "Fx_lottery_done1", 0, 0, kWidth, kHeight);
    // Three corners of the frame; the level badge sits at the fourth.
    const float stars[3][2] = {{510, 115}, {70, 480}, {510, 480}};
    for (int i = 0; i < 3; ++i) {
        UiNode* star = K::Image(*fx, "Star" + std::to_string(i + 1), "icon_star", stars[i][0], stars[i][1], 110, 110);
        // Decoration must not catch the touches meant for what lies under it.
        star->GetComponent<UiImage>()->SetRaycastTarget(false);
    }
    auto* pulse = fx->AddComponent<UiAnimator>();
    pulse->SetClip(UiAnimator::Clip::Pulse);
    pulse->SetAmplitude(0.05f);
    // Runs on unscaled time, so the sparkle keeps pulsing while game time is held still.
    pulse->SetIgnoreTimeScale(true);
    fx->SetActive(false);

    card->SetActive(false);
    return card;
}

// Returns null when the parent does not take the copy, so check before filling. The local
// shared_ptr ends with this call; the returned pointer is valid as long as the parent keeps the
// node.
UiNode* CardWidget::Make(const UiNode& widgetTemplate, UiNode& parent, float scale) {
    std::shared_ptr<UiNode> copy = widgetTemplate.Clone();
    UiNode* widget = parent.AddChild(copy);
    if (!widget) return nullptr;
    UiLayout& layout = widget->Layout();
    // Anchors and pivot all go to the middle, so the zero offset centres the copy whatever the
    // size of the parent, and the scale grows it evenly around that centre.
    layout.anchorMin = layout.anchorMax = layout.pivot = {0.5f, 0.5f};
    layout.anchoredPosition = {0.0f, 0.0f};
    layout.localScale = {scale, scale};
    widget->SetActive(true);
    return widget;
}

// Expects a copy whose tree matches BuildTemplate. The states it handles are written both ways, on
// and off, rather than assumed from the template.
void CardWidget::Fill(UiNode& widget, const FluidTemplate& row, Group group, bool greyUncollected) {
    const Shown shown = Work(row);

    SetText(widget, "Des", Description(row, shown.value));
    if (UiNode* name = Control(widget, "Name")) {
        if (auto* label = name->GetComponent<UiText>()) label->SetLocalizeKey(std::to_string(row.name));
    }
    SetText(widget, "CurLevelBg/CurLevel", std::to_string(shown.level));
    // At the top level the number is hidden while its badge stays.
    SetActive(widget, "CurLevelBg/CurLevel", !shown.top);
    SetActive(widget, "CurLevelBg", true);

    if (UiNode* iconNode = Control(widget, "Frame/Icon")) {
        if (auto* icon = iconNode->GetComponent<UiImage>()) {
            icon->SetSprite(UGUIAtlas::GetSprite(UGUIAtlas::AtlasType::Card, row.img_name));
            // Has to follow SetSprite, since the native size is that of the sprite now set.
            icon->SetNativeSize();
            // Level 0 covers both a card the player lacks and one owned but not yet levelled.
            const bool grey = greyUncollected && shown.level == 0;
            icon->SetGrayscale(grey);
            // Dimmed as well, so a card not yet collected reads as such with any renderer.
            icon->SetColor(grey ? kUncollectedTint : UiColor::White());
        }
    }

    const std::string own = GroupPath(group);
    SetActive(widget, GroupPath(group == Group::GetCard ? Group::ShowCard : Group::GetCard), false);
    SetActive(widget, own, true);
    float fill = 1.0f;
    if (shown.top) {
        SetText(widget, own + "/CurNum", "Max");
    } else {
        SetText(widget, own + "/CurNum", Localization::Format("{0}/{1}", {std::to_string(shown.exp), std::to_string(shown.need)}));
        // Having 3 of 4 chips fills 0.75 of the bar. The test on need avoids a division by zero
        // when the price is 0 or unreadable; the bar is then empty. At the top, `fill` keeps its
        // starting 1, a full bar beside "Max".
        fill = (shown.owned && shown.need > 0) ? static_cast<float>(shown.exp) / static_cast<float>(shown.need) : 0.0f;
    }
    if (UiNode* bar = Control(widget, own + "/LevelSlider")) {
        if (auto* image = bar->GetComponent<UiImage>()) image->SetFillAmount(fill);
    }

    // These controls exist in the reveal's group alone; looking them up for the album would log
    // missing controls. The badge shows the level being worked toward, so a level 2 card shows 3,
    // and the number is hidden at the top, where no next level exists.
    if (group == Group::GetCard) {
        SetText(widget, own + "/LevelBg/Level", std::to_string(shown.level + 1));
        SetActive(widget, own + "/LevelBg/Level", !shown.top);
        SetActive(widget, own + "/LevelBg", true);
        SetText(widget, own + "/Add", Localization::Format(Localization::Get(1091), {"1"}));
    }
}
