/*
 * Checks that the quit dialog gives its confirm callback one answer per opening, whichever way it
 * closes. True means leave; the stay button, an outside Close and DestroyAll give false.
 */
#include "engine/ui/PanelManager.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiText.h"
#include "shell/UIQuitDialogPanel.h"

#include <gtest/gtest.h>

#include <vector>

TEST(QuitDialog, LeaveConfirmsStayAndAnyOtherCloseKeepPlayingEachAnsweredOnce) {
    PanelManager panels;
    UIQuitDialogPanel::Register(panels);
    std::vector<bool> answers;
    auto open = [&] {
        auto data = std::make_shared<UIQuitDialogPanelData>();
        // Each opening gets a fresh callback, but they share one list, so a double answer would
        // show as an extra entry.
        data->confirm = [&answers](bool leave) { answers.push_back(leave); };
        panels.Open(UIQuitDialogPanel::kName, UILevel::AlwayTop, data);
    };
    auto click = [&](const char* button) {
        panels.FindNode(std::string("UIQuitDialogPanel/Card/") + button)->GetComponent<UiButton>()->onClick().Invoke();
    };

    open();
    EXPECT_FALSE(panels.FindNode("UIQuitDialogPanel/Card/TextMessage")->GetComponent<UiText>()->Text().empty());
    click("BtnLeave");
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_FALSE(panels.IsOpen(UIQuitDialogPanel::kName));

    open();
    click("BtnStay");
    open();
    panels.Close(UIQuitDialogPanel::kName);  // Esc
    open();
    panels.DestroyAll();
    // One true from the first opening, then a false for each of the three later ones.
    EXPECT_EQ(answers, (std::vector<bool>{true, false, false, false}));
}
