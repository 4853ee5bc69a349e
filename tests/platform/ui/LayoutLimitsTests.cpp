// Layout files the loader cannot build are refused with its usual message, naming file and
// field, instead of taking the game down: numbers no double holds, nesting without end.
#include "tests/platform/ui/UiFixture.h"

#include "platform/system/Log.h"

namespace runemarch::test {

TEST_F(UiTest, ANumberTooLargeForADoubleIsReportedWithFileAndField) {
    auto r = BuildText(R"({"objects": [{"name": "Root", "rect": {"size": [100, 1e400]}}]})", "huge.json");
    ASSERT_EQ(r.errors.size(), 1u);
    EXPECT_EQ(r.errors.front().rfind("huge.json: objects[0].rect.size[1]: ", 0), 0u) << r.errors.front();
    EXPECT_NE(r.errors.front().find("1e400"), std::string::npos) << r.errors.front();
    EXPECT_TRUE(r.roots.empty());
}

TEST_F(UiTest, NestingWithoutEndIsRefusedWithADepthLimit) {
    // Thousands of objects inside each other, in one file.
    std::string deep;
    for (int i = 0; i < 5000; ++i) deep += R"({"name": "N", "children": [)";
    deep += R"({"name": "Leaf"})";
    for (int i = 0; i < 5000; ++i) deep += "]}";
    auto r = BuildText(deep, "deep.json");
    ASSERT_EQ(r.errors.size(), 1u);
    EXPECT_EQ(r.errors.front().rfind("deep.json: N/N/", 0), 0u) << r.errors.front().substr(0, 200);
    EXPECT_NE(r.errors.front().find("nested deeper than 64 levels"), std::string::npos);

    // A template that instances itself, directly or through another.
    ui::LayoutLibrary library(std::string(RUNEMARCH_SOURCE_DIR) + "/tests/platform/ui/layouts");
    ui::AssetLinks::templates = &library;
    std::vector<std::string> errors;
    library.Add(ui::ParseLayout(R"({"name": "Loop", "children": [{"template": "Loop"}]})", "Loop.json", "Loop", errors));
    library.Add(ui::ParseLayout(R"({"name": "Ping", "children": [{"template": "Pong"}]})", "Ping.json", "Ping", errors));
    library.Add(ui::ParseLayout(R"({"name": "Pong", "children": [{"template": "Ping"}]})", "Pong.json", "Pong", errors));
    ASSERT_TRUE(errors.empty());
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {R"({"name": "Host", "children": [{"template": "Loop"}]})", "Loop.json: template 'Loop' instances itself (Test > Loop > Loop)"},
        {R"({"name": "Host", "children": [{"template": "Ping"}]})",
         "Ping.json: template 'Ping' instances itself (Test > Ping > Pong > Ping)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto built = BuildText(c.text, "host.json");
        ASSERT_EQ(built.errors.size(), 1u) << built.errors.front();
        EXPECT_EQ(built.errors.front(), c.message);
        ASSERT_EQ(built.roots.size(), 1u);  // the rest of the layout still builds
        for (GameObject* o : built.roots) engine.Destroy(o);
        Frame();
    }
    ui::AssetLinks::templates = nullptr;
}

}  // namespace runemarch::test
