// tests/support/replay_harness.h
// Runs the real quorveldan-replay on a script and reads its trace back.
#pragma once

#include <platform/png_file.h>

#include <tests/support/temp_folder.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

struct TReplayResult
{
    int status = -1;
    std::vector<std::map<std::string, std::string>> rows;  // rows[0] is tick 1
    std::string errors;

    // The row of a tick (from 1).
    const std::map<std::string, std::string>& at(long long tick) const { return rows.at(tick - 1); }
    float real(long long tick, const std::string& field) const
    {
        return std::stof(at(tick).at(field));
    }
    int whole(long long tick, const std::string& field) const
    {
        return std::stoi(at(tick).at(field));
    }
};

// One folder for the test process's scripts, traces and shots, removed when it exits.
inline std::filesystem::path ReplayScratch()
{
    static const TTempFolder scratch;
    return scratch.folder();
}

inline std::vector<std::string> SplitCsv(const std::string& line)
{
    std::vector<std::string> fields;
    std::stringstream in(line);
    std::string field;
    while (std::getline(in, field, ','))
        fields.push_back(field);
    if (!line.empty() && line.back() == ',')
        fields.push_back("");
    return fields;
}

// Runs in the scratch folder; arguments go on the command line as they are (the caller quotes what
// needs quoting).
inline TReplayResult RunReplay(const std::string& script, const std::string& arguments = "")
{
    const auto dir = ReplayScratch();
    const auto scriptFile = dir / "script.txt";
    const auto traceFile = dir / "trace.csv";
    const auto errorFile = dir / "errors.txt";
    std::ofstream(scriptFile) << script;
    // Relative --shot files land in the scratch folder.
    const std::string command = "cd '" + dir.string() + "' && '" + QUORVELDAN_BUILD_DIR +
                                "/quorveldan-replay' " + arguments + " < '" + scriptFile.string() +
                                "' > '" + traceFile.string() + "' 2> '" + errorFile.string() + "'";
    TReplayResult result;
    const int raw = std::system(command.c_str());
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;

    std::ifstream trace(traceFile);
    std::string line;
    std::vector<std::string> header;
    if (std::getline(trace, line))
        header = SplitCsv(line);
    while (std::getline(trace, line))
    {
        const auto fields = SplitCsv(line);
        std::map<std::string, std::string> row;
        for (std::size_t i = 0; i < header.size() && i < fields.size(); ++i)
            row[header[i]] = fields[i];
        result.rows.push_back(std::move(row));
    }
    std::stringstream errors;
    errors << std::ifstream(errorFile).rdbuf();
    result.errors = errors.str();
    return result;
}

// A --shot frame from the scratch folder; null, with the reason as a test failure, when it
// cannot be read.
inline TImagePtr LoadShot(const std::string& file)
{
    std::string why;
    TImagePtr shot = loadImage((ReplayScratch() / file).string(), why);
    if (!shot)
        ADD_FAILURE() << file << ": " << why;
    return shot;
}
