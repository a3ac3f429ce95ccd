#pragma once
// Runs a program to its end as a user's shell would, with some variables taken out of its
// environment, and gives its exit status and what it printed. Its outputs go to files of a
// temporary folder, so a program that prints much never blocks on a full pipe.

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "TempFolder.h"

extern char** environ;

struct ProgramRun {
    int status = -1;  // the exit status; -1 when it did not start or ended by a signal
    std::string out, err;
};

inline std::string ReadWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The child runs in workingFolder where one is given, else in the test's own.
inline ProgramRun RunProgram(const std::vector<std::string>& command, const std::vector<std::string>& unset = {},
                             const std::string& workingFolder = {})
{
    TempFolder folder("run");
    const std::string outPath = folder.Path("out"), errPath = folder.Path("err");
    std::vector<std::string> environment;
    std::string sanitizer = "ASAN_OPTIONS=";
    for (char** entry = environ; *entry; ++entry) {
        const std::string variable = *entry;
        const std::string name = variable.substr(0, variable.find('='));
        if (name == "ASAN_OPTIONS")
            sanitizer = variable + ":";
        else if (std::find(unset.begin(), unset.end(), name) == unset.end())
            environment.push_back(variable);
    }
    // The offscreen driver (Mesa's EGL, loaded at run time) keeps a few allocations to the end
    // of the process, which LeakSanitizer reports without symbols, and its threads can crash
    // LeakSanitizer's tracer: leak checking is off in the programs run here (the test
    // process keeps it). Every other check of a sanitized build stays on.
    environment.push_back(sanitizer + "detect_leaks=0");
    std::vector<char*> argv, envp;
    for (const std::string& arg : command)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    for (const std::string& variable : environment)
        envp.push_back(const_cast<char*>(variable.c_str()));
    envp.push_back(nullptr);

    ProgramRun run;
    const pid_t pid = fork();
    if (pid == 0) {
        const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (out < 0 || err < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0)
            _exit(127);
        if (!workingFolder.empty() && chdir(workingFolder.c_str()) != 0)
            _exit(127);
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    if (pid < 0)
        return run;
    int status = 0;
    if (waitpid(pid, &status, 0) == pid && WIFEXITED(status))
        run.status = WEXITSTATUS(status);
    run.out = ReadWholeFile(outPath);
    run.err = ReadWholeFile(errPath);
    return run;
}
