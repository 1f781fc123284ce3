#pragma once
// Counts what this test program holds from operator new: every new adds one, every delete of a
// non-null pointer takes one away. The difference across a block shows whether the objects it
// created were all freed again, in every build (the sanitizer build's leak checker only reports
// at exit, and not at all in the plain build).
namespace test {

long liveAllocations();

}  // namespace test
