#include "services/FiveStarRate.h"

#include "engine/core/GameClock.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiNode.h"
#include "player/DateTimeText.h"

void FiveStarRate::OnEnterBackground() {
    KeyValueStore& store = KeyValueStore::Shared();
    store.SetString(RATE_TIME_KEY, DateTimeText::Format(DateTimeText::FromSystemTime(GameClock::Now())));
    store.Save();
}

void FiveStarRate::Start() {
    UiNode& node = Node();
    m_scale = node.Layout().localScale;
    node.Layout().localScale = {0.0f, 0.0f};
    if (close) close->Node().Layout().localScale = {0.0f, 0.0f};
    // Inactive first, so nothing of the prompt runs in the frame it goes; a prompt that is
    // the root of its tree has no parent to leave and just stays hidden.
    node.SetActive(false);
    if (node.Parent()) node.Detach();
}
