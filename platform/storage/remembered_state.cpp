/*
 * Reads and writes the small remembered-state file. FormatRememberedState is the single writer of
 * the format. ParseRememberedState reads fields loosely with readFields, then accepts the text
 * only if formatting the result gives back exactly the same bytes. LoadRememberedState reads
 * through readOwnFile with a size cap and falls back to the defaults on any problem.
 * SaveRememberedState makes the folder and replaces the file whole.
 */
#include <platform/storage/remembered_state.h>

#include <platform/storage/data_folder.h>
#include <platform/storage/replace_file.h>

#include <charconv>
#include <vector>

namespace
{

constexpr const char* fileName = "state.txt";
constexpr const char* header = "quorveldan state 1";
// Far more than any file the game writes.
constexpr std::size_t maxFileBytes = 4096;
// A window no desktop has: larger, or further away, than this is not one the game made.
constexpr int largestCoordinate = 1 << 16;

bool isAbsolute(const char* path)
{
    return path != nullptr && path[0] == '/';
}

// Splits on every single space and keeps empty pieces, so "a  b" gives "a", "", "b" and "a " ends
// with an empty word. Because the loop runs while start is at most the size, an empty line yields
// one empty word.
std::vector<std::string_view> words(std::string_view line)
{
    std::vector<std::string_view> out;
    for (std::size_t start = 0; start <= line.size();)
    {
        const std::size_t end = std::min(line.find(' ', start), line.size());
        out.push_back(line.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

// from_chars must consume the whole text, so "12x", "" and "+5" all fail. Both bounds are
// inclusive.
bool number(std::string_view text, int low, int high, int& value)
{
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && value >= low &&
           value <= high;
}

// The fields the lines name; whether the text is exactly the format is checked by the caller.
bool readFields(std::string_view text, TRememberedState& state)
{
    std::vector<std::string_view> lines;
    // Every line must end in a newline: text without a final newline fails here, and empty text
    // gives no lines and fails the size check below.
    for (std::size_t start = 0; start < text.size();)
    {
        const std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            return false;
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    // Three lines is the least the writer ever produces: the header, display and sound.
    if (lines.size() < 3 || lines.front() != header)
        return false;
    for (std::size_t i = 1; i < lines.size(); ++i)
    {
        const std::vector<std::string_view> w = words(lines[i]);
        // An unknown value such as "display foo" is read here as a window. The round-trip
        // comparison in ParseRememberedState rejects it afterwards.
        if (w.size() == 2 && w[0] == "display")
            state.display.fullScreen = w[1] == "full";
        else if (w.size() == 2 && w[0] == "sound")
            state.muted = w[1] == "muted";
        else if (w.size() == 5 && w[0] == "window")
        {
            TWindowRect rect;
            // Width and height must be at least 1; the corner may lie anywhere within plus or
            // minus 65536.
            if (!number(w[1], -largestCoordinate, largestCoordinate, rect.x) ||
                !number(w[2], -largestCoordinate, largestCoordinate, rect.y) ||
                !number(w[3], 1, largestCoordinate, rect.width) ||
                !number(w[4], 1, largestCoordinate, rect.height))
                return false;
            state.display.window = rect;
        }
        else
            return false;
    }
    return true;
}

}  // namespace

std::string gameStateFolder(const char* stateHome, const char* home)
{
    if (isAbsolute(stateHome))
        return std::string(stateHome) + "/quorveldan";
    if (isAbsolute(home))
        return std::string(home) + "/.local/state/quorveldan";
    return {};
}

// The order of lines written here is the only layout the parser accepts.
std::string FormatRememberedState(const TRememberedState& state)
{
    std::string text = std::string(header) + "\n";
    text += state.display.fullScreen ? "display full\n" : "display window\n";
    if (const auto& w = state.display.window)
        text += "window " + std::to_string(w->x) + " " + std::to_string(w->y) + " " +
                std::to_string(w->width) + " " + std::to_string(w->height) + "\n";
    text += state.muted ? "sound muted\n" : "sound on\n";
    return text;
}

TRememberedState ParseRememberedState(std::string_view text)
{
    // Read loosely, then held to the one way of writing it: lines out of order, twice over,
    // with other words or spaces all fail the comparison.
    TRememberedState state;
    // For example, a file with the sound line before the display line parses to the same state but
    // formats in the other order, so the comparison fails and the defaults come back.
    if (!readFields(text, state) || FormatRememberedState(state) != text)
        return {};
    return state;
}

TRememberedState LoadRememberedState(const std::string& folder)
{
    std::string bytes, why;
    // An empty folder means no home path was found. An absent, unfit or failed read all give the
    // defaults, and the reason is dropped.
    if (folder.empty() ||
        readOwnFile(folder + "/" + fileName, maxFileBytes, bytes, why) != TReadResult::read)
        return {};
    return ParseRememberedState(bytes);
}

bool SaveRememberedState(const std::string& folder, const TRememberedState& state, std::string& why)
{
    // The folder is made first so the temporary file has somewhere to go; && stops at the first
    // failure, which leaves its reason in why.
    return makeFolders(folder, why) &&
           replaceFile(folder + "/" + fileName, FormatRememberedState(state), why);
}
