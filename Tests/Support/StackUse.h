#pragma once

// How much of a thread's stack code takes: a stack of a chosen size that tells afterwards how much of it a thread
// used, and a record of the stack depths a callback was called at.

#include <pthread.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool bAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool bAddressSanitizer = true;
#else
inline constexpr bool bAddressSanitizer = false;
#endif
#else
inline constexpr bool bAddressSanitizer = false;
#endif

// A thread stack of its own: Size bytes above a guard page, painted before a thread runs on it, so that the part the
// thread used (its thread-local data included) can be read afterwards. A thread that needs more dies on the guard.
class FPaintedStack
{
public:
    explicit FPaintedStack(std::size_t InSize)
        : Page(static_cast<std::size_t>(sysconf(_SC_PAGESIZE))), Size((InSize + Page - 1) / Page * Page)
    {
        void* Mapped = mmap(nullptr, Page + Size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (Mapped != MAP_FAILED && mprotect(Mapped, Page, PROT_NONE) == 0)
        {
            Base = static_cast<unsigned char*>(Mapped);
        }
    }
    ~FPaintedStack()
    {
        if (Base != nullptr)
        {
            munmap(Base, Page + Size);
        }
    }
    FPaintedStack(const FPaintedStack&) = delete;
    FPaintedStack& operator=(const FPaintedStack&) = delete;

    // Runs Body on a new thread on this stack; false when no thread could be made.
    bool Run(const std::function<void()>& Body)
    {
        if (Base == nullptr)
        {
            return false;
        }
        std::memset(Base + Page, Paint, Size);
        pthread_attr_t Attributes;
        pthread_attr_init(&Attributes);
        const bool bSet = pthread_attr_setstack(&Attributes, Base + Page, Size) == 0;
        pthread_t Thread;
        const bool bMade = bSet && pthread_create(
                                       &Thread, &Attributes,
                                       [](void* Call) -> void* {
                                           (*static_cast<const std::function<void()>*>(Call))();
                                           return nullptr;
                                       },
                                       const_cast<std::function<void()>*>(&Body)) == 0;
        pthread_attr_destroy(&Attributes);
        return bMade && pthread_join(Thread, nullptr) == 0;
    }

    // The bytes below the top of the stack that the last thread wrote to.
    __attribute__((no_sanitize("address"))) std::size_t Used() const
    {
        std::size_t Untouched = 0;
        while (Untouched < Size && Base[Page + Untouched] == Paint)
        {
            ++Untouched;
        }
        return Size - Untouched;
    }

private:
    static constexpr unsigned char Paint = 0xA5;
    std::size_t Page;
    std::size_t Size;
    unsigned char* Base = nullptr;
};

// The lowest and the highest stack address of the frames Note was called from.
struct FCallDepths
{
    std::uintptr_t Lowest = UINTPTR_MAX;
    std::uintptr_t Highest = 0;

    __attribute__((noinline)) void Note()
    {
        const auto Frame = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
        Lowest = std::min(Lowest, Frame);
        Highest = std::max(Highest, Frame);
    }
    bool Noted() const { return Highest != 0; }
    std::size_t Spread() const { return Noted() ? Highest - Lowest : 0; }
};

// Runs Warm on this thread (what a process does once, such as binding library calls, happens then), Short on a stack
// of its own to measure the stack it takes, and Long on a stack with Room bytes more than that: a Long that keeps more
// on the stack dies on the guard page below it. False when a thread could not be made.
inline bool RunsOnTheStackOfAShortOne(const std::function<void()>& Warm, const std::function<void()>& Short,
                                      const std::function<void()>& Long, std::size_t Room = 2048)
{
    Warm();
    FPaintedStack Roomy(std::size_t{1} << 21);
    if (!Roomy.Run(Short))
    {
        return false;
    }
    FPaintedStack Tight(Roomy.Used() + Room);
    return Tight.Run(Long);
}
