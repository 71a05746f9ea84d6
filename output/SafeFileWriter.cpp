#include "SafeFileWriter.h"

#include "ExportResult.h"
#include "StandardDescriptors.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/xattr.h>
#include <unistd.h>
// The browser edition compiles this file too (its page writes into memory
// only), and its C library has no capabilities.
#if __has_include(<linux/capability.h>)
#include <linux/capability.h>
#define BRELLOC_HAVE_CAPGET 1
#endif

namespace brelloc {

namespace {

// Symbolic links followed before giving up, as the kernel does.
constexpr int kLinkLimit = 40;

std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

std::string NameOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The name cut to at most size bytes, not inside a UTF-8 character.
std::string Shortened(const std::string& name, std::size_t size)
{
    if (name.size() <= size)
        return name;
    std::size_t end = size;
    while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80)
        --end;
    return name.substr(0, end);
}

std::size_t NameLimit(const std::string& folder)
{
    const long limit = pathconf(folder.c_str(), _PC_NAME_MAX);
    return limit > 0 && limit < 4096 ? static_cast<std::size_t>(limit) : 255;
}

// A hidden name beside the target: ".NAME.PID-N.SUFFIX", within the folder's
// name limit however long NAME is.
std::string BesideName(const std::string& target, int attempt, const char* suffix)
{
    const std::string folder = FolderOf(target);
    const std::string tail = "." + std::to_string(getpid()) + "-" + std::to_string(attempt) + "." + suffix;
    const std::size_t limit = NameLimit(folder);
    const std::size_t room = limit > tail.size() + 2 ? limit - tail.size() - 1 : 1;
    return folder + "/." + Shortened(NameOf(target), room) + tail;
}

bool ReadsAsNumber(const std::string& text, int& number)
{
    if (text.empty() || text.size() > 9)
        return false;
    number = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
        number = number * 10 + (c - '0');
    }
    return true;
}

// The path without repeated slashes and "." folders ("//dev/./stdout" is
// "/dev/stdout"); ".." stays, for it depends on links.
std::string WithoutEmptyParts(const std::string& path)
{
    if (path.empty() || path[0] != '/')
        return path;
    std::string result;
    std::size_t at = 0;
    while (at < path.size()) {
        std::size_t end = path.find('/', at);
        if (end == std::string::npos)
            end = path.size();
        const std::string part = path.substr(at, end - at);
        if (!part.empty() && part != ".")
            result += "/" + part;
        at = end + 1;
    }
    return result.empty() ? "/" : result;
}

// Follows the symbolic links of target's last part by hand, stopping at a
// missing file or the name of one of this process's streams. 0, or errno.
int FollowLinks(std::string& target)
{
    for (int step = 0;; ++step) {
        if (StreamDescriptorOf(target) >= 0)
            return 0;
        struct stat info {};
        if (lstat(target.c_str(), &info) != 0)
            return errno == ENOENT ? 0 : errno;
        if (!S_ISLNK(info.st_mode))
            return 0;
        if (step == kLinkLimit)
            return ELOOP;
        std::vector<char> text(PATH_MAX + 1);
        const ssize_t size = readlink(target.c_str(), text.data(), text.size() - 1);
        if (size < 0)
            return errno;
        const std::string next(text.data(), static_cast<std::size_t>(size));
        target = next.rfind('/', 0) == 0 ? next : FolderOf(target) + "/" + next;
    }
}

// Whether this process may keep the set-user-ID and set-group-ID bits of a
// file it writes: a write by anyone else clears them.
bool MayKeepSpecialModeBits()
{
#ifndef BRELLOC_HAVE_CAPGET
    return geteuid() == 0;
#else
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
    if (syscall(SYS_capget, &header, data) != 0)
        return geteuid() == 0;
    return (data[CAP_TO_INDEX(CAP_FSETID)].effective & CAP_TO_MASK(CAP_FSETID)) != 0;
#endif
}

