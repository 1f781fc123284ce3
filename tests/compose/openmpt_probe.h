// Loads module bytes in libopenmpt and keeps what it logged, so tests can demand a clean load.
#pragma once

#include <libopenmpt/libopenmpt.hpp>

#include <cstdint>
#include <memory>
#include <sstream>
#include <vector>

struct OpenmptProbe {
  std::ostringstream log;
  std::unique_ptr<openmpt::module> module;

  explicit OpenmptProbe(const std::vector<uint8_t>& bytes)
      : module(std::make_unique<openmpt::module>(bytes, log)) {}
};
