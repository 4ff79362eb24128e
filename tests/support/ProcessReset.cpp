#include "support/ProcessReset.h"

// Each part resets the modules of its layer; a program has a part when it links the module
// (PAWLOR_TEST_LINKS_<MODULE>, set by pawlor_tests).
#ifdef PAWLOR_TEST_LINKS_ENGINE_CORE
#include "engine/core/GameClock.h"
#endif
#ifdef PAWLOR_TEST_LINKS_ENGINE_STORE
#include "engine/store/KeyValueStore.h"
#endif
#ifdef PAWLOR_TEST_LINKS_ENGINE_UI
#include "engine/ui/UiText.h"
#endif
#ifdef PAWLOR_TEST_LINKS_ENGINE_NATIVE
#include "engine/native/NativeBridge.h"
#endif
#ifdef PAWLOR_TEST_LINKS_ENGINE_NET
#include "engine/net/HttpClient.h"
#endif
#ifdef PAWLOR_TEST_LINKS_FRAME
#include "frame/GameGate.h"
#include "frame/Timer.h"
#endif
#ifdef PAWLOR_TEST_LINKS_CONFIG
#include "config/Localization.h"
#endif
#ifdef PAWLOR_TEST_LINKS_PLATFORM
#include "platform/Common.h"
#include "platform/KymApplication.h"
#include "platform/KymUtils.h"
#include "platform/Voice.h"
#endif
#ifdef PAWLOR_TEST_LINKS_PLAYER
#include "player/TaskRedDot.h"
#include "player/UserDataManager.h"
#endif
#ifdef PAWLOR_TEST_LINKS_SERVICES
#include "services/AbTest.h"
#include "services/AdsManager.h"
#include "services/AppsFlyerClient.h"
#include "services/FacebookClient.h"
#include "services/FacebookEventHelper.h"
#include "services/IapManager.h"
#include "services/OutsideTrackerLog.h"
#include "services/PelmoAdTracker.h"
#include "services/QZBrokenNetworkLog.h"
#include "services/RemoteConfig.h"
#include "services/StarloftHelper.h"
#endif
#ifdef PAWLOR_TEST_LINKS_SHOP
#include "shop/ShopTouch.h"
#endif
#ifdef PAWLOR_TEST_LINKS_PANELS
#include "panels/UIOfflineRewardPanel.h"
#endif

void ResetProcessState() {
    // Highest layer first: a service's reset may still call into the layers below it.
#ifdef PAWLOR_TEST_LINKS_PANELS
    UIOfflineRewardPanel::ResetForTests();
#endif
#ifdef PAWLOR_TEST_LINKS_SHOP
    ShopTouch::Reset();
#endif
#ifdef PAWLOR_TEST_LINKS_SERVICES
    StarloftHelper::Reset();  // also the tracking queue and the requests in flight
    AdsManager::Reset();
    IapManager::Reset();
    RemoteConfig::Reset();
    AbTest::Reset();
    OutsideTrackerLog::Reset();
    AppsFlyerClient::Reset();
    FacebookClient::Reset();
    FacebookEventHelper::Reset();
    PelmoAdTracker::Reset();
    QZBrokenNetworkLog::Reset();
#endif
#ifdef PAWLOR_TEST_LINKS_PLAYER
    UserDataManager::ResetForTests();
    TaskRedDot::CheckRed = nullptr;
#endif
#ifdef PAWLOR_TEST_LINKS_PLATFORM
    KymUtils::Reset();
    Common::Reset();
    Voice::Reset();
    KymApplication::Reset();
#endif
#ifdef PAWLOR_TEST_LINKS_CONFIG
    Localization::ResetForTests();
    Localization::ClearSwitchListeners();
#endif
#ifdef PAWLOR_TEST_LINKS_FRAME
    Timer::DestroyAllTimer();
    GameGate::Reset();
    GameGate::isDebug = false;
#endif
#ifdef PAWLOR_TEST_LINKS_ENGINE_NET
    HttpClient::Shared().CancelAll();
#endif
#ifdef PAWLOR_TEST_LINKS_ENGINE_NATIVE
    NativeBridge::Instance().Reset();
#endif
#ifdef PAWLOR_TEST_LINKS_ENGINE_UI
    UiText::SetTextResolver(nullptr);
#endif
#ifdef PAWLOR_TEST_LINKS_ENGINE_STORE
    // Closed, the shared store is an empty one in memory again, as before the shell opens it.
    KeyValueStore::Shared().Close();
    KeyValueStore::Shared().SetSaveStateListener(nullptr);
    KeyValueStore::Shared().SetCommitListener(nullptr);
#endif
#ifdef PAWLOR_TEST_LINKS_ENGINE_CORE
    GameClock::Reset();  // the game clock and Time's counters
#endif
}
