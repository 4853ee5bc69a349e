#include <gtest/gtest.h>

#include "tutorial/TutorialManager.h"

namespace runemarch {

TEST(TutorialStageTable, KeepsInsertionOrderAndFirstValue) {
    StageTable t;
    EXPECT_TRUE(t.Add("Stage_2", 0));
    EXPECT_TRUE(t.Add("Stage_0", 1));
    EXPECT_FALSE(t.Add("Stage_2", 5));
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t.entries()[0].first, "Stage_2");
    EXPECT_EQ(*t.Find("Stage_2"), 0);
}

}  // namespace runemarch
