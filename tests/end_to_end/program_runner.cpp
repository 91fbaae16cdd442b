#include "program_runner.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <optional>
#include <poll.h>
#include <pty.h>
#include <sstream>
#include <stdexcept>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

namespace end_to_end {
namespace {

constexpr auto TIME_LIMIT = std::chrono::seconds(20);

// A function-local static, filled on first use, so it is ready even if setProgramCommand is called
// during static initialisation.
std::vector<std::string> &programCommand() {
  static std::vector<std::string> command{GSI2CSV_PROGRAM};
  return command;
}

// Runs in the child after fork and never returns: each failure leaves through _exit, which skips
// the exit handlers and stream buffers copied from the test process. Status 127 therefore can mean
// that the program never started.
[[noreturn]] void startProgram(const std::filesystem::path &directory,
                               const std::vector<std::string> &arguments) {
  if (chdir(directory.c_str()) != 0)
    _exit(127);
  std::vector<char *> argv;
  // All strings are in place before their addresses are taken, since a later insert could move
  // them. A command {"loader", "prog"} with the argument "in.gsi" gives argv loader, prog, in.gsi,
  // null.
  std::vector<std::string> copies = programCommand();
  copies.insert(copies.end(), arguments.begin(), arguments.end());
  for (std::string &argument : copies)
    argv.push_back(argument.data());
  argv.push_back(nullptr);
  // execv does no PATH search, and a relative argv[0] is resolved against the directory entered
  // above.
  execv(argv[0], argv.data());
  _exit(127);
}

// Feeds input to inputFile (closing it when all is written) while draining
// the output files, until both outputs end or the time limit passes.
void exchange(pid_t child, int inputFile, const std::string &input, int outputFile,
              std::string &output, int errorFile, std::string &error, ProgramRun &run) {
  std::size_t inputSent = 0;
  auto deadline = std::chrono::steady_clock::now() + TIME_LIMIT;
  // With nothing to send, closing at once gives the child its end of file.
  if (inputFile >= 0 && input.empty()) {
    close(inputFile);
    inputFile = -1;
  }
  // Unsent input doesn't keep the loop going: a child may end without reading all of it.
  while (outputFile >= 0 || errorFile >= 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(child, SIGKILL);
      run.timedOut = true;
      break;
    }
    pollfd files[3];
    nfds_t count = 0;
    if (outputFile >= 0)
      files[count++] = {outputFile, POLLIN, 0};
    if (errorFile >= 0)
      files[count++] = {errorFile, POLLIN, 0};
    if (inputFile >= 0)
      files[count++] = {inputFile, POLLOUT, 0};
    // The 100 ms limit brings a silent child back to the deadline check; an interrupted poll also
    // just goes round again.
    if (poll(files, count, 100) <= 0)
      continue;
    for (nfds_t index = 0; index < count; ++index) {
      pollfd &entry = files[index];
      if (entry.fd == inputFile) {
        if (!(entry.revents & (POLLOUT | POLLERR | POLLHUP)))
          continue;
        ssize_t written = write(inputFile, input.data() + inputSent, input.size() - inputSent);
        if (written > 0)
          inputSent += static_cast<std::size_t>(written);
        // A failed write, such as EPIPE after the child closed its input, drops the rest of the
        // input and is not an error of the run.
        if (written < 0 || inputSent == input.size()) {
          close(inputFile);
          inputFile = -1;
        }
        continue;
      }
      if (!(entry.revents & (POLLIN | POLLHUP | POLLERR)))
        continue;
      char buffer[4096];
      ssize_t received = read(entry.fd, buffer, sizeof buffer);
      std::string &target = entry.fd == errorFile ? error : output;
      if (received > 0) {
        target.append(buffer, static_cast<std::size_t>(received));
        continue;
      }
      if (received < 0 && errno == EINTR)
        continue;
      // Zero bytes is the end of a pipe; a terminal's master instead fails with EIO once the last
      // holder of the terminal side is gone. Both end the stream.
      close(entry.fd);
      if (entry.fd == errorFile)
        errorFile = -1;
      else
        outputFile = -1;
    }
  }
  if (inputFile >= 0)
    close(inputFile);
}

// Follows the shell's convention for a child ended by a signal: 128 plus its number, so the
// SIGKILL of a timeout gives 137.
int waitForExit(pid_t child) {
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status))
    return WEXITSTATUS(status);
  return 128 + WTERMSIG(status);
}

