// The Windows helper program file_holder started beside a run, under Wine,
// in a run's folder: it holds, locks, shows or serves a file there, and
// makes its marker file once it does, which is waited for; it takes the
// marker away when it is done.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "end_to_end/program_runner.h"

namespace end_to_end {

// Starts file_holder with arguments in directory and waits, up to 30 s, for
// its marker.
inline void startFileHolder(const TemporaryDirectory &directory, const std::string &arguments,
                            const std::string &marker) {
  const std::string command = "cd '" + directory.path().string() + "' && '" GSI2CSV_WINE "' '" +
                              std::string(GSI2CSV_FILE_HOLDER) + "' " + arguments +
                              " >/dev/null 2>&1 &";
  ASSERT_EQ(std::system(command.c_str()), 0);
  for (int wait = 0; wait < 300 && !directory.exists(marker); ++wait)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  ASSERT_TRUE(directory.exists(marker)) << "file_holder did not start: " << arguments;
}

// Waits, up to 30 s, for file_holder to take its marker away.
inline void waitUntilGone(const TemporaryDirectory &directory, const std::string &marker) {
  for (int wait = 0; wait < 300 && directory.exists(marker); ++wait)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
}

} // namespace end_to_end
