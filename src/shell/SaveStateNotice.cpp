/*
 * Tells the player when saving fails and when it works again: Install hooks Show into the shared
 * store, and Show logs the change, then opens the tips panel with the text in the current
 * language.
 */
#include "shell/SaveStateNotice.h"

#include "config/Localization.h"
#include "engine/core/Debuger.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/PanelManager.h"
#include "engine/ui/UITipsPanel.h"

#include <memory>

namespace {

// Returns a reference to one of its arguments, so both must outlive the call; the callers pass
// function statics, and a temporary would dangle.
const std::string& InLanguage(const std::string& chinese, const std::string& english) {
    return Localization::IsChinese() ? chinese : english;
}

}  // namespace

const std::string& SaveStateNotice::CannotSaveText() {
    static const std::string chinese = "无法保存进度：磁盘已满或不可写入。游戏会继续运行，并在可以时自动保存。";
    static const std::string english =
        "Your progress cannot be saved: the disk is full or read-only. The game keeps running and saves again as "
        "soon as it can.";
    return InLanguage(chinese, english);
}

const std::string& SaveStateNotice::SavedAgainText() {
    static const std::string chinese = "进度已重新保存。";
    static const std::string english = "Your progress is saved again.";
    return InLanguage(chinese, english);
}

void SaveStateNotice::Install() { KeyValueStore::Shared().SetSaveStateListener(&SaveStateNotice::Show); }

void SaveStateNotice::Remove() { KeyValueStore::Shared().SetSaveStateListener(nullptr); }

void SaveStateNotice::Show(bool saving, const std::string& why) {
    if (saving) Debuger::Log("the game saves again");
    else Debuger::LogError("the game cannot save and runs on, trying again at every save: " + why);
    PanelManager& panels = PanelManager::Instance();
    // Without a registered tips panel the notice ends here, leaving the log line as its only
    // trace.
    if (!panels.IsRegistered(UITipsPanel::kName)) return;
    const std::string& text = saving ? SavedAgainText() : CannotSaveText();
    panels.Open(UITipsPanel::kName, UILevel::Forward, std::make_shared<UITipsPanelData>(text));
}
