// Runs the built tarvolin-headless as child processes, several at once, and collects
// each one's exit status and output (stdout and stderr together).
#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

struct HeadlessResult
{
    int status = -1; // the exit status, or -1 when the process did not exit (a signal)
    int signal = 0;
    std::string output;
};

inline std::string headlessBinary()
{
    return std::string(TARVOLIN_BINARY_DIR) + "/hosts/tarvolin-headless";
}

// Each entry of `runs` is one command line (without the program). At most `parallel`
// run at a time; the results come back in the order of `runs`. With `timeoutSeconds`,
// a run that hangs is ended by SIGALRM (its `signal`).
inline std::vector<HeadlessResult> runHeadlessAll(const std::vector<std::vector<std::string>>& runs,
                                                  const std::filesystem::path& scratch, int parallel,
                                                  unsigned timeoutSeconds = 0)
{
    std::vector<HeadlessResult> results(runs.size());
    std::map<pid_t, size_t> running;
    auto outputFile = [&](size_t i) { return scratch / ("run-" + std::to_string(i) + ".out"); };
    auto reap = [&]
    {
        int raw = 0;
        const pid_t pid = ::waitpid(-1, &raw, 0);
        const auto it = running.find(pid);
        if (it == running.end()) return;
        HeadlessResult& r = results[it->second];
        r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        r.signal = WIFSIGNALED(raw) ? WTERMSIG(raw) : 0;
        std::ifstream in(outputFile(it->second), std::ios::binary);
        r.output.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        running.erase(it);
    };
    const std::string program = headlessBinary();
    for (size_t i = 0; i < runs.size(); ++i)
    {
        while (static_cast<int>(running.size()) >= std::max(1, parallel))
            reap();
        const std::string out = outputFile(i).string();
        std::vector<std::string> args{program};
        args.insert(args.end(), runs[i].begin(), runs[i].end());
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        const pid_t pid = ::fork();
        if (pid == 0)
        {
            const int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (fd >= 0)
            {
                ::dup2(fd, 1);
                ::dup2(fd, 2);
                ::close(fd);
            }
            if (timeoutSeconds > 0) ::alarm(timeoutSeconds); // outlives the exec
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        if (pid > 0) running[pid] = i;
    }
    while (!running.empty())
        reap();
    return results;
}

inline HeadlessResult runHeadlessOnce(const std::vector<std::string>& args,
                                      const std::filesystem::path& scratch)
{
    return runHeadlessAll({args}, scratch, 1).front();
}

inline size_t countOf(const std::string& text, const std::string& what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size()))
        ++n;
    return n;
}