// Copies the extended attributes (the ACL among them, as
// system.posix_acl_access) of one open file to another; false when one
// cannot be copied. security.capability is left out: a write clears it. An
// ACL the new file got from its folder's default ACL, where the old file has
// none, is removed: it would give others access the old file did not.
bool CopyExtendedAttributes(int from, int to)
{
    const char* const acl = "system.posix_acl_access";
    if (fgetxattr(from, acl, nullptr, 0) < 0 && errno == ENODATA && fremovexattr(to, acl) != 0 &&
        errno != ENODATA && errno != ENOTSUP)
        return false;
    ssize_t size = flistxattr(from, nullptr, 0);
    if (size < 0)
        return errno == ENOTSUP;
    std::vector<char> names(static_cast<std::size_t>(size) + 1);
    size = flistxattr(from, names.data(), names.size() - 1);
    if (size < 0)
        return false;
    for (const char* name = names.data(); name < names.data() + size; name += std::strlen(name) + 1) {
        if (std::strcmp(name, "security.capability") == 0)
            continue;
        const ssize_t length = fgetxattr(from, name, nullptr, 0);
        if (length < 0)
            return false;
        std::vector<char> value(static_cast<std::size_t>(length) + 1);
        const ssize_t got = fgetxattr(from, name, value.data(), value.size() - 1);
        if (got < 0 || fsetxattr(to, name, value.data(), static_cast<std::size_t>(got), 0) != 0)
            return false;
    }
    return true;
}

// Whether a process still runs with that id (one that belongs to another
// user counts as running).
bool ProcessRuns(long pid)
{
    return pid > 0 && pid <= INT_MAX && (kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM);
}

bool AllDigits(const std::string& text)
{
    return !text.empty() && text.size() <= 10 &&
           text.find_first_not_of("0123456789") == std::string::npos;
}

// The process id in a leftover's name beside the target
// (".NAME.PID-N.tmp" or ".NAME.PID-N.bak", NAME perhaps shortened to fit),
// or -1 when the entry is no such leftover.
long BesideLeftoverPid(const std::string& entry, const std::string& name, std::size_t limit)
{
    if (entry.size() < 8 || entry[0] != '.')
        return -1;
    const std::string suffix = entry.substr(entry.size() - 4);
    if (suffix != ".tmp" && suffix != ".bak")
        return -1;
    const std::string core = entry.substr(1, entry.size() - 5);
    const std::size_t dot = core.rfind('.');
    if (dot == std::string::npos)
        return -1;
    const std::string prefix = core.substr(0, dot);
    const std::string tail = core.substr(dot + 1);
    const std::size_t dash = tail.find('-');
    if (dash == std::string::npos || !AllDigits(tail.substr(0, dash)) || !AllDigits(tail.substr(dash + 1)))
        return -1;
    const bool shortened = prefix.size() < name.size() && name.compare(0, prefix.size(), prefix) == 0 &&
                           entry.size() + 2 >= limit;
    if (prefix != name && !shortened)
        return -1;
    return std::stol(tail.substr(0, dash));
}

// The same for a backup in TMPDIR ("NAME.PID.backup-XXXXXX").
long TemporaryFolderLeftoverPid(const std::string& entry, const std::string& name)
{
    if (entry.compare(0, name.size() + 1, name + ".") != 0)
        return -1;
    const std::string rest = entry.substr(name.size() + 1);
    const std::size_t dot = rest.find('.');
    if (dot == std::string::npos || !AllDigits(rest.substr(0, dot)) ||
        rest.compare(dot, 8, ".backup-") != 0 || rest.size() != dot + 8 + 6)
        return -1;
    return std::stol(rest.substr(0, dot));
}

// Names of the leftovers of stopped runs in folder, by parse (which returns
// the process id in a name or -1).
template <typename Parse>
std::vector<std::string> LeftoversIn(const std::string& folder, Parse parse)
{
    std::vector<std::string> found;
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr)
        return found;
    while (const dirent* entry = readdir(dir)) {
        const long pid = parse(std::string(entry->d_name));
        if (pid > 0 && pid != getpid() && !ProcessRuns(pid))
            found.push_back(folder == "." ? std::string(entry->d_name)
                                          : (folder == "/" ? std::string() : folder) + "/" + entry->d_name);
    }
    closedir(dir);
    std::sort(found.begin(), found.end());
    return found;
}

