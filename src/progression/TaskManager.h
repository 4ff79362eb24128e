#pragma once
// The task service: the chain of tasks currently offered (kept in the player record as
// CurTasks), the progress of each by its condition, claims that unlock the follow-ups, and
// the red dot of the main panel's task button with the first-completion reports.
#include "config/TaskTemplate.h"
#include "frame/BaseSingleton.h"
#include "player/RoomData.h"

#include <string>
#include <vector>

enum class TaskType : int { task = 1, achievement = 2 };

class TaskManager : public BaseSingleton<TaskManager> {
public:
    static constexpr int kCoinReward = 2;     // `reward` of a row listed among tasks
    static constexpr int kDiamondReward = 3;  // `reward` of a row listed among achievements

    // Plugs CheckRed into the player services' red-dot hook (TaskRedDot). Idempotent.
    static void Start();

    // The current-task list; a missing or empty one is rebuilt from every chain head in
    // table order and kept in the player record.
    std::vector<std::string>& GetCurTasks();
    // Current tasks with a coin reward (task) or with any other reward (achievement).
    // Keys without a table row are left out.
    std::vector<std::string> GetCurTasksByType(TaskType type);
    // The key leaves the list and the rows naming it as parent join it, in table order.
    // Pays nothing. A key that is not current changes nothing.
    void TaskGetReward(const std::string& taskKey);
    // Progress of a condition; an unknown condition logs its error and counts as 0.
    int GetNumByCondition(const std::string& condition, int execute_id);
    // Recomputes the red dot, reports first completions, raises onFlushTaskRed; returns it.
    bool CheckRed();

    int Progress(const TaskTemplate& row) { return GetNumByCondition(row.execute_condition, row.execute_id); }
    bool IsComplete(const TaskTemplate& row) { return Progress(row) >= row.execute_value; }
    // progress / execute_value (0 for a target that is not positive and not reached).
    float ProgressFraction(const TaskTemplate& row);

    // What a claim pays: true when the key was current and complete; coins through the
    // coin service, diamonds through the Gem property, with the reports of a claim.
    bool ClaimReward(const std::string& taskKey);

private:
    friend class BaseSingleton<TaskManager>;
    TaskManager() = default;

    // A level of a built room; 0 while the room is not built.
    static int RoomLevel(int roomId, int RoomData::*level);
};
