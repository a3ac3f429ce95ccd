/*
 * Runs GUI test scenarios in re-executed copies of the test binary and gathers their output.
 * Scenarios register by name at static initialisation, and the child looks up its own with
 * RunChildScenario. GuiChild forks, points the child's standard output at a pipe and execs the
 * binary. WaitForLine appends that pipe's text to m_said, and Wait polls for exit while draining
 * the pipe.
 */
#include "support/GuiChild.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <thread>

namespace {

// A function-local static, so registrations from other files' static initialisers never reach an
// unconstructed map.
std::map<std::string, ChildScenario>& Scenarios()
{
    static std::map<std::string, ChildScenario> scenarios;
    return scenarios;
}

}  // namespace

bool RegisterChildScenario(const char* name, ChildScenario run)
{
    // Registering a name again replaces the earlier function.
    Scenarios()[name] = run;
    return true;
}

int RunChildScenario(const char* name)
{
    const auto found = Scenarios().find(name);
    if (found == Scenarios().end()) {
        fprintf(stderr, "no child scenario named %s\n", name);
        return -1;
    }
    return found->second();
}

void TellParent(const std::string& line)
{
    // A direct write skips stdio buffering, so the line leaves at once.
    const std::string text = line + "\n";
    (void)!write(STDOUT_FILENO, text.data(), text.size());
}

GuiChild::GuiChild(const char* scenario, const std::vector<std::pair<std::string, std::string>>& environment)
{
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return;
    m_pid = fork();
    if (m_pid == 0) {
        dup2(pipeFds[1], STDOUT_FILENO);
        close(pipeFds[0]);
        close(pipeFds[1]);
        setenv("LUMORA_GUI_CHILD", scenario, 1);
        for (const auto& [name, value] : environment)
            setenv(name.c_str(), value.c_str(), 1);
        // LUMORA_GUI_CHILD, set above, makes the re-run binary run the scenario; _exit runs only
        // if exec fails.
        execl("/proc/self/exe", "gui_tests", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(pipeFds[1]);
    m_output = pipeFds[0];
}

GuiChild::~GuiChild()
{
    if (m_pid > 0) {
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
    }
    if (m_output >= 0)
        close(m_output);
}

bool GuiChild::WaitForLine(const std::string& line, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // The leading newline makes only whole lines match: in "xready\n", "\nready\n" is not
        // found.
        if (("\n" + m_said).find("\n" + line + "\n") != std::string::npos)
            return true;
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (m_output < 0 || left.count() <= 0)
            return false;
        pollfd poll{m_output, POLLIN, 0};
        if (::poll(&poll, 1, static_cast<int>(left.count())) <= 0)
            continue;
        char buffer[4096];
        const ssize_t got = read(m_output, buffer, sizeof buffer);
        // End of file or a read error closes the pipe; later calls then fail unless the line is
        // already in m_said.
        if (got <= 0) {
            close(m_output);
            m_output = -1;
        } else {
            m_said.append(buffer, size_t(got));
        }
    }
}

void GuiChild::Signal(int signal)
{
    if (m_pid > 0)
        kill(m_pid, signal);
}

int GuiChild::Wait(std::chrono::milliseconds timeout)
{
    if (m_pid <= 0)
        return -1;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    int status = 0;
    while (waitpid(m_pid, &status, WNOHANG) == 0) {
        // Keeps the pipe drained, so a child that says much is never blocked on it.
        if (m_output >= 0)
            WaitForLine("\x01 never said", std::chrono::milliseconds(20));
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        // Past the deadline the child is killed and reaped, so the destructor has nothing left to
        // kill.
        if (std::chrono::steady_clock::now() > deadline) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, &status, 0);
            m_pid = -1;
            return -1;
        }
    }
    m_pid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
