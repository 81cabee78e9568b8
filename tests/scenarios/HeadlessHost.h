#pragma once

// Runs the headless host the way the whole-game scenarios need it: a throw-away save
// folder per test, the command line's output kept for the failure message, the state
// dump parsed, and the trace read back as scene changes, published events and sends.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace headless
{
struct TraceLine
{
    int frame = 0;
    std::string kind; // "scene", "event", "send", "selector"
    std::string name;
    std::string entryPoint; // a "reportPlayStart" send's "entry_point", if any
    long long sweets = -1;  // a report's sweet balance ("soft_currency_balance"), if any
};

struct Run
{
    int exitCode = -1;
    std::string output;
    rapidjson::Document state;
    std::vector<TraceLine> trace;

    std::vector<std::string> scenes() const
    {
        std::vector<std::string> out;
        for (const TraceLine& line : trace)
            if (line.kind == "scene") out.push_back(line.name);
        return out;
    }
    // The first frame of `kind`/`name` at or after `from`, or -1.
    int frameOf(const std::string& kind, const std::string& name, int from = 0) const
    {
        for (const TraceLine& line : trace)
            if (line.kind == kind && line.name == name && line.frame >= from) return line.frame;
        return -1;
    }
    int count(const std::string& kind, const std::string& name) const
    {
        int n = 0;
        for (const TraceLine& line : trace)
            n += line.kind == kind && line.name == name;
        return n;
    }
    const rapidjson::Value& save() const { return state["save"]; }
};

inline std::string quote(const std::string& arg)
{
    std::string out = "'";
    for (char c : arg)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

inline std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// `args` after the host's own; the state and trace go into `dir` under `tag`.
inline Run run(const std::filesystem::path& dir, const std::string& tag, std::vector<std::string> args)
{
    Run result;
    const std::string state = (dir / (tag + ".state.json")).string();
    const std::string trace = (dir / (tag + ".trace.jsonl")).string();
    args.insert(args.end(), {"--state", state, "--trace", trace, "--window", "384x216"});
    std::string command = quote(std::string(TARVOLIN_BINARY_DIR) + "/hosts/tarvolin-headless");
    for (const std::string& a : args)
        command += " " + quote(a);
    command += " 2>&1";
    if (std::FILE* pipe = popen(command.c_str(), "r"))
    {
        char buffer[4096];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            result.output.append(buffer, n);
        const int raw = pclose(pipe);
        result.exitCode = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }
    result.state.Parse(readFile(state).c_str());
    std::istringstream lines(readFile(trace));
    for (std::string line; std::getline(lines, line);)
    {
        rapidjson::Document entry;
        entry.Parse(line.c_str());
        if (!entry.IsObject() || !entry.HasMember("kind")) continue;
        TraceLine t;
        t.frame = entry.HasMember("frame") ? entry["frame"].GetInt() : 0;
        t.kind = entry["kind"].GetString();
        if (entry.HasMember("name") && entry["name"].IsString()) t.name = entry["name"].GetString();
        if (entry.HasMember("params") && entry["params"].IsObject() &&
            entry["params"].HasMember("entry_point") && entry["params"]["entry_point"].IsString())
            t.entryPoint = entry["params"]["entry_point"].GetString();
        if (entry.HasMember("params") && entry["params"].IsObject() &&
            entry["params"].HasMember("common_properties") && entry["params"]["common_properties"].IsObject())
        {
            const rapidjson::Value& common = entry["params"]["common_properties"];
            if (common.HasMember("soft_currency_balance") && common["soft_currency_balance"].IsInt64())
                t.sweets = common["soft_currency_balance"].GetInt64();
        }
        result.trace.push_back(std::move(t));
    }
    return result;
}
} // namespace headless
