/*
 * Works out which tasks the player has, how far each has come, and what a finished one pays. The
 * list of current keys lives in the player record, and GetCurTasks hands out a reference to it, so
 * edits go straight into the record. Progress is not stored with a task: it is read afresh from
 * the player's data by the condition named in the task's row. CheckRed uses it for the red dot and
 * the completion reports; ClaimReward uses it to check a claim, swaps the key for its follow-ups,
 * then pays.
 */
#include "progression/TaskManager.h"

#include "engine/core/Debuger.h"
#include "frame/EventMgr.h"
#include "frame/EventUtil.h"
#include "player/CardManager.h"
#include "player/CoinManager.h"
#include "player/TaskRedDot.h"
#include "player/UserDataManager.h"
#include "services/StarloftHelper.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <optional>

namespace {

constexpr int kTaskReached = 0;  // first value of the "task" report: completed
constexpr int kTaskClaimed = 1;  // … claimed
constexpr int kDiamondFromTask = 1;

std::optional<long long> WholeNumber(const std::string& text) {
    // The whole text must be the number: "12" gives 12, while "", "12x", " 12" and values too big
    // for long long give nothing.
    long long value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

// Truncation toward zero that stays inside int (a float past the range, or NaN, would
// otherwise be undefined behaviour).
int TruncatedInt(double value) {
    if (std::isnan(value)) return 0;
    if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(value);
}

float PlayTime() { return UserDataManager::instance().CumulativeTime(); }

}  // namespace

void TaskManager::Start() {
    TaskRedDot::CheckRed = [] { TaskManager::instance().CheckRed(); };
}

std::vector<std::string>& TaskManager::GetCurTasks() {
    auto& cur = UserDataManager::instance().CurTasks();
    if (!cur || cur->empty()) {
        cur = std::vector<std::string>{};
        for (const TaskTemplate* row : TaskTemplate::Dic().Rows()) {
            if (row->parent_task == 0) cur->push_back(row->key);
        }
    }
    return *cur;
}

std::vector<std::string> TaskManager::GetCurTasksByType(TaskType type) {
    const int wanted = type == TaskType::task ? kCoinReward : kDiamondReward;
    std::vector<std::string> keys;
    for (const std::string& key : GetCurTasks()) {
        const TaskTemplate* row = TaskTemplate::Tem(key);
        if (row && row->reward == wanted) keys.push_back(key);
    }
    return keys;
}

void TaskManager::TaskGetReward(const std::string& taskKey) {
    std::vector<std::string>& cur = GetCurTasks();
    const auto removed = std::erase(cur, taskKey);  // every copy: a doubled key must not pay twice
    if (removed == 0) return;
    // parent_task is a number while keys are text: for the key "5" the rows with parent_task 5
    // join the list. A key that is no number can have no follow-ups.
    const std::optional<long long> parent = WholeNumber(taskKey);
    if (!parent) return;
    for (const TaskTemplate* row : TaskTemplate::Dic().Rows()) {
        if (row->parent_task != *parent) continue;
        if (std::find(cur.begin(), cur.end(), row->key) == cur.end()) cur.push_back(row->key);
    }
}

// Room ids start at 1 and index the list shifted by one, so id 3 reads rooms[2] and needs at least
// three rooms.
int TaskManager::RoomLevel(int roomId, int RoomData::*level) {
    if (roomId < 1) return 0;
    const auto& rooms = UserDataManager::instance().RoomDatas();
    if (roomId > static_cast<int>(rooms.size())) return 0;
    return rooms[static_cast<std::size_t>(roomId - 1)].*level;
}

int TaskManager::GetNumByCondition(const std::string& condition, int execute_id) {
    UserDataManager& user = UserDataManager::instance();
    if (condition == "jiage") return RoomLevel(execute_id, &RoomData::main_price_lv);
    if (condition == "rongliang") return RoomLevel(execute_id, &RoomData::main_carrierNum_lv);
    if (condition == "xiaolv") return RoomLevel(execute_id, &RoomData::main_speed_lv);
    if (condition == "lixian") return TruncatedInt(user.HireManagerLv());
    if (condition == "lixianFirst") return user.IsHireManager() ? 1 : 0;
    if (condition == "shipin") return user.Condition_rewardAd_num();
    // A yes-or-no condition: with execute_id 3 it gives 1 from the third room on, so a target
    // above 1 would never be met.
    if (condition == "guanqia") return static_cast<int>(user.RoomDatas().size()) >= execute_id ? 1 : 0;
    if (condition == "kapai") return CardManager::instance().GetCardNum();
    if (condition == "shangdian") return TruncatedInt(user.TotalGetCoinWithPig());
    // The record keeps no count of skins, random events or mini games.
    if (condition == "pifu" || condition == "suiji" || condition == "youxi") return 0;
    Debuger::LogError("这个真没有:" + condition);
    return 0;
}

float TaskManager::ProgressFraction(const TaskTemplate& row) {
    const int progress = Progress(row);
    // Keeps a zero or negative target out of the division. For positive targets, 3 of 4 gives 0.75
    // and 6 of 4 gives 1.5: the result is not capped at 1.
    if (row.execute_value <= 0) return progress >= row.execute_value ? 1.0f : 0.0f;
    return static_cast<float>(progress) / static_cast<float>(row.execute_value);
}

bool TaskManager::CheckRed() {
    UserDataManager& user = UserDataManager::instance();
    bool result = false;
    // Reads the record directly, so a missing list is not built here and simply gives no red dot.
    if (user.CurTasks() && !user.CurTasks()->empty()) {
        // A copy: a progress read must not see the list change under it.
        const std::vector<std::string> keys = *user.CurTasks();
        for (const std::string& key : keys) {
            const TaskTemplate* row = TaskTemplate::Tem(key);
            if (!row || !IsComplete(*row)) continue;
            // The loop goes on after the first finished task because later ones may still need
            // their report.
            result = true;
            if (!user.IsSentedTaskKeys(key)) {
                StarloftHelper::Track(StarloftHelper::QZ_EVENT_ACHIEVEMENT, {kTaskReached, key, PlayTime()});
            }
        }
    }
    EventMgr::Notify(EventUtil::onFlushTaskRed, result);
    return result;
}

bool TaskManager::ClaimReward(const std::string& taskKey) {
    UserDataManager& user = UserDataManager::instance();
    const auto& cur = user.CurTasks();
    if (!cur || std::find(cur->begin(), cur->end(), taskKey) == cur->end()) return false;
    const TaskTemplate* row = TaskTemplate::Tem(taskKey);
    if (!row || !IsComplete(*row)) return false;

    // Comes before any payment: if paying sets off another claim of the same key, that call no
    // longer finds it in the list.
    TaskGetReward(taskKey);
    if (row->reward == kCoinReward) {
        EventMgr::Notify(EventUtil::onShowMoneyVFX, 1, 0);
        CoinManager::instance().AddCoin(row->value);
    } else {
        const std::optional<long long> amount = WholeNumber(row->value);
        if (!amount) {
            Debuger::LogError("task " + row->key + ": diamond reward \"" + row->value + "\" is no whole number");
        } else {
            // The balance is held between 0 and INT_MAX: INT_MAX - 5 plus 10 gives INT_MAX. The
            // report below quotes the row's amount, not the clamped gain.
            const long long total = std::clamp<long long>(user.Gem() + *amount, 0, INT_MAX);
            user.SetGem(static_cast<int>(total));
            StarloftHelper::Track(StarloftHelper::QZ_EVENT_GETDIAMOND, {static_cast<int>(*amount), kDiamondFromTask, taskKey});
        }
    }
    StarloftHelper::Track(StarloftHelper::QZ_EVENT_ACHIEVEMENT, {kTaskClaimed, taskKey, PlayTime()});
    return true;
}
