// tests/whole_file_test.cpp
// The whole-file reader under the font and WAV loaders and the player's files: every byte,
// the cap, the system's reasons.
#include <platform/formats/whole_file.h>

#include <tests/support/temp_folder.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <unistd.h>

TEST(WholeFile, ReadsEveryByteUpToTheCap)
{
    const TTempFolder temp;
    // Longer than one read step, so the reads are joined.
    TBytes big(200 * 1024 + 7);
    for (std::size_t i = 0; i < big.size(); ++i)
        big[i] = std::uint8_t(i * 31 + i / 256);
    const std::string path = temp.write("big.bin", big);
    struct Case
    {
        std::size_t cap;
        bool reads;
        const char* what;
    };
    const Case cases[] = {
        {big.size(), true, "a cap of exactly the file's size"},
        {big.size() * 2, true, "a cap beyond it"},
        {64 * 1024, false, "a cap a few steps short"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        TBytes bytes{1, 2, 3};
        std::string error;
        EXPECT_EQ(readWholeFile(path, c.cap, bytes, error), c.reads);
        EXPECT_EQ(bytes, c.reads ? big : TBytes{});
        EXPECT_EQ(error, c.reads ? "" : "file too large");
    }
}

TEST(WholeFile, FailsWithTheSystemsReason)
{
    const TTempFolder temp;
    struct Case
    {
        std::string path;
        const char* want;
    };
    const Case cases[] = {
        {temp.folder() + "/missing.bin", "No such file or directory"},
        {temp.folder(), "Is a directory"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path);
        TBytes bytes;
        std::string error;
        EXPECT_FALSE(readWholeFile(c.path, 1024, bytes, error));
        EXPECT_EQ(error, c.want);
        EXPECT_TRUE(bytes.empty());
    }
    TBytes bytes{1};
    std::string error;
    EXPECT_TRUE(readWholeFile(temp.write("empty.bin", {}), 1024, bytes, error));
    EXPECT_TRUE(bytes.empty());
}

// A pipe hands its bytes over as they are written: a short read is not the end.
TEST(WholeFile, ReadsAPipeToItsEnd)
{
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    std::thread writer(
        [&ends]
        {
            const std::string half(100, 'q');
            EXPECT_EQ(write(ends[1], half.data(), half.size()), 100);
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            EXPECT_EQ(write(ends[1], half.data(), half.size()), 100);
            close(ends[1]);
        });
    std::string bytes;
    std::string error;
    EXPECT_EQ(readToEnd(ends[0], 1024, bytes, error), TWholeRead::read) << error;
    writer.join();
    close(ends[0]);
    EXPECT_EQ(bytes, std::string(200, 'q'));
}