void SyncFolder(const std::string& folder)
{
    // Makes the rename itself durable; a folder that cannot be opened for
    // this is no reason to call the export failed.
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

// Copies all of from (from its start) over to (from its start); false with
// errno set on failure.
bool CopyContent(int from, int to)
{
    std::vector<char> buffer(256 * 1024);
    if (lseek(to, 0, SEEK_SET) < 0)
        return false;
    off_t offset = 0;
    for (;;) {
        const ssize_t got = pread(from, buffer.data(), buffer.size(), offset);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (got == 0)
            return true;
        if (!WriteAll(to, buffer.data(), static_cast<std::size_t>(got)))
            return false;
        offset += got;
    }
}

// Errors of rename(2) that a rewrite in place can get round.
bool RenameRefused(int error)
{
    return error == EPERM || error == EACCES || error == EBUSY || error == EXDEV;
}

} // namespace

int StreamDescriptorOf(const std::string& given)
{
    const std::string path = WithoutEmptyParts(given);
    if (path == "/dev/stdin")
        return 0;
    if (path == "/dev/stdout")
        return 1;
    if (path == "/dev/stderr")
        return 2;
    const std::string own = "/proc/" + std::to_string(getpid()) + "/fd/";
    for (const std::string& prefix : {std::string("/dev/fd/"), std::string("/proc/self/fd/"),
                                      std::string("/proc/thread-self/fd/"), own}) {
        int number = 0;
        if (path.compare(0, prefix.size(), prefix) == 0 && ReadsAsNumber(path.substr(prefix.size()), number))
            return number;
    }
    return -1;
}

std::string FollowedPath(const std::string& path)
{
    std::string target = path;
    FollowLinks(target);
    return target;
}

SafeFileWriter::SafeFileWriter(std::string path) : path_(std::move(path))
{
    RegisterInterruptible(this);
}

SafeFileWriter::~SafeFileWriter()
{
    {
        std::lock_guard<std::recursive_mutex> guard(FileStateLock());
        if (!committed_)
            Discard();
    }
    UnregisterInterruptible(this);
}

bool SafeFileWriter::Fail(int error)
{
    std::lock_guard<std::recursive_mutex> guard(FileStateLock());
    if (error_ == 0)
        error_ = error != 0 ? error : EIO;
    Discard();
    return false;
}

void SafeFileWriter::CloseDescriptor()
{
    if (fd_ >= 0) {
        close(fd_);
        fd_ = -1;
    }
}

void SafeFileWriter::Discard()
{
    std::lock_guard<std::recursive_mutex> guard(FileStateLock());
    if (stream_)
        stream_->DropBuffer();
    if (rewriting_)
        Restore();
    if (backupFd_ >= 0) {
        close(backupFd_);
        backupFd_ = -1;
    }
    if (!backup_.empty() && outcome_ != Outcome::BackupKept) {
        unlink(backup_.c_str());
        backup_.clear();
    }
    CloseDescriptor();
    if (!temporary_.empty()) {
        unlink(temporary_.c_str());
        temporary_.clear();
    }
    if (lockFd_ >= 0) {
        close(lockFd_);
        lockFd_ = -1;
    }
}

bool SafeFileWriter::Restore()
{
    // fd_ is the target, backupFd_ the complete copy of its old content.
    rewriting_ = false;
    errno = 0;
    if (ftruncate(fd_, 0) == 0 && CopyContent(backupFd_, fd_) && SyncFile(fd_) == 0) {
        outcome_ = Outcome::PutBack;
        return true;
    }
    outcome_ = Outcome::BackupKept;
    return false;
}

std::string SafeFileWriter::CleanUpAfterInterruption()
{
    if (committed_)
        return std::string();
    const bool wasRewriting = rewriting_;
    Discard();
    committed_ = true; // nothing more to do, also for the destructor
    if (wasRewriting && outcome_ == Outcome::BackupKept)
        return WriteErrorMessage(path_, "interrupted; the old content is kept in \"" + backup_ + "\"");
    return std::string();
}

