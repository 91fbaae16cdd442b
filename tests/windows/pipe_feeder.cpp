// A Windows program that stands for cmd's "type FILE | PROGRAM" under Wine:
// it starts PROGRAM with a Windows pipe as its standard input, writes the
// bytes of FILE into the pipe, closes it and ends with PROGRAM's exit
// status. Standard output and standard error are passed on as they are.
//
//   pipe_feeder [--without-output | --without-input | --detached] FILE PROGRAM [ARGUMENT...]
//
// With --without-output PROGRAM is started with no standard output handle
// at all, as a parent without a console may start it. With --without-input
// it has no standard input handle (FILE is then not fed), and with
// --detached no console either, as a service or a scheduled task starts it.
//
// A Unix pipe that Wine hands to a Windows program ends as a read of no
// bytes; a Windows pipe ends with ERROR_BROKEN_PIPE, which only this shows.
#include <windows.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string contentOf(const std::string &file) {
  std::ifstream input(file, std::ios::binary);
  std::ostringstream content;
  content << input.rdbuf();
  return content.str();
}

// The command line that the C runtime of PROGRAM splits back into these
// arguments; none of the tests' arguments holds a quote or ends in a
// backslash.
std::string commandLine(int first, int argumentCount, char **arguments) {
  std::string line;
  for (int index = first; index < argumentCount; ++index) {
    if (!line.empty())
      line += ' ';
    line += '"' + std::string(arguments[index]) + '"';
  }
  return line;
}

HANDLE inheritable(HANDLE handle) {
  SetHandleInformation(handle, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
  return handle;
}

} // namespace

int main(int argumentCount, char **arguments) {
  const std::string option = argumentCount > 1 ? arguments[1] : "";
  const bool withoutOutput = option == "--without-output";
  const bool detached = option == "--detached";
  const bool withoutInput = detached || option == "--without-input";
  if (withoutOutput || withoutInput) {
    --argumentCount;
    ++arguments;
  }
  if (argumentCount < 3)
    return 101;
  const std::string bytes = contentOf(arguments[1]);
  SECURITY_ATTRIBUTES inherited = {sizeof inherited, nullptr, TRUE};
  HANDLE reading = nullptr;
  HANDLE writing = nullptr;
  if (!CreatePipe(&reading, &writing, &inherited, 0))
    return 102;
  // Only the child's end is inherited, so that the pipe ends when this
  // program closes its own.
  SetHandleInformation(writing, HANDLE_FLAG_INHERIT, 0);

  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = withoutInput ? nullptr : reading;
  startup.hStdOutput = withoutOutput ? nullptr : inheritable(GetStdHandle(STD_OUTPUT_HANDLE));
  startup.hStdError = inheritable(GetStdHandle(STD_ERROR_HANDLE));
  PROCESS_INFORMATION child = {};
  std::string line = commandLine(2, argumentCount, arguments);
  const DWORD creation = detached ? DETACHED_PROCESS : 0;
  if (!CreateProcessA(arguments[2], line.data(), nullptr, nullptr, TRUE, creation, nullptr, nullptr,
                      &startup, &child))
    return 103;
  CloseHandle(reading);

  DWORD written = 0;
  const DWORD count = static_cast<DWORD>(bytes.size());
  if (!withoutInput && count > 0 &&
      (!WriteFile(writing, bytes.data(), count, &written, nullptr) || written != count))
    return 104;
  CloseHandle(writing);

  WaitForSingleObject(child.hProcess, INFINITE);
  DWORD status = 105;
  GetExitCodeProcess(child.hProcess, &status);
  CloseHandle(child.hThread);
  CloseHandle(child.hProcess);
  return static_cast<int>(status);
}
