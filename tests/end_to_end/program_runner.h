// Runs the built program as a user runs it, in a directory of the test's
// own: with pipes for its standard streams, or with a pseudo-terminal as
// its console. A run that does not end within its time limit is killed and
// shows as timedOut.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace end_to_end {

struct ProgramRun {
  std::string standardOutput;
  std::string standardError;
  int exitStatus = -1;
  bool timedOut = false;
};

// The command that starts the program, the run's arguments following it: by
// default the program of this build alone; for another build, for instance,
// a loader followed by the program it is to run.
void setProgramCommand(std::vector<std::string> command);

// Standard input is a pipe holding input; output and error are pipes.
ProgramRun runWithPipes(const std::filesystem::path &directory, const std::string &input,
                        const std::vector<std::string> &arguments = {});

// How a run that gets no input at all starts: standard input is the null
// device, or closed.
enum class NoInput { NullDevice, Closed };

// Standard input as no says; output and error are pipes.
ProgramRun runWithoutInput(const std::filesystem::path &directory, NoInput no,
                           const std::vector<std::string> &arguments = {});

// Standard output is a pipe that nothing reads: its reading end is closed
// before the program starts, so every write to it finds the reader gone.
// Standard input is a pipe holding input; error is a pipe.
ProgramRun runWithUnreadOutput(const std::filesystem::path &directory, const std::string &input,
                               const std::vector<std::string> &arguments = {});

// Standard input and output are one pseudo-terminal in canonical mode, with
// echo and output processing off so that the test sees exactly the bytes
// the program wrote; typed is what the user types (LF ends a line).
// Standard error is a pipe.
ProgramRun runInTerminal(const std::filesystem::path &directory, const std::string &typed,
                         const std::vector<std::string> &arguments = {});

// As runWithPipes and runInTerminal, with standard error appended to the
// file errorFile of the directory (as 2>>errorFile does).
ProgramRun runWithErrorInto(const std::filesystem::path &directory, const std::string &input,
                            const std::string &errorFile,
                            const std::vector<std::string> &arguments = {});
ProgramRun runInTerminalWithErrorInto(const std::filesystem::path &directory,
                                      const std::string &typed, const std::string &errorFile,
                                      const std::vector<std::string> &arguments = {});

// As runWithPipes, with no file of the run allowed to grow beyond
// fileSizeLimit bytes (RLIMIT_FSIZE, its signal ignored): a write past it
// writes what fits, and the next fails as on a full disk.
ProgramRun runWithFileSizeLimit(const std::filesystem::path &directory, const std::string &input,
                                std::uint64_t fileSizeLimit,
                                const std::vector<std::string> &arguments = {});

// A fresh, empty directory that is removed with the object.
class TemporaryDirectory {
public:
  TemporaryDirectory();
  ~TemporaryDirectory();
  TemporaryDirectory(const TemporaryDirectory &) = delete;
  TemporaryDirectory &operator=(const TemporaryDirectory &) = delete;

  const std::filesystem::path &path() const { return path_; }
  void write(const std::string &name, const std::string &content) const;
  std::string read(const std::string &name) const;
  bool exists(const std::string &name) const;
  std::vector<std::string> names() const;

private:
  std::filesystem::path path_;
};

} // namespace end_to_end