bool SafeFileWriter::Open()
{
    // The lock is taken only for the steps that leave something on disk: a
    // FIFO's open may wait for a reader, and an interruption must not wait
    // for it.
    if (path_.empty())
        return Fail(ENOENT);

    // Follow symbolic links by hand: a dangling one still names the file to
    // create, and a link to one of this process's streams is that stream.
    target_ = path_;
    if (const int error = FollowLinks(target_))
        return Fail(error);
    const int descriptor = StreamDescriptorOf(target_);
    if (descriptor >= 0)
        return OpenStream(descriptor);

    exists_ = stat(target_.c_str(), &existing_) == 0;
    if (!exists_ && errno != ENOENT)
        return Fail(errno);
    if (exists_ && S_ISDIR(existing_.st_mode))
        return Fail(EISDIR);
    if (exists_ && !S_ISREG(existing_.st_mode))
        return OpenDevice();
    if (!PassesTheKernelsChecks())
        return Fail(errno);
    NoteLeftovers();
    if (exists_) {
        if (!LockTarget())
            return Fail(errno);
        if (existing_.st_nlink > 1)
            return OpenInPlace();
        // A write as by "> PATH" keeps these bits only for a writer with
        // CAP_FSETID; written in place, the kernel decides as it would then.
        if ((existing_.st_mode & (S_ISUID | S_ISGID)) != 0 && !MayKeepSpecialModeBits())
            return OpenInPlace();
    }

    std::lock_guard<std::recursive_mutex> guard(FileStateLock());
    if (!CreateTemporary()) {
        const int error = errno;
        // A writable file in a folder that takes no new file is rewritten
        // where it stands.
        if (exists_)
            return OpenInPlace();
        return Fail(error);
    }
    if (exists_ && !TemporaryKeepsOwnerAndMode()) {
        CloseDescriptor();
        unlink(temporary_.c_str());
        temporary_.clear();
        return OpenInPlace();
    }
    method_ = Method::Replace;
    stream_ = std::make_unique<FdTextStream>(fd_, &FileStateLock());
    return true;
}

bool SafeFileWriter::PassesTheKernelsChecks()
{
    // The path as given, with the flags of a shell's "> PATH" but without
    // truncating: the kernel refuses what it would refuse the shell
    // (fs.protected_symlinks for a link planted in a sticky folder,
    // fs.protected_regular for a file there of another owner, a file the
    // user may not write), and nothing has changed yet.
    if (exists_) {
        lockFd_ = open(path_.c_str(), O_WRONLY | O_CREAT | O_NOCTTY | O_NONBLOCK | O_CLOEXEC, 0666);
        return lockFd_ >= 0;
    }
    // A missing file: following a planted dangling link is refused the same
    // way, before the file it names could be created.
    const int fd = open(path_.c_str(), O_PATH | O_CLOEXEC);
    if (fd >= 0) {
        close(fd);
        return true;
    }
    return errno == ENOENT;
}

bool SafeFileWriter::LockTarget()
{
    // Writers of one file, by any of its names, take turns; a writer that
    // waited while another replaced the file locks the new one.
    for (int attempt = 0; attempt < 100; ++attempt) {
        while (flock(lockFd_, LOCK_EX) != 0) {
            if (errno == EINTR)
                continue;
            if (errno != ENOLCK && errno != EOPNOTSUPP && errno != EINVAL)
                return false;
            break; // a file system without locks: written unlocked
        }
        struct stat locked {};
        struct stat named {};
        if (fstat(lockFd_, &locked) != 0)
            return false;
        if (stat(target_.c_str(), &named) != 0 ||
            (named.st_dev == locked.st_dev && named.st_ino == locked.st_ino)) {
            existing_ = locked;
            return true;
        }
        close(lockFd_);
        lockFd_ = open(path_.c_str(), O_WRONLY | O_CREAT | O_NOCTTY | O_NONBLOCK | O_CLOEXEC, 0666);
        if (lockFd_ < 0)
            return false;
    }
    errno = EBUSY;
    return false;
}

void SafeFileWriter::NoteLeftovers()
{
    const std::string name = NameOf(target_);
    const std::string folder = FolderOf(target_);
    const std::size_t limit = NameLimit(folder);
    std::vector<std::string> found = LeftoversIn(
        folder, [&](const std::string& entry) { return BesideLeftoverPid(entry, name, limit); });
    const std::string temporary = TemporaryFolder();
    for (const std::string& leftover : LeftoversIn(temporary, [&](const std::string& entry) {
             return TemporaryFolderLeftoverPid(entry, name);
         }))
        found.push_back(leftover);
    for (const std::string& leftover : found)
        warnings_.push_back("\"" + leftover + "\" is still there from an earlier run that was stopped " +
                            "while writing \"" + path_ + "\": it may hold the only good copy of " +
                            "that file; look at it before removing it");
}

