# The reference loader the real-file comparison reads the same files with.
pkg_check_modules(ASSIMP REQUIRED IMPORTED_TARGET assimp)
set(extra_libs engine PkgConfig::ASSIMP)
