/*
 * Expands each line of task_chains.csv into a run of linked task rows. Build loads the file inside
 * ConfigData::Guard and passes each line to AppendChain, which takes the chain length from
 * execute_value, wraps the per-step columns in ChainColumn and appends one row per step. A wrong
 * number of values, or a step value that does not parse, throws std::runtime_error naming the
 * column.
 */
#include "config/TaskTemplate.h"

#include "config/ConfigData.h"
#include "config/NumberText.h"

#include <stdexcept>

namespace {

// A chain column holds either one value for every row or one value per row.
class ChainColumn {
public:
    // Checking the count here lets Text index by any step below length without a test: for length
    // 3, one or three values pass and two throw.
    ChainColumn(const CsvTable& t, std::size_t chain, const char* column, std::size_t length)
        : m_parts(NumberText::Split(t.Text(chain, column), ',')), m_column(column) {
        if (m_parts.size() != 1 && m_parts.size() != length) {
            throw std::runtime_error("task_chains.csv: chain " + t.Text(chain, "task_name") + " column " + column +
                                     " has " + std::to_string(m_parts.size()) + " values for " +
                                     std::to_string(length) + " rows");
        }
    }

    const std::string& Text(std::size_t step) const { return m_parts.size() == 1 ? m_parts[0] : m_parts[step]; }

    std::int32_t Int(std::size_t step) const {
        auto v = NumberText::ParseInt(Text(step));
        if (!v) throw std::runtime_error(std::string("task_chains.csv: column ") + m_column + ": \"" + Text(step) +
                                         "\" is not a 32-bit integer");
        return *v;
    }

    bool Bool(std::size_t step) const {
        auto v = NumberText::ParseBool(Text(step));
        if (!v) throw std::runtime_error(std::string("task_chains.csv: column ") + m_column + ": \"" + Text(step) +
                                         "\" is not a boolean");
        return *v;
    }

private:
    std::vector<std::string> m_parts;
    // Only the pointer is kept, so the name must outlive this object; AppendChain passes string
    // literals.
    const char* m_column;
};

void AppendChain(const CsvTable& t, std::size_t chain, std::vector<TaskTemplate>& rows) {
    // execute_value sets the length: "10,20,30" makes three rows, and a column with a single value
    // repeats it in all three.
    const std::size_t length = NumberText::Split(t.Text(chain, "execute_value"), ',').size();
    if (length == 0) throw std::runtime_error("task_chains.csv: chain " + t.Text(chain, "task_name") + " is empty");
    const ChainColumn guide(t, chain, "task_guide", length);
    const ChainColumn isFormat(t, chain, "isFormat", length);
    const ChainColumn condition(t, chain, "execute_condition", length);
    const ChainColumn target(t, chain, "execute_value", length);
    const ChainColumn reward(t, chain, "reward", length);
    const ChainColumn value(t, chain, "value", length);
    const std::int32_t taskName = t.Int(chain, "task_name");
    const std::int32_t executeId = t.Int(chain, "execute_id");
    const std::int32_t firstKey = t.Int(chain, "first_key");
    for (std::size_t step = 0; step < length; ++step) {
        const std::int32_t key = firstKey + static_cast<std::int32_t>(step);
        TaskTemplate row;
        row.key = std::to_string(key);
        row.task_name = taskName;
        row.task_guide = guide.Int(step);
        // With first_key 101 and three steps, the keys are 101, 102, 103 and parent_task is 0,
        // 101, 102.
        row.parent_task = step == 0 ? 0 : key - 1;
        row.isFormat = isFormat.Bool(step);
        row.execute_condition = condition.Text(step);
        row.execute_value = target.Int(step);
        row.execute_id = executeId;
        row.reward = reward.Int(step);
        row.value = value.Text(step);
        rows.push_back(row);
    }
}

}  // namespace

void TaskTemplate::Build(std::vector<TaskTemplate>& rows) {
    ConfigData::Guard(rows, TableName(), [&] {
        const CsvTable chains = ConfigData::Load("task_chains.csv");
        for (std::size_t i = 0; i < chains.RowCount(); ++i) AppendChain(chains, i, rows);
    });
}