bool SafeFileWriter::CreateTemporary()
{
    // Created with 0666 so the process umask applies, as for a plain open;
    // readable too, for a rename refused later copies it into the old file.
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary_ = BesideName(target_, attempt, "tmp");
        fd_ = open(temporary_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ >= 0)
            return true;
        if (errno != EEXIST)
            break;
    }
    const int error = errno;
    temporary_.clear();
    errno = error;
    return false;
}

bool SafeFileWriter::TemporaryKeepsOwnerAndMode()
{
    struct stat created {};
    if (fstat(fd_, &created) != 0)
        return false;
    // The owner first: changing it clears the set-user and set-group bits.
    if ((created.st_uid != existing_.st_uid || created.st_gid != existing_.st_gid) &&
        fchown(fd_, existing_.st_uid, existing_.st_gid) != 0)
        return false;
    if (fchmod(fd_, existing_.st_mode & 07777) != 0 || !CopyExtendedAttributes(lockFd_, fd_) ||
        fstat(fd_, &created) != 0)
        return false;
    // A mode bit the user may not set is dropped silently.
    return created.st_uid == existing_.st_uid && created.st_gid == existing_.st_gid &&
           (created.st_mode & 07777) == (existing_.st_mode & 07777);
}

bool SafeFileWriter::OpenStream(int descriptor)
{
    // Written through the descriptor itself, as "-" writes to standard
    // output: an appending descriptor appends, and its offset is shared.
    if (StandardDescriptorClosed(descriptor)) {
        reason_ = ClosedStandardDescriptorReason(descriptor);
        return Fail(EBADF);
    }
    const int flags = fcntl(descriptor, F_GETFL);
    if (flags < 0 || (flags & O_ACCMODE) == O_RDONLY)
        return Fail(EBADF);
    fd_ = fcntl(descriptor, F_DUPFD_CLOEXEC, 3);
    if (fd_ < 0)
        return Fail(errno);
    method_ = Method::Stream;
    stream_ = std::make_unique<FdTextStream>(fd_);
    return true;
}

bool SafeFileWriter::OpenDevice()
{
    // A device, a FIFO or a socket cannot be replaced; it is written as it
    // stands, like a plain open would, without truncating.
    // The path as given, with a shell's flags, so the kernel makes its checks.
    fd_ = open(path_.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd_ < 0)
        return Fail(errno);
    method_ = Method::Stream;
    stream_ = std::make_unique<FdTextStream>(fd_);
    return true;
}

bool SafeFileWriter::OpenInPlace()
{
    std::lock_guard<std::recursive_mutex> guard(FileStateLock());
    // Read as well: the old content is copied before it is overwritten. The
    // locked file itself is opened again, wherever its name now points.
    const std::string locked = "/proc/self/fd/" + std::to_string(lockFd_);
    fd_ = lockFd_ >= 0 ? open(locked.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY) : -1;
    if (fd_ < 0 && (lockFd_ < 0 || errno == ENOENT))
        fd_ = open(target_.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY);
    if (fd_ < 0) {
        const int error = errno;
        if (error == EACCES)
            reason_ = std::string(std::strerror(error)) + " to read the old content, which is " +
                      "kept aside while the file is rewritten in place";
        return Fail(error);
    }
    if (!MakeBackup())
        return Fail(errno);
    method_ = Method::InPlace;
    if (ftruncate(fd_, 0) != 0)
        return Fail(errno);
    rewriting_ = true;
    stream_ = std::make_unique<FdTextStream>(fd_, &FileStateLock());
    return true;
}

bool SafeFileWriter::CopyBackupFrom(const std::string& candidate, int backupFd)
{
    backup_ = candidate;
    backupFd_ = backupFd;
    if (CopyContent(fd_, backupFd_) && SyncFile(backupFd_) == 0)
        return true;
    const int error = errno;
    close(backupFd_);
    backupFd_ = -1;
    unlink(backup_.c_str());
    backup_.clear();
    errno = error;
    return false;
}

