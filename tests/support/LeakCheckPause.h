#pragma once

// Under LeakSanitizer: for a test that throws failures on purpose through
// Qt's own frames, which Qt's libraries unwind without their cleanups (a
// sender's guard, an event's points), so that Qt's state leaks there by
// design. The leaks of the process so far are checked at once, and none
// after: each test runs in a process of its own, and AddressSanitizer and
// the undefined-behaviour checks stay on.
#if defined(__SANITIZE_ADDRESS__)
#define NILT_TEST_LEAK_CHECK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define NILT_TEST_LEAK_CHECK 1
#endif
#endif

#ifdef NILT_TEST_LEAK_CHECK
#include <sanitizer/lsan_interface.h>
#endif

namespace nilt::test {

inline void checkLeaksNowAndNotAfter()
{
#ifdef NILT_TEST_LEAK_CHECK
    __lsan_do_leak_check();
#endif
}

} // namespace nilt::test
