// The runemarch executable as a player or a script starts it.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace runemarch::test {
namespace {

namespace fs = std::filesystem;

class ExecutableTest : public ::testing::Test {
protected:
    ExecutableTest() {
        // The process id and the test's name keep apart tests that run at the same time, and the
        // folder is emptied in case an earlier process had the same id.
        dir = fs::temp_directory_path() /
              ("runemarch-exe-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~ExecutableTest() override { fs::remove_all(dir); }

    // Runs the game with arguments (and an environment prefix); returns its exit code.
    int Run(const std::string& args, const std::string& env = {}) {
        // Paths stand in single quotes so that spaces in them survive the shell. Input comes from
        // /dev/null, so the game cannot wait for the terminal.
        std::string cmd = env + " '" RUNEMARCH_BINARY_DIR "/runemarch' " + args + " >'" + (dir / "out.txt").string() +
                          "' 2>'" + (dir / "err.txt").string() + "' </dev/null";
        int status = std::system(cmd.c_str());
        // WEXITSTATUS means something only after a normal exit. A process ended by a signal gives
        // -1, which matches none of the codes expected here.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // Each Run overwrites out.txt and err.txt, so this shows the output of the latest run only.
    std::string Read(const char* name) {
        std::ifstream in(dir / name);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    fs::path dir;
};

TEST_F(ExecutableTest, ScreenshotShowsTheBrandIntro) {
    fs::path png = dir / "shot.png";
    // Neither of these two folders exists yet, so the game has to create the whole path itself.
    fs::path data = dir / "profile" / "nested";
    // Frame 80 (1.33 s): the logo has faded in (by 1.2 s), the cover has not begun to close (1.45 s).
    ASSERT_EQ(Run("--screenshot '" + png.string() + "' --frames 80 --data-dir '" + data.string() + "'",
                  "env -u DISPLAY -u WAYLAND_DISPLAY"),
              0)
        << Read("err.txt");
    EXPECT_TRUE(fs::is_directory(data));
    EXPECT_TRUE(fs::exists(data / "prefs.sqlite"));
    EXPECT_TRUE(fs::exists(data / "analytics.jsonl"));
    SDL_Surface* loaded = IMG_Load(png.string().c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    // RGBA32 means the bytes R, G, B, A in memory order on any machine, which lets the probes read
    // p[0], p[1] and p[2] whatever format the PNG was loaded in.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->w, 540);
    EXPECT_EQ(s->h, 960);
    struct Probe {
        int x, y;
        uint8_t r, g, b;
        const char* what;
    } probes[] = {
        {20, 20, 16, 24, 42, "backdrop"},
        {180, 380, 180, 156, 101, "the brand mark's gold ring"},
        {278, 380, 140, 184, 114, "the brand mark's moss leaf"},
    };
    for (const Probe& q : probes) {
        // Rows are pitch bytes apart, which may be more than width times 4.
        const uint8_t* p = static_cast<const uint8_t*>(s->pixels) + q.y * s->pitch + q.x * 4;
        EXPECT_NEAR(p[0], q.r, 4) << q.what;
        EXPECT_NEAR(p[1], q.g, 4) << q.what;
        EXPECT_NEAR(p[2], q.b, 4) << q.what;
    }
    SDL_FreeSurface(s);
}

TEST_F(ExecutableTest, HeadlessRunsAFixedNumberOfFrames) {
    EXPECT_EQ(Run("--headless --frames 5 --data-dir '" + (dir / "d").string() + "'"), 0) << Read("err.txt");
}

// Two copies on one profile would write over each other: the second is refused while the first
// holds the data folder's lock, and starts once it is gone.
TEST_F(ExecutableTest, ASecondCopyOnTheSameDataFolderIsRefused) {
    const fs::path data = dir / "d";
    fs::create_directories(data);
    const int fd = ::open((data / "runemarch.lock").c_str(), O_RDWR | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    // A flock belongs to the opened file, not to the process, so the game's own attempt on the
    // same path conflicts with this one.
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    EXPECT_EQ(Run("--headless --frames 5 --data-dir '" + data.string() + "'"), 3);
    EXPECT_NE(Read("err.txt").find("already running on " + data.string()), std::string::npos) << Read("err.txt");
    // The refusal has to come before the preferences are opened, or the second copy would already
    // have touched the profile.
    EXPECT_FALSE(fs::exists(data / "prefs.sqlite"));
    ::close(fd);
    // Closing the descriptor lets the lock go. The copies inherited by the first run's processes
    // ended with them.
    EXPECT_EQ(Run("--headless --frames 5 --data-dir '" + data.string() + "'"), 0) << Read("err.txt");
}

TEST_F(ExecutableTest, OptionsAreChecked) {
    // Code 2 covers a missing value, a negative number, trailing letters, a number too large for
    // an integer and an unknown option.
    struct Case {
        const char* args;
        int code;
    } cases[] = {
        {"--help", 0},
        {"--frames", 2},
        {"--frames -3", 2},
        {"--frames 12abc", 2},
        {"--frames 99999999999999999999", 2},
        {"--screenshot", 2},
        {"--bogus", 2},
    };
    for (const Case& c : cases) EXPECT_EQ(Run(c.args), c.code) << c.args << ": " << Read("err.txt");
    // Run again because the last case in the loop has replaced the help text in out.txt.
    Run("--help");
    EXPECT_NE(Read("out.txt").find("--screenshot"), std::string::npos);
}

TEST_F(ExecutableTest, NoDisplayExitsWithAHint) {
    // SDL_VIDEODRIVER is removed as well, since a value such as dummy would let SDL start without
    // a display.
    int code = Run("--frames 1 --data-dir '" + (dir / "d").string() + "'",
                   "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER");
    EXPECT_EQ(code, 2);
    EXPECT_NE(Read("err.txt").find("--headless"), std::string::npos) << Read("err.txt");
}

TEST_F(ExecutableTest, UnwritableScreenshotFails) {
    // The folder named missing is not created by the test, nor by the game, so saving the picture
    // fails and the exit code is 1, unlike the 2 for bad options.
    EXPECT_EQ(Run("--screenshot '" + (dir / "missing" / "shot.png").string() + "' --frames 1 --data-dir '" +
                  (dir / "d").string() + "'"),
              1);
    EXPECT_FALSE(Read("err.txt").empty());
}

}  // namespace
}  // namespace runemarch::test