bool SafeFileWriter::MakeBackup()
{
    int error = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string beside = BesideName(target_, attempt, "bak");
        const int fd = open(beside.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            error = errno;
            if (error == EEXIST)
                continue;
            break;
        }
        if (CopyBackupFrom(beside, fd))
            return true;
        error = errno;
        break;
    }
    // The folder takes no new file (or has no room for it): TMPDIR.
    const std::string folder = TemporaryFolder();
    const std::string suffix = "." + std::to_string(getpid()) + ".backup-XXXXXX";
    std::string pattern = folder + "/" + Shortened(NameOf(target_), NameLimit(folder) - suffix.size()) + suffix;
    const int fd = mkostemp(pattern.data(), O_CLOEXEC);
    if (fd >= 0 && CopyBackupFrom(pattern, fd))
        return true;
    const int temporaryError = errno != 0 ? errno : EIO;
    if (error == 0)
        error = temporaryError;
    // Neither place takes the copy: that, not the file, is the problem.
    reason_ = "no copy of the old content could be kept to rewrite it in place (beside it: " +
              std::string(std::strerror(error)) + "; in \"" + folder + "\": " +
              std::strerror(temporaryError) + ")";
    errno = error;
    return false;
}

TextStream& SafeFileWriter::Stream()
{
    return *stream_;
}

bool SafeFileWriter::ReplaceInPlaceFrom(int source)
{
    // The finished new file could not be renamed over the old one: its
    // content is written into the old file instead, with a backup.
    if (!OpenInPlace())
        return false;
    if (!CopyContent(source, fd_) || SyncFile(fd_) != 0)
        return Fail(errno);
    return true;
}

bool SafeFileWriter::Commit()
{
    if (error_ != 0 || fd_ < 0)
        return Fail(error_ != 0 ? error_ : EBADF);
    // Flushed before the lock is taken: a pipe may block, and the stream
    // locks for each piece that goes to a file.
    if (!stream_->Flush())
        return Fail(stream_->Error());
    std::lock_guard<std::recursive_mutex> guard(FileStateLock());

    switch (method_) {
    case Method::Stream:
        if (close(fd_) != 0) {
            fd_ = -1;
            return Fail(errno);
        }
        fd_ = -1;
        break;
    case Method::Replace: {
        // The content reaches the disk before the name does: after a power
        // cut the file is the old one or the whole new one.
        if (SyncFile(fd_) != 0)
            return Fail(errno);
        if (std::rename(temporary_.c_str(), target_.c_str()) != 0) {
            const int error = errno;
            if (!exists_ || !RenameRefused(error))
                return Fail(error);
            const int source = fd_;
            fd_ = -1;
            const std::string temporary = temporary_;
            temporary_.clear();
            const bool replaced = ReplaceInPlaceFrom(source);
            close(source);
            unlink(temporary.c_str());
            if (!replaced)
                return false;
            return Commit();
        }
        temporary_.clear();
        const int fd = fd_;
        fd_ = -1;
        close(fd);
        SyncFolder(FolderOf(target_));
        if (lockFd_ >= 0) {
            close(lockFd_);
            lockFd_ = -1;
        }
        break;
    }
    case Method::InPlace:
        if (SyncFile(fd_) != 0)
            return Fail(errno);
        rewriting_ = false;
        CloseDescriptor();
        close(backupFd_);
        backupFd_ = -1;
        unlink(backup_.c_str());
        backup_.clear();
        if (lockFd_ >= 0) {
            close(lockFd_);
            lockFd_ = -1;
        }
        break;
    case Method::None:
        return Fail(EBADF);
    }
    committed_ = true;
    return true;
}

std::string SafeFileWriter::ErrorMessage() const
{
    if (error_ == 0)
        return std::string();
    std::string reason = reason_.empty() ? std::string(std::strerror(error_)) : reason_;
    if (outcome_ == Outcome::PutBack)
        reason += "; the old content was put back";
    else if (outcome_ == Outcome::BackupKept)
        reason += "; the old content is kept in \"" + backup_ + "\"";
    return WriteErrorMessage(path_, reason);
}

} // namespace brelloc
