#pragma once
// Scenarios that need a main window of their own to end (closed, killed, signalled) run in a
// child process: the GUI test executable started again with LUMORA_GUI_CHILD naming the
// scenario. The child builds and shows the main window as every GUI test run does, runs the
// scenario instead of the tests, and exits with its result. What it prints on its standard
// output reaches the parent line by line.

#include <sys/types.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

using ChildScenario = int (*)();
bool RegisterChildScenario(const char* name, ChildScenario run);
// The scenario the process was started for, run; -1 when there is none of that name.
int RunChildScenario(const char* name);

// Defines a scenario: a function returning the child's exit status.
#define GUI_CHILD_SCENARIO(name)                                              \
    static int name();                                                        \
    static const bool name##Registered = RegisterChildScenario(#name, &name); \
    static int name()

// In a child: says a line to the parent at once.
void TellParent(const std::string& line);

class GuiChild {
public:
    // Starts the scenario with these variables added to this process's environment.
    GuiChild(const char* scenario, const std::vector<std::pair<std::string, std::string>>& environment);
    ~GuiChild();  // kills the child if it still runs
    GuiChild(const GuiChild&) = delete;
    GuiChild& operator=(const GuiChild&) = delete;

    // Waits until the child says this line; false when it ends or the time runs out first.
    bool WaitForLine(const std::string& line, std::chrono::milliseconds timeout);
    void Signal(int signal);
    // The child's exit status, or -1 when it had to be killed after the timeout, or ended by
    // a signal.
    int Wait(std::chrono::milliseconds timeout);
    // Everything the child said so far.
    const std::string& Said() const { return m_said; }

private:
    pid_t m_pid = -1;
    int m_output = -1;
    std::string m_said;
};
