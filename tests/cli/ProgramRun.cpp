/*
 * Runs a program as a forked child with its standard output and error sent to files in a temporary
 * folder, waits for it, and reads those files back into a ProgramRun. The argument and environment
 * arrays are built in the parent before the fork, so the child only redirects, limits and drops
 * privileges before exec. RunOptions decide where standard output goes (a file, an unread pipe, or
 * closed), the file size limit, the user and the environment. Export and ExporterForOptions point
 * RunProgram at the built exporter; when running as root, ExporterForOptions uses a copy placed in
 * the folder.
 */
#include "ProgramRun.h"

#include <algorithm>
#include <filesystem>

#include <fcntl.h>
#include <sys/resource.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// The parent's own environment, read by Environment to build the child's.
extern char** environ;

namespace brelloc::test {

namespace {

std::vector<std::string> Environment(const RunOptions& options)
{
    std::vector<std::string> variables;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string variable = *entry;
        const std::string name = variable.substr(0, variable.find('='));
        const bool dropped =
            std::find(options.unset.begin(), options.unset.end(), name) != options.unset.end() ||
            std::any_of(options.set.begin(), options.set.end(), [&name](const std::string& s) {
                // rfind from position 0 is a prefix test; adding "=" keeps name "PATH" from
                // matching "PATHX=1".
                return s.rfind(name + "=", 0) == 0;
            });
        if (!dropped)
            variables.push_back(variable);
    }
    // Appended after the filtered copy, so every set entry reaches the child even when the parent
    // lacked it.
    variables.insert(variables.end(), options.set.begin(), options.set.end());
    return variables;
}

// The pointers point into texts and stay valid only while texts lives unchanged, which is why
// RunProgram keeps argvTexts and envTexts alive across the exec. The trailing null ends the array,
// as exec requires.
std::vector<char*> Pointers(std::vector<std::string>& texts)
{
    std::vector<char*> pointers;
    for (std::string& text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

} // namespace

ProgramRun RunProgram(const TempFolder& folder, const std::string& program,
                      const std::vector<std::string>& args, const RunOptions& options)
{
    // A caller-given stdoutPath is written but never read or removed here; only the default file
    // is collected.
    const std::string outPath = options.stdoutPath.empty() ? folder / ".stdout" : options.stdoutPath;
    const std::string errPath = folder / ".stderr";
    // Everything the child needs is built before the fork.
    std::vector<std::string> argvTexts{program};
    argvTexts.insert(argvTexts.end(), args.begin(), args.end());
    std::vector<char*> argv = Pointers(argvTexts);
    std::vector<std::string> envTexts = Environment(options);
    std::vector<char*> envp = Pointers(envTexts);

    const pid_t child = fork();
    if (child == 0) {
        int out = -1;
        int pipeEnds[2];
        // Closing the read end at once leaves a pipe with no reader, so the program's writes to
        // standard output meet SIGPIPE or EPIPE.
        if (options.stdoutReaderGone) {
            if (pipe(pipeEnds) == 0) {
                close(pipeEnds[0]);
                out = pipeEnds[1];
            }
        } else {
            out = open(outPath.c_str(),
                       O_WRONLY | O_CREAT | (options.appendToStdout ? O_APPEND : O_TRUNC), 0644);
        }
        const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // Any failed open or dup2 ends the child with 126 before exec, so the program itself never
        // runs.
        if (out < 0 || err < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0)
            _exit(126);
        // Closed after dup2, so descriptor 1 ends up closed while standard error still goes to its
        // file.
        if (options.stdoutClosed)
            close(1);
        // A negative limit leaves the limit alone; otherwise the soft and hard limits are both set
        // to the same byte count.
        if (options.fileSizeLimit >= 0) {
            const rlimit limit{static_cast<rlim_t>(options.fileSizeLimit),
                               static_cast<rlim_t>(options.fileSizeLimit)};
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
                _exit(126);
        }
        // Supplementary groups and the group id are changed before the user id, since after setuid
        // the process could no longer change them; 125 tells this failure apart from 126 and 127.
        if (options.asNobody &&
            (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0))
            _exit(125);
        // execvpe returns only on failure, so reaching the next line means the program could not
        // be started.
        execvpe(program.c_str(), argv.data(), envp.data());
        _exit(127);
    }
    ProgramRun run;
    int status = 0;
    // If fork or waitpid fails, exitCode stays -1 and signal stays 0.
    if (child > 0 && waitpid(child, &status, 0) == child) {
        if (WIFEXITED(status))
            run.exitCode = WEXITSTATUS(status);
        else if (WIFSIGNALED(status))
            run.signal = WTERMSIG(status);
    }
    // With a pipe nothing reached the file, and a caller's stdoutPath is left for the caller to
    // read.
    if (options.stdoutPath.empty() && !options.stdoutReaderGone) {
        run.out = ReadWholeFile(outPath);
        unlink(outPath.c_str());
    }
    run.err = ReadWholeFile(errPath);
    unlink(errPath.c_str());
    return run;
}

const std::string& ExporterPath()
{
    // Fixed at build time by the macro and initialised once on first call.
    static const std::string path = BRELLOC_EXPORT_PATH;
    return path;
}

ProgramRun Export(const TempFolder& folder, const std::vector<std::string>& args,
                  const RunOptions& options)
{
    return RunProgram(folder, ExporterPath(), args, options);
}

RunOptions Headless()
{
    RunOptions options;
    options.unset = {"DISPLAY", "QT_QPA_PLATFORM", "WAYLAND_DISPLAY"};
    return options;
}

// As root, a second call on the same folder fails, because copy_file with default options refuses
// an existing target. The copy gets mode 0755 so the lowered user can execute it.
std::string ExporterForOptions(const TempFolder& folder, RunOptions& options)
{
    if (geteuid() != 0)
        return ExporterPath();
    options.asNobody = true;
    const std::string program = folder / ".brelloc-export";
    std::filesystem::copy_file(ExporterPath(), program);
    chmod(program.c_str(), 0755);
    return program;
}

} // namespace brelloc::test
