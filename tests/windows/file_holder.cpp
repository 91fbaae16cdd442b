// A Windows program that stands for another process beside a run under
// Wine: it holds a file open without sharing, or serves a file's bytes
// through a named pipe. It shows that it is ready by creating a marker file
// and removes the marker when it is done.
//
//   file_holder hold FILE MARKER      holds FILE until MARKER is removed
//   file_holder lock FILE MARKER      shares FILE but holds its lock, as a run does,
//                                     until MARKER is removed
//   file_holder show FILE MARKER      the same, sharing FILE for reading, as a
//                                     spreadsheet holds the file it shows
//   file_holder serve PIPE FILE MARKER  writes FILE to one client of \\.\pipe\PIPE
#include <windows.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

void createMarker(const std::string &marker) {
  std::ofstream(marker) << "ready\n";
}

bool markerExists(const std::string &marker) {
  return GetFileAttributesA(marker.c_str()) != INVALID_FILE_ATTRIBUTES;
}

int hold(const std::string &file, const std::string &marker, DWORD sharing) {
  HANDLE held = CreateFileA(file.c_str(), GENERIC_READ | GENERIC_WRITE, sharing, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (held == INVALID_HANDLE_VALUE)
    return 2;
  createMarker(marker);
  // At most a minute, so that a test that fails cannot leave it behind.
  for (int wait = 0; wait < 600 && markerExists(marker); ++wait)
    Sleep(100);
  CloseHandle(held);
  return 0;
}

int lock(const std::string &file, const std::string &marker) {
  HANDLE held =
      CreateFileA(file.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (held == INVALID_HANDLE_VALUE)
    return 2;
  OVERLAPPED whole = {};
  if (!LockFileEx(held, LOCKFILE_EXCLUSIVE_LOCK, 0, MAXDWORD, MAXDWORD, &whole))
    return 3;
  createMarker(marker);
  for (int wait = 0; wait < 600 && markerExists(marker); ++wait)
    Sleep(100);
  CloseHandle(held);
  return 0;
}

int serve(const std::string &pipeName, const std::string &file, const std::string &marker) {
  std::ifstream input(file, std::ios::binary);
  std::ostringstream content;
  content << input.rdbuf();
  const std::string bytes = content.str();
  const std::string name = "\\\\.\\pipe\\" + pipeName;
  HANDLE pipe = CreateNamedPipeA(name.c_str(), PIPE_ACCESS_OUTBOUND, PIPE_TYPE_BYTE | PIPE_WAIT, 1,
                                 4096, 4096, 0, nullptr);
  if (pipe == INVALID_HANDLE_VALUE)
    return 2;
  createMarker(marker);
  if (!ConnectNamedPipe(pipe, nullptr) && GetLastError() != ERROR_PIPE_CONNECTED)
    return 3;
  // In pieces, as a pipe hands its bytes over.
  for (std::size_t at = 0; at < bytes.size(); at += 700) {
    const DWORD count = static_cast<DWORD>(std::min<std::size_t>(700, bytes.size() - at));
    DWORD written = 0;
    if (!WriteFile(pipe, bytes.data() + at, count, &written, nullptr) || written != count)
      return 4;
  }
  FlushFileBuffers(pipe);
  DisconnectNamedPipe(pipe);
  CloseHandle(pipe);
  DeleteFileA(marker.c_str());
  return 0;
}

} // namespace

int main(int argumentCount, char **arguments) {
  const std::string verb = argumentCount > 1 ? arguments[1] : "";
  if (verb == "hold" && argumentCount == 4)
    return hold(arguments[2], arguments[3], 0);
  if (verb == "show" && argumentCount == 4)
    return hold(arguments[2], arguments[3], FILE_SHARE_READ);
  if (verb == "lock" && argumentCount == 4)
    return lock(arguments[2], arguments[3]);
  if (verb == "serve" && argumentCount == 5)
    return serve(arguments[2], arguments[3], arguments[4]);
  return 1;
}
