// Every text id a table names must have a row in the text table.
#include "config/FluidTemplate.h"
#include "config/GuideTemplate.h"
#include "config/MissionTemplate.h"
#include "config/PreachTemplate.h"
#include "config/RandomEventTemplate.h"
#include "config/StringTemplate.h"
#include "config/TaskTemplate.h"

#include <gtest/gtest.h>

#include <set>

TEST(TableTextIds, EveryNamedTextExists) {
    std::set<int> ids;
    for (const auto* r : MissionTemplate::Lis()) ids.insert({r->mission_name, r->mission_des});
    for (const auto* r : FluidTemplate::Lis())
        if (r->name != 0) ids.insert(r->name);  // ordinary customers have no name
    for (const auto* r : TaskTemplate::Lis()) ids.insert({r->task_name, r->task_guide});
    for (const auto* r : GuideTemplate::Lis())
        if (r->desStringId != 0) ids.insert(r->desStringId);  // pointer steps have no message
    for (const auto* r : RandomEventTemplate::Lis()) ids.insert(r->Tips);
    for (const auto* r : PreachTemplate::Lis()) ids.insert(r->name);

    ASSERT_GT(ids.size(), 100u);
    for (int id : ids) EXPECT_NE(StringTemplate::Tem(id), nullptr) << "text id " << id;
}
