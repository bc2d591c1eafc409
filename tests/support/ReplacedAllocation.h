#pragma once

// Replaces the global operator new and delete in every form, for a test
// executable that watches or fails its allocations. Include it in exactly one
// source of the executable, which defines
//
//     void nilt::test::beforeAllocation(std::size_t size, const void* caller);
//
// asked before each allocation of the plain throwing form and of the nothrow
// forms, with the address it was called from; it may throw std::bad_alloc to
// fail that allocation (a nothrow form then answers null).
//
// Every form is replaced, not only the plain one: a sanitizer runtime brings
// its own array, nothrow and aligned forms, which do not call the plain one
// as the standard library's do, and a block one of them made reaching the
// free() below is an error (Qt's JSON parser allocates with the nothrow
// form). Here the other forms go through the plain one as the standard
// library's defaults do, so a test sees the same allocations under either
// compiler, and every block comes from malloc and goes back to free.

#include <dlfcn.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

namespace nilt::test {
void beforeAllocation(std::size_t size, const void* caller);

// Whether the allocation called from `caller` is our own code's, for a hook
// that fails allocations: Qt's are left alone, since its painting starts
// tasks that point into its frame before it allocates the next, and its hash
// tables allocate inside functions that may not throw, so a failure there
// ends any program that uses them. The answer for each call site is
// remembered: dladdr on every allocation would make the tests slow.
bool allocationIsOurs(const void* caller)
{
    struct Entry {
        const void* caller = nullptr;
        bool ours = false;
    };
    thread_local Entry seen[1024];
    Entry& entry = seen[(reinterpret_cast<std::uintptr_t>(caller) >> 2) % 1024];
    if (entry.caller != caller) {
        Dl_info info;
        bool ours = false;
        if (dladdr(caller, &info) != 0 && info.dli_fname) {
            const char* slash = std::strrchr(info.dli_fname, '/');
            ours = std::strncmp(slash ? slash + 1 : info.dli_fname, "libnilt", 7) == 0
                   && !(info.dli_sname && std::strstr(info.dli_sname, "QHashPrivate"));
        }
        entry = {caller, ours};
    }
    return entry.ours;
}
} // namespace nilt::test

namespace nilt::test {
// The plain form's allocation, asked of the hook for `caller`.
inline void* allocateFor(std::size_t size, const void* caller)
{
    beforeAllocation(size, caller);
    if (void* block = std::malloc(size ? size : 1))
        return block;
    throw std::bad_alloc();
}
} // namespace nilt::test

void* operator new(std::size_t size) { return nilt::test::allocateFor(size, __builtin_return_address(0)); }

void* operator new[](std::size_t size) { return ::operator new(size); }

// The nothrow forms ask for their own caller: through the plain form, the
// hook was told of this file's, never ours, and a block our code asks for
// so (a stroke's copies of the pixels it replaces) was never refused.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return nilt::test::allocateFor(size, __builtin_return_address(0));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return nilt::test::allocateFor(size, __builtin_return_address(0));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void* operator new(std::size_t size, std::align_val_t alignment)
{
    const auto asked = static_cast<std::size_t>(alignment);
    const std::size_t align = asked < sizeof(void*) ? sizeof(void*) : asked;
    void* block = nullptr;
    if (posix_memalign(&block, align, size ? size : 1) == 0)
        return block;
    throw std::bad_alloc();
}

void* operator new[](std::size_t size, std::align_val_t alignment) { return ::operator new(size, alignment); }

void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    try {
        return ::operator new(size, alignment);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    try {
        return ::operator new(size, alignment);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete(void* block, std::align_val_t) noexcept { std::free(block); }
void operator delete[](void* block, std::align_val_t) noexcept { std::free(block); }
void operator delete(void* block, std::size_t, std::align_val_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept { std::free(block); }
void operator delete(void* block, std::align_val_t, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete[](void* block, std::align_val_t, const std::nothrow_t&) noexcept { std::free(block); }
