#pragma once
// The most address space this process ever had, in KB: a large allocation shows here even when
// it is never touched and is freed at once. -1 when it cannot be read.
namespace test {

long peakAddressSpaceKb();

}  // namespace test