// Close-on-exec keeps the program from inheriting the pipes' original descriptors; holding the
// writing end of its own input, it would never see end of file. The copies made by dup2 lack the
// flag and survive execv.
void makePipe(int files[2]) {
  if (pipe2(files, O_CLOEXEC) != 0)
    throw std::runtime_error("pipe failed");
}

// Standard error as a pipe, or appended to a file of the directory: the
// descriptor the child takes as 2, and the reading end of the pipe or -1.
struct ErrorTarget {
  int childEnd = -1;
  int readEnd = -1;
};

ErrorTarget errorTarget(const std::filesystem::path &directory, const std::string &errorFile) {
  int errorPipe[2];
  if (errorFile.empty()) {
    makePipe(errorPipe);
    return {errorPipe[1], errorPipe[0]};
  }
  const std::string path = (directory / errorFile).string();
  const int file = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (file < 0)
    throw std::runtime_error("cannot open " + path);
  return {file, -1};
}

// Standard input a pipe holding input, output and error pipes; an output
// that is not read has its reading end closed before the fork, so that no
// process ever holds it.
ProgramRun runWithInputPipe(const std::filesystem::path &directory, const std::string &input,
                            const std::vector<std::string> &arguments, bool readOutput,
                            const std::string &errorFile = {},
                            std::optional<std::uint64_t> fileSizeLimit = std::nullopt) {
  int inputPipe[2], outputPipe[2];
  makePipe(inputPipe);
  makePipe(outputPipe);
  const ErrorTarget error = errorTarget(directory, errorFile);
  if (!readOutput)
    close(outputPipe[0]);
  pid_t child = fork();
  if (child == 0) {
    dup2(inputPipe[0], 0);
    dup2(outputPipe[1], 1);
    dup2(error.childEnd, 2);
    if (fileSizeLimit) {
      const rlimit limit{static_cast<rlim_t>(*fileSizeLimit), static_cast<rlim_t>(*fileSizeLimit)};
      signal(SIGXFSZ, SIG_IGN);
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
        _exit(127);
    }
    startProgram(directory, arguments);
  }
  close(inputPipe[0]);
  close(outputPipe[1]);
  close(error.childEnd);
  signal(SIGPIPE, SIG_IGN);
  ProgramRun run;
  exchange(child, inputPipe[1], input, readOutput ? outputPipe[0] : -1, run.standardOutput,
           error.readEnd, run.standardError, run);
  run.exitStatus = waitForExit(child);
  return run;
}

} // namespace

void setProgramCommand(std::vector<std::string> command) {
  programCommand() = std::move(command);
}

ProgramRun runWithPipes(const std::filesystem::path &directory, const std::string &input,
                        const std::vector<std::string> &arguments) {
  return runWithInputPipe(directory, input, arguments, true);
}

ProgramRun runWithoutInput(const std::filesystem::path &directory, NoInput no,
                           const std::vector<std::string> &arguments) {
  int outputPipe[2], errorPipe[2];
  makePipe(outputPipe);
  makePipe(errorPipe);
  pid_t child = fork();
  if (child == 0) {
    close(0);
    // open returns the lowest free descriptor, which is 0 just after the close.
    if (no == NoInput::NullDevice && open("/dev/null", O_RDONLY) != 0)
      _exit(127);
    dup2(outputPipe[1], 1);
    dup2(errorPipe[1], 2);
    startProgram(directory, arguments);
  }
  close(outputPipe[1]);
  close(errorPipe[1]);
  ProgramRun run;
  exchange(child, -1, "", outputPipe[0], run.standardOutput, errorPipe[0], run.standardError, run);
  run.exitStatus = waitForExit(child);
  return run;
}

