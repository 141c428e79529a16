#include "platform/sysfs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>

std::string SysfsRoot()
{
    const char* fixture = std::getenv("TARQUELL_TEST_SYSFS");
    std::string root = fixture && *fixture ? fixture : "/sys";
    while (root.size() > 1 && root.back() == '/')
        root.pop_back();
    return root;
}

std::optional<std::vector<std::uint8_t>> ReadSmallFile(const std::string& path, std::size_t limit)
{
    // Non-blocking: a device node or a pipe in the file's place must not hold the caller.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return std::nullopt;
    struct stat status {};
    std::vector<std::uint8_t> bytes;
    bool whole = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
    if (whole) {
        // One byte more than allowed tells a file that is too long.
        bytes.resize(limit + 1);
        std::size_t got = 0;
        while (got < bytes.size()) {
            const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                whole = false;
            if (n <= 0)
                break;
            got += static_cast<std::size_t>(n);
        }
        bytes.resize(got);
    }
    ::close(fd);
    if (!whole || bytes.size() > limit)
        return std::nullopt;
    return bytes;
}
