/*
 * Keeps a process-wide list of objects whose files must be undone if the run is stopped, and a
 * thread that undoes them when a stop signal arrives. HandleInterruptions blocks the signals and
 * starts WaitForInterruption. Writers such as ScratchFolder register themselves and take the same
 * recursive lock for each file step. The waiting thread takes that lock and keeps it, so each
 * item's clean-up runs only between steps, and then the process ends by the signal.
 */
#include "InterruptCleanup.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <thread>
#include <vector>

#include <pthread.h>
#include <sys/stat.h>

namespace brelloc {

namespace {

// The pointers are not owned, so each item has to unregister before it is destroyed. The list is
// read or changed only with lock held.
struct Registry {
    std::recursive_mutex lock;
    std::vector<Interruptible*> items;
};

// Never destroyed: the interruption thread may use it while the program
// runs its exit handlers.
Registry& TheRegistry()
{
    static Registry* registry = new Registry;
    return *registry;
}

void WaitForInterruption(sigset_t signals, std::string prefix)
{
    int signal = 0;
    // Retries until sigwait succeeds. It returns only for a signal in the set, which has to be
    // blocked in every thread for the wait to catch it.
    while (sigwait(&signals, &signal) != 0) {
    }
    Registry& registry = TheRegistry();
    // Kept locked: the other threads stop at their next file step.
    registry.lock.lock();
    for (Interruptible* item : registry.items) {
        const std::string message = item->CleanUpAfterInterruption();
        if (!message.empty())
            std::fprintf(stderr, "%s%s\n", prefix.c_str(), message.c_str());
    }
    // Cleared so that nothing is cleaned up twice.
    registry.items.clear();
    std::fflush(stderr);
    // Ends the process by the same signal, so the caller sees why it ended.
    std::signal(signal, SIG_DFL);
    sigset_t one;
    sigemptyset(&one);
    sigaddset(&one, signal);
    pthread_sigmask(SIG_UNBLOCK, &one, nullptr);
    std::raise(signal);
    std::_Exit(128 + signal);
}

// The signals that end a process without a crash: each is cleaned up after.
const std::vector<int>& InterruptionSignals()
{
    static const std::vector<int> signals{SIGINT,  SIGTERM, SIGHUP,  SIGQUIT, SIGALRM,
                                          SIGVTALRM, SIGPROF, SIGUSR1, SIGUSR2, SIGXCPU};
    return signals;
}

} // namespace

std::string TemporaryFolder()
{
    const char* folder = std::getenv("TMPDIR");
    struct stat info {};
    // Only an absolute path that stat reports as a directory is taken. A relative path, or one
    // naming a plain file, falls back to /tmp.
    if (folder != nullptr && *folder == '/' && stat(folder, &info) == 0 && S_ISDIR(info.st_mode))
        return folder;
    return "/tmp";
}

std::recursive_mutex& FileStateLock()
{
    return TheRegistry().lock;
}

void RegisterInterruptible(Interruptible* item)
{
    Registry& registry = TheRegistry();
    // The mutex is recursive because callers such as the ScratchFolder constructor already hold it
    // when they register.
    std::lock_guard<std::recursive_mutex> guard(registry.lock);
    registry.items.push_back(item);
}

void UnregisterInterruptible(Interruptible* item)
{
    Registry& registry = TheRegistry();
    std::lock_guard<std::recursive_mutex> guard(registry.lock);
    registry.items.erase(std::remove(registry.items.begin(), registry.items.end(), item),
                         registry.items.end());
}

ScratchFolder::ScratchFolder(const std::string& prefix)
{
    std::string pattern = TemporaryFolder() + "/" + prefix + "-XXXXXX";
    // The lock is held across mkdtemp and registration, so the waiting thread sees either no
    // folder or one it will remove. On failure path_ stays empty, Ok() is false and Error() holds
    // errno.
    std::lock_guard<std::recursive_mutex> guard(FileStateLock());
    if (mkdtemp(pattern.data()) == nullptr) {
        error_ = errno;
        return;
    }
    path_ = pattern;
    RegisterInterruptible(this);
}

ScratchFolder::~ScratchFolder()
{
    std::lock_guard<std::recursive_mutex> guard(FileStateLock());
    Remove();
    UnregisterInterruptible(this);
}

void ScratchFolder::Remove()
{
    if (path_.empty())
        return;
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
    // Cleared so that a later call does nothing, for example the destructor's call after an
    // interruption clean-up has already run.
    path_.clear();
}

std::string ScratchFolder::CleanUpAfterInterruption()
{
    Remove();
    return std::string();
}

void HandleInterruptions(const std::string& prefix)
{
    std::signal(SIGXFSZ, SIG_IGN);
    sigset_t signals;
    sigemptyset(&signals);
    for (const int signal : InterruptionSignals()) {
        struct sigaction current {};
        // A signal that was already ignored at start is left out, so it stays ignored.
        if (sigaction(signal, nullptr, &current) == 0 && current.sa_handler != SIG_IGN)
            sigaddset(&signals, signal);
    }
    // When every signal was ignored, no thread is started and nothing is blocked.
    if (sigisemptyset(&signals))
        return;
    // Blocked before the thread starts, so the thread inherits the mask and sigwait can take the
    // signals. The prefix and the set are copied into the thread.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    std::thread(WaitForInterruption, signals, prefix).detach();
}

} // namespace brelloc
