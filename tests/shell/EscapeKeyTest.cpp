#include "shell/EscapeKey.h"

#include "engine/ui/PanelManager.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

namespace {

struct PlainPanel : UIPanel {
    static void BuildAsset(UiNode&) {}
};

}  // namespace

// Esc closes the top panel the player may dismiss; the screen itself, the passing reminder
// and the random event stay, and with nothing to close the quit question comes up.
TEST(EscapeKey, ClosesTheTopDismissablePanelElseAsksToQuit) {
    const struct {
        std::vector<std::string> open;  // back to front; "-" before a name: hidden
        std::string closed;             // empty: the quit question
    } cases[] = {
        {{"UIMainPanel", "UITopSubPanel", "UIHudPanel"}, ""},
        {{"UIMainPanel", "UIGrowUpPanel"}, "UIGrowUpPanel"},
        {{"UIMainPanel", "UIGrowUpPanel", "UITipsPanel"}, "UIGrowUpPanel"},
        {{"UIMainPanel", "UIRandomEventPanel"}, ""},
        {{"UIMainPanel", "UIGrowUpPanel", "UIRandomEventPanel"}, "UIGrowUpPanel"},
        {{"UIMainPanel", "UIRandomEventPanel", "UICardPanel"}, "UICardPanel"},
        {{"UIMainPanel", "UICardPanel", "-UIGrowUpPanel"}, "UICardPanel"},
        {{"UIMainPanel", "UICardPanel", "UIGameGuidePanel"}, ""},  // a tutorial step keeps its panel
    };
    for (const auto& c : cases) {
        PanelManager panels;
        std::string what;
        for (std::string name : c.open) {
            const bool hidden = name[0] == '-';
            if (hidden) name.erase(0, 1);
            panels.Register<PlainPanel>(name);
            panels.Open(name, UILevel::Common);
            if (hidden) panels.Hide(name);
            what += name + " ";
        }
        int asked = 0;
        EXPECT_EQ(EscapeKey::Press(panels, [&asked] { ++asked; }), c.closed) << what;
        EXPECT_EQ(asked, c.closed.empty() ? 1 : 0) << what;
        if (!c.closed.empty()) EXPECT_FALSE(panels.IsOpen(c.closed)) << what;
        EXPECT_EQ(panels.IsOpen("UIRandomEventPanel"),
                  std::find(c.open.begin(), c.open.end(), "UIRandomEventPanel") != c.open.end())
            << what;
        panels.DestroyAll();
        panels.Update();
    }
}
