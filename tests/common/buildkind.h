#pragma once

// Whether the tests were built with AddressSanitizer, whose quarantine and
// shadow memory change what a process's memory and address space hold.
inline bool isAsanBuild()
{
#if defined(__SANITIZE_ADDRESS__)
    return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return true;
#endif
#endif
    return false;
}
