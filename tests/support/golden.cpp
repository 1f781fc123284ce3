/*
 * Checks the hashes of a run against a pinned text table, or writes the table from them. The
 * constructor settles which and loads the pinned rows, add() collects the run's rows in call
 * order, and finish() comes last, since only there is the file written or a missing row noticed.
 */
#include "support/golden.h"

#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>

namespace test {

namespace {

std::filesystem::path tablePath(const std::string& table) {
    return std::filesystem::path(VANTORIN_SOURCE_DIR) / "tests" / table;
}

// Padded to 16 digits, so 255 becomes 00000000000000ff; the constructor parses it back in base 16.
std::string hex(uint64_t hash) {
    char text[24];
    std::snprintf(text, sizeof text, "%016" PRIx64, hash);
    return text;
}

}  // namespace

uint64_t fnv1a(const uint8_t* bytes, size_t size, uint64_t from) {
    uint64_t h = from;
    for (size_t i = 0; i < size; i++) h = (h ^ bytes[i]) * 1099511628211ull;
    return h;
}

// The size goes in first, so a 2x3 and a 3x2 picture with equal bytes hash differently.
uint64_t pictureHash(const pc::Picture& picture) {
    const uint32_t size[2] = {uint32_t(picture.width), uint32_t(picture.height)};
    return fnv1a(picture.rgb.data(), picture.rgb.size(), fnv1a(reinterpret_cast<const uint8_t*>(size), sizeof size));
}

GoldenTable::GoldenTable(std::string table) : table_(std::move(table)) {
    const char* write = std::getenv("VANTORIN_GOLDEN_WRITE");
    writing_ = write && std::strcmp(write, "1") == 0;
    if (writing_) return;
    std::ifstream in(tablePath(table_));
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        // Keys may contain spaces, so the last one separates: "a b 7 00ff" has the key "a b 7".
        const size_t split = line.rfind(' ');
        if (split == std::string::npos) continue;  // finish() reports the row as missing
        pinnedOrder_.push_back(line.substr(0, split));
        pinned_[pinnedOrder_.back()] = std::strtoull(line.c_str() + split + 1, nullptr, 16);
    }
}

bool GoldenTable::add(const std::string& key, uint64_t hash) {
    rows_.emplace_back(key, hash);
    auto found = pinned_.find(key);
    // While writing there is nothing to compare with, so every row passes.
    return writing_ || (found != pinned_.end() && found->second == hash);
}

void GoldenTable::finish(const std::string& lookAt) {
    const std::filesystem::path path = tablePath(table_);
    if (writing_) {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream out(path);
        out << "# key, FNV-1a hash: reviewed runs; rewrite with scripts/golden.sh after looking at the new ones\n";
        for (const auto& [key, hash] : rows_) out << key << ' ' << hex(hash) << '\n';
        ASSERT_TRUE(out.good()) << "could not write " << path;
        return;
    }
    ASSERT_FALSE(pinned_.empty()) << "no table " << path << ": make it with scripts/golden.sh";
    // Only the first five differing rows are printed, but the count goes on, and the final check
    // reports the total.
    int differing = 0;
    std::set<std::string> ran;
    for (const auto& [key, hash] : rows_) {
        ran.insert(key);
        auto found = pinned_.find(key);
        if (found == pinned_.end())
            ADD_FAILURE() << key << ": not in " << table_;
        else if (found->second != hash && ++differing <= 5)
            ADD_FAILURE() << key << ": " << hex(hash) << ", pinned " << hex(found->second);
    }
    for (const std::string& key : pinnedOrder_)
        if (!ran.count(key)) ADD_FAILURE() << key << ": pinned in " << table_ << " but not in the run";
    EXPECT_EQ(differing, 0) << "rows differ from " << table_ << "; look at " << lookAt;
}

}  // namespace test
