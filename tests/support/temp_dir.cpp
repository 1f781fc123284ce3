/*
 * Gives a test its own directory and, separately, switches the working directory for a scope.
 */
#include "support/temp_dir.h"

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>

namespace test {

TempDir::TempDir() {
    std::filesystem::path base = std::filesystem::path(VANTORIN_BINARY_DIR) / "test-tmp";
    std::filesystem::create_directories(base);
    // mkdtemp replaces the six X in place, so this string becomes the final path.
    std::string pattern = (base / "XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed under " + base.string());
    path_ = pattern;
}

TempDir::~TempDir() {
    // Destructors must not throw, so a failed removal is dropped.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

CurrentDir::CurrentDir(const std::string& path) : previous_(std::filesystem::current_path().string()) {
    std::filesystem::current_path(path);
}

CurrentDir::~CurrentDir() {
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
}

}  // namespace test
