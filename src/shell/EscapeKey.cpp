#include "shell/EscapeKey.h"

#include "engine/ui/PanelManager.h"
#include "platform/KymUtils.h"

#include <algorithm>

bool EscapeKey::Closes(const std::string& name) {
    // The screen itself; the passing reminder; and the random event, whose panel runs the
    // countdown and pays: it ends only by the event's own end.
    return name != "UIMainPanel" && name != "UITopSubPanel" && name != "UIHudPanel" && name != "UIGameGuidePanel" &&
           name != "UITipsPanel" && name != "UIRandomEventPanel";
}

std::string EscapeKey::Press(PanelManager& panels, const std::function<void()>& askToQuit) {
    const auto open = panels.Panels();
    // A tutorial step on screen keeps the panel it points into: closing that would leave
    // the step without its control and the game paused.
    const bool guideShown = std::any_of(open.begin(), open.end(),
                                        [](const PanelInfo& p) { return p.visible && p.name == "UIGameGuidePanel"; });
    for (auto it = open.rbegin(); it != open.rend() && !guideShown; ++it) {
        if (it->visible && Closes(it->name)) {
            panels.Close(it->name);
            return it->name;
        }
    }
    if (askToQuit) askToQuit();
    else KymUtils::ShowQuitDialog();
    return {};
}
