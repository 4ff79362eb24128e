/*
 * Checks that the rating prompt takes itself off the screen on its first update, and that going to
 * the background stores the local time. The first test drives the component through the node tree;
 * the second calls its background handler directly and reads the key-value store.
 */
#include "engine/core/GameClock.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiNode.h"
#include "player/DateTimeText.h"
#include "services/FiveStarRate.h"

#include <gtest/gtest.h>

namespace {

TEST(FiveStarRate, RemovesItselfOnItsFirstFrameWithoutShowing) {
    auto screen = UiNode::Create("Canvas");
    UiNode* prompt = screen->CreateChild("FiveStarRate");
    prompt->Layout().localScale = {1.5f, 1.5f};
    UiNode* closeNode = prompt->CreateChild("BtnClose");
    auto* rate = prompt->AddComponent<FiveStarRate>();
    rate->close = closeNode->AddComponent<UiButton>();
    // Leaving the parent may drop the last other reference, so this one keeps the node and rate
    // valid for the checks below.
    const std::shared_ptr<UiNode> kept = prompt->SharedRef();  // to look at it after it left

    EXPECT_FALSE(FiveStarRate::IsShowRate());
    screen->UpdateTree();

    EXPECT_EQ(screen->ChildCount(), 0) << "the prompt left the screen";
    EXPECT_EQ(kept->Parent(), nullptr);
    EXPECT_FALSE(kept->ActiveSelf());
    EXPECT_EQ(kept->Layout().localScale.x, 0.0f);
    EXPECT_EQ(closeNode->Layout().localScale.y, 0.0f);
    // The scale is remembered before it is set to zero, so 1.5 is still known.
    EXPECT_EQ(rate->RememberedScale().x, 1.5f);
    screen->UpdateTree();  // a later frame finds nothing of it
}

TEST(FiveStarRate, LeavingForTheStoreRemembersTheLocalTime) {
    KeyValueStore::Shared().DeleteAll();
    GameClock::Reset();
    // On the virtual clock, the time formatted in the check is the moment that was stored.
    GameClock::SetMode(GameClock::Mode::Virtual);
    FiveStarRate rate;
    rate.OnEnterBackground();
    const auto stored = KeyValueStore::Shared().GetString(FiveStarRate::RATE_TIME_KEY, "");
    EXPECT_EQ(stored, DateTimeText::Format(DateTimeText::FromSystemTime(GameClock::Now())));
    EXPECT_TRUE(DateTimeText::Parse(stored).has_value());
    GameClock::Reset();
    KeyValueStore::Shared().DeleteAll();
}

}  // namespace
