#pragma once
// Byte buffers that begin on a page. Copies between the bank windows, video RAM and the held
// pictures run at full speed only while source and destination share their offset within a
// page: with the destination a few bytes past the source, each load waits on the store just
// made to the same page offset (measured at 800x600: a present took eight times as long).
#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

namespace pc {

inline constexpr std::size_t kPageBytes = 4096;

template <class T>
struct PageAllocator {
    using value_type = T;
    PageAllocator() = default;
    template <class U>
    PageAllocator(const PageAllocator<U>&) {}
    T* allocate(std::size_t n) { return static_cast<T*>(::operator new(n * sizeof(T), std::align_val_t{kPageBytes})); }
    void deallocate(T* p, std::size_t) { ::operator delete(p, std::align_val_t{kPageBytes}); }
    friend bool operator==(const PageAllocator&, const PageAllocator&) { return true; }
};

using PageBytes = std::vector<uint8_t, PageAllocator<uint8_t>>;

}  // namespace pc
