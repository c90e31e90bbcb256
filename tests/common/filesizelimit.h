#pragma once

#include <csignal>

#include <sys/resource.h>

// While it lives, files this process writes cannot grow past the limit, and
// SIGXFSZ is ignored: a write past it fails with EFBIG, the way a write
// fails on a full disk.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();

    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

    bool isSet() const { return m_set; }

private:
    rlimit m_previous;
    sighandler_t m_previousHandler;
    bool m_set = false;
};
