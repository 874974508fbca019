// Both programs with each of their nine assets missing, empty, cut short or garbage: one line
// on standard error naming the file by its full path, a clean non-zero exit, never a crash or
// a hang, and no frame of the game ever shown.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace
{

struct TRun
{
    int status;  // -1 when killed by a signal
    std::string errors;
};

std::string readFile(const fs::path& path)
{
    std::stringstream text;
    text << std::ifstream(path, std::ios::binary).rdbuf();
    return text.str();
}

void writeFile(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// A copy of the programs beside a copy of data/, which each case then damages.
class TInstall
{
public:
    TInstall()
    {
        root_ = fs::temp_directory_path() / ("quorveldan-bad-assets-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_);
        // The programs find their folder through /proc/self/exe, which has no symlinks left.
        root_ = fs::canonical(root_);
        fs::copy(QUORVELDAN_BUILD_DIR "/quorveldan", root_);
        fs::copy(QUORVELDAN_BUILD_DIR "/quorveldan-replay", root_);
        reset();
    }
    ~TInstall() { fs::remove_all(root_); }

    void reset()
    {
        fs::remove_all(root_ / "data");
        fs::copy(QUORVELDAN_DATA_DIR, root_ / "data");
    }
    fs::path data(const std::string& file) const { return root_ / "data" / file; }

    // The game runs on SDL's dummy video driver, which saves each frame shown to it as a BMP
    // file in the working folder, the program's own; the dummy audio driver stands in for a
    // sound card.
    TRun run(const std::string& program) const
    {
        return runCommand("timeout -s KILL 60 '" + (root_ / program).string() + "'");
    }

    // The game until its first frame has been shown, then SIGTERM, which it takes as Escape.
    TRun runToFirstFrame() const
    {
        return runCommand("(exec '" + (root_ / "quorveldan").string() +
                          "') & game=$!; for i in $(seq 600); do [ -e '" +
                          (root_ / "SDL_window1-00000001.bmp").string() +
                          "' ] && break; sleep 0.1; done; kill -TERM $game; wait $game");
    }

    // The frames the game was shown by the last run.
    int frameCount() const { return int(frames().size()); }

private:
    std::vector<fs::path> frames() const
    {
        std::vector<fs::path> found;
        for (const fs::directory_entry& entry : fs::directory_iterator(root_))
            if (entry.path().extension() == ".bmp")
                found.push_back(entry.path());
        return found;
    }

    TRun runCommand(const std::string& program) const
    {
        for (const fs::path& frame : frames())
            fs::remove(frame);
        const fs::path errors = root_ / "errors.txt";
        const std::string command =
            "cd / && export SDL_VIDEODRIVER=dummy SDL_VIDEO_DUMMY_SAVE_FRAMES=1 "
            "SDL_AUDIODRIVER=dummy XDG_DATA_HOME='" +
            (root_ / "share").string() + "' XDG_STATE_HOME='" + (root_ / "state").string() +
            "' && { " + program + "; } < /dev/null > /dev/null 2> '" + errors.string() + "'";
        const int raw = std::system(command.c_str());
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, readFile(errors)};
    }

    fs::path root_;
};

// Header and a little of the body only, as a download cut short would leave it.
std::string firstHalf(const std::string& bytes)
{
    return bytes.substr(0, bytes.size() / 2);
}

std::string corruptPngHeader(std::string bytes)
{
    bytes[16] ^= 0x5a;  // inside IHDR's width: its CRC no longer matches
    return bytes;
}

// A data chunk that claims a gigabyte in a file of a few hundred bytes.
std::string lyingWav(std::string bytes)
{
    const auto data = bytes.find("data");
    bytes.resize(std::min(bytes.size(), data + 8 + 400));
    const char huge[4] = {0, 0, 0, 0x40};
    bytes.replace(data + 4, 4, huge, 4);
    return bytes;
}

}  // namespace

// The control for the test below: with every asset intact, the same run shows its frames.
TEST(BadAssets, IntactAssetsReachTheDisplay)
{
    const TInstall install;
    const TRun run = install.runToFirstFrame();
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_GT(install.frameCount(), 0);
    EXPECT_EQ(run.errors, "");
}

TEST(BadAssets, EachAssetDamagedStopsBothProgramsWithOneLine)
{
    using TDamage = std::string (*)(const std::string&);
    struct Damage
    {
        const char* what;
        TDamage damage;
    };  // null damage: the file is removed
    const Damage common[] = {
        {"missing", nullptr},
        {"empty", [](const std::string&) { return std::string(); }},
        {"cut in half", [](const std::string& b) { return firstHalf(b); }},
        {"garbage", [](const std::string&) { return std::string("this is not what it says\n"); }},
    };
    struct Special
    {
        const char* file;
        const char* what;
        TDamage damage;
    };
    const Special specials[] = {
        {"hole.png", "corrupt header chunk",
         [](const std::string& b) { return corruptPngHeader(b); }},
        {"bell.wav", "header claims far more data",
         [](const std::string& b) { return lyingWav(b); }},
        {"gothic.ttf", "cut short", [](const std::string& b) { return b.substr(0, 4096); }},
    };
    const char* files[] = {"gothic.ttf", "ball.png",         "hole.png",
                           "star.png",   "ball_collide.png", "hole_collide.png",
                           "bell.wav",   "enter.wav",        "hit_edge.wav"};

    struct Case
    {
        std::string file;
        std::string what;
        TDamage damage;
        bool remove;
    };
    std::vector<Case> cases;
    for (const char* file : files)
        for (const Damage& d : common)
            cases.push_back({file, d.what, d.damage, d.damage == nullptr});
    for (const Special& s : specials)
        cases.push_back({s.file, s.what, s.damage, false});

    TInstall install;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file + ": " + c.what);
        install.reset();
        const fs::path path = install.data(c.file);
        if (c.remove)
            fs::remove(path);
        else
            writeFile(path, c.damage(readFile(path)));

        for (const char* program : {"quorveldan-replay", "quorveldan"})
        {
            SCOPED_TRACE(program);
            const TRun run = install.run(program);
            EXPECT_EQ(run.status, 1);
            EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;
            EXPECT_NE(run.errors.find("cannot load " + path.string() + ": "), std::string::npos)
                << run.errors;
            EXPECT_EQ(install.frameCount(), 0);
        }
    }
}