ProgramRun runWithUnreadOutput(const std::filesystem::path &directory, const std::string &input,
                               const std::vector<std::string> &arguments) {
  return runWithInputPipe(directory, input, arguments, false);
}

ProgramRun runInTerminal(const std::filesystem::path &directory, const std::string &typed,
                         const std::vector<std::string> &arguments) {
  return runInTerminalWithErrorInto(directory, typed, {}, arguments);
}

ProgramRun runWithErrorInto(const std::filesystem::path &directory, const std::string &input,
                            const std::string &errorFile,
                            const std::vector<std::string> &arguments) {
  return runWithInputPipe(directory, input, arguments, true, errorFile);
}

ProgramRun runWithFileSizeLimit(const std::filesystem::path &directory, const std::string &input,
                                std::uint64_t fileSizeLimit,
                                const std::vector<std::string> &arguments) {
  return runWithInputPipe(directory, input, arguments, true, {}, fileSizeLimit);
}

ProgramRun runInTerminalWithErrorInto(const std::filesystem::path &directory,
                                      const std::string &typed, const std::string &errorFile,
                                      const std::vector<std::string> &arguments) {
  int master = -1, terminal = -1;
  if (openpty(&master, &terminal, nullptr, nullptr, nullptr) != 0)
    throw std::runtime_error("openpty failed");
  termios settings;
  tcgetattr(terminal, &settings);
  settings.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHOE | ECHOK | ECHONL);
  settings.c_lflag |= ICANON;
  settings.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  // Ctrl-Z must arrive as a byte, not suspend the program.
  settings.c_cc[VSUSP] = _POSIX_VDISABLE;
  tcsetattr(terminal, TCSANOW, &settings);
  const ErrorTarget error = errorTarget(directory, errorFile);
  pid_t child = fork();
  if (child == 0) {
    setsid();
    ioctl(terminal, TIOCSCTTY, 0);
    dup2(terminal, 0);
    dup2(terminal, 1);
    dup2(error.childEnd, 2);
    close(master);
    startProgram(directory, arguments);
  }
  close(terminal);
  close(error.childEnd);
  // The typed lines wait in the terminal's line queue until the program
  // reads them, one line per read.
  for (std::size_t sent = 0; sent < typed.size();) {
    ssize_t written = write(master, typed.data() + sent, typed.size() - sent);
    if (written <= 0)
      break;
    sent += static_cast<std::size_t>(written);
  }
  ProgramRun run;
  exchange(child, -1, "", master, run.standardOutput, error.readEnd, run.standardError, run);
  run.exitStatus = waitForExit(child);
  return run;
}

TemporaryDirectory::TemporaryDirectory() {
  std::string pattern = (std::filesystem::temp_directory_path() / "gsi2csv-test-XXXXXX").string();
  // mkdtemp replaces the X characters in place, so the string must be writable and afterwards
  // holds the real path.
  if (mkdtemp(pattern.data()) == nullptr)
    throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TemporaryDirectory::~TemporaryDirectory() {
  std::error_code ignored;
  // The error_code overload reports failure without throwing a filesystem error out of the
  // destructor.
  std::filesystem::remove_all(path_, ignored);
}

void TemporaryDirectory::write(const std::string &name, const std::string &content) const {
  std::ofstream file(path_ / name, std::ios::binary);
  file << content;
}

// A file that can't be opened reads as an empty string, just like an empty file; exists tells a
// missing one apart.
std::string TemporaryDirectory::read(const std::string &name) const {
  std::ifstream file(path_ / name, std::ios::binary);
  std::ostringstream content;
  content << file.rdbuf();
  return content.str();
}

bool TemporaryDirectory::exists(const std::string &name) const {
  return std::filesystem::exists(path_ / name);
}

std::vector<std::string> TemporaryDirectory::names() const {
  std::vector<std::string> result;
  for (const auto &entry : std::filesystem::directory_iterator(path_))
    result.push_back(entry.path().filename().string());
  // Directory iteration has no specified order, so sorting lets tests compare the list directly.
  std::sort(result.begin(), result.end());
  return result;
}

} // namespace end_to_end
