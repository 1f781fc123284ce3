#pragma once
// Pinned tables of reviewed hashes: one "key hash" row per line, the key being everything
// before the last word (for pictures: scene, card, present number). A run's rows must match its
// table under tests/ row for row. With VANTORIN_GOLDEN_WRITE=1 (scripts/golden.sh) the table is
// written from the run instead, to be reviewed with the change that moved it.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/machine.h"

namespace test {

// FNV-1a, 64 bits; `from` carries a hash on over more bytes.
constexpr uint64_t kFnvStart = 1469598103934665603ull;
uint64_t fnv1a(const uint8_t* bytes, size_t size, uint64_t from = kFnvStart);
uint64_t pictureHash(const pc::Picture& picture);  // size and RGB

class GoldenTable {
public:
    // `table` is relative to the source tree's tests/ folder.
    explicit GoldenTable(std::string table);

    bool writing() const { return writing_; }
    // Records a row of the run; false when the table pins another hash for its key.
    bool add(const std::string& key, uint64_t hash);
    // Fails for every row that differs, is missing or is extra, naming `lookAt`; or writes
    // the table.
    void finish(const std::string& lookAt);

private:
    std::string table_;
    bool writing_;
    std::map<std::string, uint64_t> pinned_;
    std::vector<std::string> pinnedOrder_;
    std::vector<std::pair<std::string, uint64_t>> rows_;
};

}  // namespace test
