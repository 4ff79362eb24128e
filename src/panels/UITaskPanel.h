#pragma once
// The task panel: the current tasks (coin rewards) and achievements (diamond rewards) in
// two tabs, nearest to done first, each with its progress and a claim button.
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIPanelData.h"
#include "progression/TaskManager.h"

#include <map>
#include <optional>
#include <string>

class UiButton;
class UiImage;
class UiText;

struct UITaskPanelData : UIPanelData {};

class UITaskPanel : public UIPanel {
public:
    static constexpr const char* kName = "UITaskPanel";
    static constexpr const char* kTaskList = "Offset/Scroll1/Content1";
    static constexpr const char* kAchievementList = "Offset/Scroll2/Content2";
    static constexpr float kRowHeight = 300.0f;
    static constexpr float kRowGap = 24.0f;

    static void BuildAsset(UiNode& root);

protected:
    void OnInit(const std::shared_ptr<UIPanelData>& data) override;
    void OnOpen(const std::shared_ptr<UIPanelData>& data) override;
    void OnHide() override;
    void OnClose() override;

private:
    void Flush();
    void FlushContent(UiNode& content, TaskType type);
    void InitChild(UiNode& child, const TaskTemplate& row);
    void OnClaim(const std::string& key, bool completeWhenFilled);
    void ShowTab(int tab);

    // The controls of one list row, found when the row is first filled; rows are only ever
    // hidden, never destroyed, so these stay valid for the panel's life.
    struct RowControls {
        UiText* name = nullptr;
        UiText* des = nullptr;
        UiText* money = nullptr;
        UiNode* get = nullptr;
        UiImage* getPicture = nullptr;
        UiNode* getMask = nullptr;
        UiButton* getButton = nullptr;
        UiText* getLabel = nullptr;
        UiText* num = nullptr;
        UiImage* bar = nullptr;
        std::optional<int> claimListener;  // the claim listener its button holds now (the click sound keeps its own)
    };
    RowControls& RowOf(UiNode& row);

    // The panel's own controls, found once in OnInit.
    UiNode* m_scroll1 = nullptr;
    UiNode* m_scroll2 = nullptr;
    UiNode* m_taskList = nullptr;
    UiNode* m_achievementList = nullptr;

    std::map<const UiNode*, RowControls> m_rows;
};
