// The in-memory operating system for tests. Every call is logged before it
// is answered, so a test can count calls and see which one an injected
// fault hit.
#include "support/fake_platform.h"

#include <algorithm>
#include <stdexcept>

namespace testing_support {

using textio::Access;
using textio::DeviceName;
using textio::Disposition;
using textio::FailureCause;
using textio::FileHandle;
using textio::FileIdentity;
using textio::LockOutcome;
using textio::NameKind;
using textio::Outcome;
using textio::StandardStream;

namespace {

// An identity is a pair of volume and index. Files and folders share this volume and are told
// apart by index; devices and standard streams sit on DEVICE_VOLUME, so no disk file can compare
// equal to a device, whatever its index.
constexpr std::uint64_t DISK_VOLUME = 7;
constexpr std::uint64_t DEVICE_VOLUME = 0;
// File indexes are counted up one by one from nextIndex_, so folder indexes start far above them,
// at 2^40. Both live on DISK_VOLUME and would otherwise meet.
constexpr std::uint64_t FOLDER_INDEX_BASE = std::uint64_t{1} << 40;
// Materialising the unstored zeros of a sparse file beyond this is a test bug.
constexpr std::uint64_t MATERIALISE_LIMIT = std::uint64_t{64} << 20;

// ReadWrite passes this test and allowsWriting alike, since each excludes just the opposite single
// direction.
bool allowsReading(Access access) {
  return access != Access::WriteOnly;
}
bool allowsWriting(Access access) {
  return access != Access::ReadOnly;
}

// Builds a log entry from what the call kinds have in common; open adds its disposition and access
// afterwards. The data is a copy, so the log still holds the bytes after the caller has reused its
// buffer.
PlatformCall makeCall(CallKind kind, std::string target, std::uint64_t offset = 0,
                      std::size_t count = 0, std::string data = {}) {
  PlatformCall call;
  call.kind = kind;
  call.target = std::move(target);
  call.offset = offset;
  call.count = count;
  call.data = std::move(data);
  return call;
}

} // namespace

std::string_view callKindName(CallKind kind) {
  switch (kind) {
  case CallKind::ProbeName:
    return "probeName";
  case CallKind::Open:
    return "open";
  case CallKind::OpenDevice:
    return "openDevice";
  case CallKind::ProbeIdentity:
    return "probeIdentity";
  case CallKind::Identify:
    return "identify";
  case CallKind::OpenedKind:
    return "openedKind";
  case CallKind::LockFile:
    return "lockFile";
  case CallKind::ReadAt:
    return "readAt";
  case CallKind::WriteAt:
    return "writeAt";
  case CallKind::FileSize:
    return "fileSize";
  case CallKind::Truncate:
    return "truncate";
  case CallKind::Close:
    return "close";
  case CallKind::StandardStream:
    return "standardStream";
  case CallKind::StandardFileIdentity:
    return "standardFileIdentity";
  case CallKind::IsCharacterDevice:
    return "isCharacterDevice";
  case CallKind::Read:
    return "read";
  case CallKind::Write:
    return "write";
  case CallKind::ArgumentCount:
    return "argumentCount";
  case CallKind::Argument:
    return "argument";
  }
  return "?";
}

// The name under which a device appears in the log. The angle brackets keep it apart from a file
// called, say, CON, which is logged without them.
std::string_view deviceLogName(DeviceName device) {
  switch (device) {
  case DeviceName::Console:
    return "<CON>";
  case DeviceName::StandardError:
    return "<ERR>";
  case DeviceName::Named:
    return "<named>";
  case DeviceName::Null:
    return "<NUL>";
  case DeviceName::Com1:
    return "<COM1>";
  case DeviceName::Com2:
    return "<COM2>";
  case DeviceName::Com3:
    return "<COM3>";
  case DeviceName::Com4:
    return "<COM4>";
  case DeviceName::Lpt1:
    return "<LPT1>";
  case DeviceName::Lpt2:
    return "<LPT2>";
  case DeviceName::Lpt3:
    return "<LPT3>";
  case DeviceName::Lpt4:
    return "<LPT4>";
  }
  return "<?>";
}

// The three standard streams get the handles 0, 1 and 2 here. standardStream casts a
// StandardStream value straight to a handle and looks it up, so the order of both arrays must
// agree with the values of that enumeration.
FakePlatform::FakePlatform() {
  devicePresent_[DeviceName::Null] = true;
  const StandardStream streams[] = {StandardStream::Input, StandardStream::Output,
                                    StandardStream::Error};
  const std::string_view names[] = {STANDARD_INPUT, STANDARD_OUTPUT, STANDARD_ERROR};
  for (int index = 0; index < 3; ++index) {
    OpenHandle handle;
    handle.kind = HandleKind::Stream;
    handle.stream = streams[index];
    handle.target = std::string(names[index]);
    // Streams are kept apart from handles_, so they take nothing from handleLimit_ and are still
    // there after a close.
    streams_[index] = handle;
  }
}

// --- Names and directories ---

std::string FakePlatform::normalise(std::string_view name) {
  // Splits at each slash, drops empty parts and ".", and lets ".." take back the part before it:
  // "a/./b/../c" becomes "a/c", and "/a//b/" becomes "/a/b". Files, folders and links are keyed by
  // this form, so a name must go through here before it is looked up.
  std::vector<std::string> parts;
  const bool absolute = !name.empty() && name.front() == '/';
  std::size_t start = 0;
  while (start <= name.size()) {
    std::size_t end = name.find('/', start);
    if (end == std::string_view::npos)
      end = name.size();
    const std::string_view part = name.substr(start, end - start);
    start = end + 1;
    if (part.empty() || part == ".")
      continue;
    // A ".." with no real name before it has nothing to take back and is kept, so "../../x" stays
    // as it is.
    if (part == ".." && !parts.empty() && parts.back() != "..") {
      parts.pop_back();
      continue;
    }
    parts.emplace_back(part);
  }
  std::string path = absolute ? "/" : "";
  for (std::size_t index = 0; index < parts.size(); ++index) {
    if (index > 0)
      path += '/';
    path += parts[index];
  }
  return path;
}

// Expects a normalised path: "a/b/c" gives "a/b", "/a" gives "/", and a bare "a" gives the empty
// string, which stands for the current directory.
std::string FakePlatform::parentOf(const std::string &path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos)
    return "";
  if (slash == 0)
    return "/";
  return path.substr(0, slash);
}

bool FakePlatform::directoryExists(const std::string &path) const {
  // The current directory and the root exist without being listed. This is also what ends the
  // upward walk in addDirectoriesOf.
  if (path.empty() || path == "/")
    return true;
  return std::find(directories_.begin(), directories_.end(), path) != directories_.end();
}

void FakePlatform::addDirectoriesOf(const std::string &path) {
  // Walks up until a directory is known: for "a/b/c" it lists "a/b", then "a", and stops at the
  // empty parent. Stopping at the first known one is enough because a directory is listed together
  // with its ancestors.
  for (std::string parent = parentOf(path); !directoryExists(parent); parent = parentOf(parent))
    directories_.push_back(parent);
}

std::shared_ptr<FakePlatform::FileNode> FakePlatform::findFile(std::string_view name) const {
  const auto found = files_.find(normalise(name));
  if (found == files_.end())
    return nullptr;
  return found->second;
}

// The index is the file's identity and belongs to the node, not to the name, so names that share a
// node share the identity.
std::shared_ptr<FakePlatform::FileNode> FakePlatform::newFile() {
  auto file = std::make_shared<FileNode>();
  file->index = nextIndex_++;
  return file;
}

// --- Setting up ---

void FakePlatform::addFile(std::string_view name, std::string_view content) {
  const std::string path = normalise(name);
  addDirectoriesOf(path);
  // Adding a name a second time puts a new node with a new identity in its place. A handle already
  // open on the old node keeps that one alive and goes on using it.
  auto file = newFile();
  file->bytes = std::string(content);
  files_[path] = file;
}

void FakePlatform::addReadOnlyFile(std::string_view name, std::string_view content) {
  addFile(name, content);
  setReadOnly(name);
}

void FakePlatform::addSparseFile(std::string_view name, std::uint64_t baseOffset,
                                 std::string_view content) {
  // The content is stored as usual and then shifted: its first byte lies at baseOffset, and
  // everything below reads as zeros without taking memory.
  addFile(name, content);
  findFile(name)->base = baseOffset;
}

void FakePlatform::addPipe(std::string_view name, std::vector<std::string> chunks) {
  // A pipe has two separate stores: chunks is what reads take from it, bytes collects what is
  // written to it. That is why contents() of a pipe shows its output and is empty for one that was
  // just read.
  addFile(name);
  FileNode &node = *findFile(name);
  node.pipe = true;
  node.chunks = std::move(chunks);
}

void FakePlatform::addPipeNamedAsFile(std::string_view name, std::vector<std::string> chunks) {
  // Before the open such a pipe looks like an ordinary file to probeName; openedKind, asked with
  // the handle, reports the stream. This lets a test cover a caller that learns the truth after
  // opening.
  addPipe(name, std::move(chunks));
  findFile(name)->pipeNamedAsFile = true;
}

void FakePlatform::addDeviceProbedAsDevice(std::string_view name) {
  addDevicePath(name);
  findFile(name)->probesAsDevice = true;
}

void FakePlatform::addFileNamedAsStream(std::string_view name, std::string_view content) {
  addFile(name, content);
  findFile(name)->fileNamedAsStream = true;
}

void FakePlatform::addDevicePath(std::string_view name) {
  addFile(name);
  findFile(name)->device = true;
}

void FakePlatform::addSizelessFile(std::string_view name, std::string_view content) {
  addFile(name, content);
  // fileSize then reports 0 and succeeds, while readAt still delivers the content, so a caller
  // that trusts the size would take the file for empty.
  findFile(name)->sizeless = true;
}

void FakePlatform::addDirectory(std::string_view name) {
  const std::string path = normalise(name);
  addDirectoriesOf(path);
  if (!directoryExists(path))
    directories_.push_back(path);
}

void FakePlatform::addHardLink(std::string_view existingName, std::string_view newName) {
  // Both names point at one node afterwards, so content, identity, the read-only mark and locks
  // are shared, and a write through one name is seen through the other.
  auto file = findFile(existingName);
  if (!file)
    throw std::logic_error("addHardLink: no file " + std::string(existingName));
  const std::string path = normalise(newName);
  addDirectoriesOf(path);
  files_[path] = file;
}

void FakePlatform::addLinkToNothing(std::string_view name) {
  const std::string path = normalise(name);
  addDirectoriesOf(path);
  // The name is not entered in files_, so opening it as an existing file gives NotFound, yet
  // CreateNew finds the name taken and gives AlreadyExists.
  linksToNothing_.push_back(path);
}

void FakePlatform::addSymbolicLink(std::string_view targetName, std::string_view linkName) {
  addHardLink(targetName, linkName);
  symbolicLinks_.push_back(normalise(linkName));
}

std::size_t FakePlatform::nameCountOf(const std::shared_ptr<FileNode> &file) const {
  return static_cast<std::size_t>(
      std::count_if(files_.begin(), files_.end(), [&](const auto &entry) {
        return entry.second == file && std::find(symbolicLinks_.begin(), symbolicLinks_.end(),
                                                 entry.first) == symbolicLinks_.end();
      }));
}

void FakePlatform::setReadOnly(std::string_view name, bool readOnly) {
  auto file = findFile(name);
  if (!file)
    throw std::logic_error("setReadOnly: no file " + std::string(name));
  file->readOnly = readOnly;
}

void FakePlatform::holdLockElsewhere(std::string_view name) {
  auto file = findFile(name);
  if (!file)
    throw std::logic_error("holdLockElsewhere: no file " + std::string(name));
  // Stays set until a lockFile that waits clears it; one that does not wait is told HeldByAnother.
  file->lockedElsewhere = true;
}

void FakePlatform::holdOpenElsewhere(std::string_view name, bool sharesReading) {
  auto file = findFile(name);
  if (!file)
    throw std::logic_error("holdOpenElsewhere: no file " + std::string(name));
  // Makes open fail with InUse. With sharesReading a read-only open still gets through, but one
  // that writes does not.
  file->heldElsewhere = true;
  file->heldSharesReading = sharesReading;
}

void FakePlatform::setDevicePresent(DeviceName device, bool present) {
  devicePresent_[device] = present;
}

const std::string &FakePlatform::deviceOutput(DeviceName device) const {
  // The function returns a reference, so a device with no output yet needs an empty string that
  // outlives the call. Looking it up with find also avoids adding an entry from a const method.
  static const std::string nothing;
  const auto found = deviceOutput_.find(device);
  return found == deviceOutput_.end() ? nothing : found->second;
}

void FakePlatform::setStandardInput(std::vector<std::string> chunks) {
  standardInput_ = std::move(chunks);
  nextChunk_ = 0;
}

void FakePlatform::addStandardInput(std::string chunk) {
  // Works after the input has run dry as well: nextChunk_ then stands at the end of the list,
  // which is where the new chunk goes.
  standardInput_.push_back(std::move(chunk));
}

void FakePlatform::setCharacterDevice(StandardStream stream, bool isDevice) {
  characterDevice_[stream] = isDevice;
}

void FakePlatform::setStandardStreamFile(StandardStream stream, std::string_view name) {
  auto file = findFile(name);
  if (!file)
    throw std::logic_error("setStandardStreamFile: no file " + std::string(name));
  // Gives the stream the identity of this file and nothing more. What is written to the stream
  // still goes to the captured standard output or error, not into the file.
  standardStreamFile_[stream] = file;
}

void FakePlatform::setArguments(std::vector<std::string> arguments) {
  // Argument 0 is the program's name, so the first argument given here is argument(1) and
  // argumentCount is one more than the number given. Assigning first drops the arguments of an
  // earlier call.
  arguments_.assign(1, "gsi2csv");
  arguments_.insert(arguments_.end(), arguments.begin(), arguments.end());
}

// --- Looking ---

bool FakePlatform::hasFile(std::string_view name) const {
  return findFile(name) != nullptr;
}

std::string FakePlatform::contents(std::string_view name) const {
  return contentsFrom(name, 0);
}

std::string FakePlatform::contentsFrom(std::string_view name, std::uint64_t offset) const {
  auto file = findFile(name);
  if (!file)
    throw std::logic_error("contents: no file " + std::string(name));
  if (offset >= file->size())
    return "";
  std::string result;
  // The part below the base is made up of zeros. With base 10 and stored bytes "abc", offset 7
  // gives three zeros and "abc", while offset 11 gives "bc".
  if (offset < file->base) {
    if (file->base - offset > MATERIALISE_LIMIT)
      throw std::logic_error("contents: too many unstored zeros in " + std::string(name));
    result.assign(static_cast<std::size_t>(file->base - offset), '\0');
    offset = file->base;
  }
  result += file->bytes.substr(static_cast<std::size_t>(offset - file->base));
  return result;
}

std::uint64_t FakePlatform::sizeOf(std::string_view name) const {
  auto file = findFile(name);
  if (!file)
    throw std::logic_error("sizeOf: no file " + std::string(name));
  return file->size();
}

std::vector<std::string> FakePlatform::fileNames() const {
  std::vector<std::string> names;
  for (const auto &entry : files_)
    names.push_back(entry.first);
  return names;
}

std::size_t FakePlatform::openHandlesOn(std::string_view name) const {
  auto file = findFile(name);
  // Nodes are compared, not names, so handles opened through another hard link count too. The test
  // of file matters for an unknown name: its null pointer would otherwise equal the null file of
  // every device handle.
  return static_cast<std::size_t>(
      std::count_if(handles_.begin(), handles_.end(),
                    [&](const auto &entry) { return file && entry.second.file == file; }));
}

std::vector<PlatformCall> FakePlatform::callsOf(CallKind kind, std::string_view target) const {
  std::vector<PlatformCall> result;
  for (const PlatformCall &call : calls_) {
    // An empty target accepts any. Otherwise it is compared as written, so a file must be given by
    // its normalised name here.
    if (call.kind == kind && (target.empty() || call.target == target))
      result.push_back(call);
  }
  return result;
}

std::size_t FakePlatform::callCount(CallKind kind, std::string_view target) const {
  return callsOf(kind, target).size();
}

// --- Faults ---

void FakePlatform::failCall(CallKind kind, FailureCause cause, std::size_t nth) {
  Fault fault;
  fault.kind = kind;
  fault.cause = cause;
  // nth counts from 1, whereas skip is the number of matching calls let through first: for the
  // third call, nth is 3 and skip is 2.
  fault.skip = nth - 1;
  injectFault(fault);
}

void FakePlatform::failCallsFrom(CallKind kind, FailureCause cause, std::size_t nth) {
  Fault fault;
  fault.kind = kind;
  fault.cause = cause;
  fault.skip = nth - 1;
  fault.times = ALWAYS;
  injectFault(fault);
}

void FakePlatform::failAnyCall(FailureCause cause, std::size_t nth) {
  // No kind is set, so record matches this fault against calls of every kind and nth counts them
  // all together.
  Fault fault;
  fault.cause = cause;
  fault.skip = nth - 1;
  injectFault(fault);
}

// Each platform call passes through here first: it is logged, then matched against the injected
// faults. The result is the fault the call must obey, or null; it points into faults_ and is good
// while that list is unchanged.
const Fault *FakePlatform::record(PlatformCall call) {
  calls_.push_back(std::move(call));
  const PlatformCall &logged = calls_.back();
  const Fault *hit = nullptr;
  for (FaultState &state : faults_) {
    const Fault &fault = state.fault;
    if (fault.kind && *fault.kind != logged.kind)
      continue;
    // Log entries carry normalised file names, so a fault for "./in.gsi" hits calls on "in.gsi".
    if (!fault.target.empty() && normalise(fault.target) != logged.target &&
        fault.target != logged.target)
      continue;
    // The count goes up before the test for an earlier hit, so each matching fault counts this
    // call even when another one has claimed it. Otherwise overlapping faults would strike later
    // than their skip says.
    const std::size_t seen = state.matched++;
    if (hit || seen < fault.skip)
      continue;
    // With skip 2 and times 3, the calls seen as 0 and 1 pass, 2, 3 and 4 fail, and 5 passes again
    // because 5 - 2 reaches 3. The skip test above has to come first, or this unsigned subtraction
    // would wrap.
    if (fault.times != ALWAYS && seen - fault.skip >= fault.times)
      continue;
    hit = &fault;
  }
  if (hit)
    calls_.back().result = hit->cause;
  return hit;
}

// --- Handles ---

FileHandle FakePlatform::addHandle(OpenHandle handle) {
  // Numbers are not used again after a close, so a call through a stale handle finds nothing
  // instead of reaching a file opened later.
  const FileHandle id = nextHandle_++;
  handles_[id] = std::move(handle);
  return id;
}

const FakePlatform::OpenHandle *FakePlatform::findHandle(FileHandle handle) const {
  if (const auto found = handles_.find(handle); found != handles_.end())
    return &found->second;
  if (const auto found = streams_.find(handle); found != streams_.end())
    return &found->second;
  return nullptr;
}

std::string FakePlatform::targetOf(FileHandle handle) const {
  const OpenHandle *open = findHandle(handle);
  // A handle that is not open still gets a readable target, so the log shows the misuse.
  return open ? open->target : "<bad handle " + std::to_string(handle) + ">";
}

// --- Interrupts ---

void FakePlatform::cutAtInterrupt(FileHandle handle, std::uint64_t length) {
  if (interruptCuts_.count(handle) == 0 && interruptCuts_.size() == textio::INTERRUPT_CUT_FILES)
    return;
  interruptCuts_[handle] = length;
}

std::optional<std::uint64_t> FakePlatform::interruptCutLength() const {
  if (interruptCuts_.empty())
    return std::nullopt;
  if (interruptCuts_.size() > 1)
    throw std::logic_error("interruptCutLength: more than one file is to be cut");
  return interruptCuts_.begin()->second;
}

std::optional<std::uint64_t> FakePlatform::interruptCutLengthOf(const std::string &name) const {
  for (const auto &[handle, length] : interruptCuts_) {
    if (targetOf(handle) == name)
      return length;
  }
  return std::nullopt;
}

void FakePlatform::interrupt() {
  for (const auto &[handle, length] : interruptCuts_) {
    const OpenHandle *open = findHandle(handle);
    if (!open || open->kind != HandleKind::File)
      throw std::logic_error("interrupt: a file to be cut is not open");
    FileNode &file = *open->file;
    if (length < file.size())
      file.bytes.resize(static_cast<std::size_t>(length - file.base));
  }
}

// --- Files by name ---

NameKind FakePlatform::probeName(const std::string &name) {
  // The cause is dropped, so a query that failed looks like a missing name here; queryName keeps
  // the two apart. Either way the log gets one ProbeName entry.
  return queryName(name).value;
}

Outcome<NameKind> FakePlatform::queryName(const std::string &name) {
  const std::string path = normalise(name);
  if (const Fault *fault = record(makeCall(CallKind::ProbeName, path))) {
    if (fault->cause == FailureCause::NotFound)
      return {NameKind::Missing, FailureCause::None};
    return {NameKind::Missing, fault->cause};
  }
  const auto found = files_.find(path);
  if (found != files_.end()) {
    const bool stream = (found->second->pipe && !found->second->pipeNamedAsFile) ||
                        found->second->fileNamedAsStream;
    return {stream ? NameKind::Stream : NameKind::File, FailureCause::None};
  }
  if (std::find(linksToNothing_.begin(), linksToNothing_.end(), path) != linksToNothing_.end())
    return {NameKind::LinkToNothing, FailureCause::None};
  return {directoryExists(path) ? NameKind::File : NameKind::Missing, FailureCause::None};
}

Outcome<FileHandle> FakePlatform::open(const std::string &name, Disposition disposition,
                                       Access access) {
  return openFile(name, disposition, access, false);
}

Outcome<FileHandle> FakePlatform::openOwnFile(const std::string &name, Disposition disposition,
                                              Access access) {
  return openFile(name, disposition, access, true);
}

Outcome<FileHandle> FakePlatform::openFile(const std::string &name, Disposition disposition,
                                           Access access, bool ownFile) {
  const std::string path = normalise(name);
  PlatformCall call = makeCall(CallKind::Open, path);
  call.disposition = disposition;
  call.access = access;
  call.ownFile = ownFile;
  if (const Fault *fault = record(std::move(call)))
    return {0, fault->cause};
  const auto fail = [&](FailureCause cause) -> Outcome<FileHandle> {
    setResult(cause);
    return {0, cause};
  };
  if (name.empty() || name.find('\0') != std::string::npos)
    return fail(FailureCause::InvalidName);
  if (!directoryExists(parentOf(path)))
    return fail(FailureCause::NotFound);
  if (directoryExists(path))
    return fail(FailureCause::AccessDenied);
  if (handles_.size() >= handleLimit_)
    return fail(FailureCause::TooManyOpenFiles);
  auto found = files_.find(path);
  const bool linkToNothing =
      std::find(linksToNothing_.begin(), linksToNothing_.end(), path) != linksToNothing_.end();
  const bool symbolicLink =
      std::find(symbolicLinks_.begin(), symbolicLinks_.end(), path) != symbolicLinks_.end();
  if (disposition == Disposition::CreateNew) {
    if (found != files_.end() || linkToNothing)
      return fail(FailureCause::AlreadyExists);
    found = files_.emplace(path, newFile()).first;
  }
  if (ownFile && (symbolicLink || linkToNothing))
    return fail(FailureCause::LinkedFile);
  if (found == files_.end())
    return fail(FailureCause::NotFound);
  // A device or pipe has no names to count: only a file of several is refused.
  if (ownFile && !found->second->pipe && !found->second->device && nameCountOf(found->second) > 1)
    return fail(FailureCause::LinkedFile);
  if (found->second->heldElsewhere && (allowsWriting(access) || !found->second->heldSharesReading))
    return fail(FailureCause::InUse);
  if (found->second->readOnly && allowsWriting(access))
    return fail(FailureCause::AccessDenied);
  OpenHandle handle;
  handle.kind = HandleKind::File;
  handle.target = path;
  handle.file = found->second;
  handle.access = access;
  return {addHandle(std::move(handle)), FailureCause::None};
}

Outcome<FileHandle> FakePlatform::openDevice(DeviceName device) {
  const std::string target(deviceLogName(device));
  if (const Fault *fault = record(makeCall(CallKind::OpenDevice, target)))
    return {0, fault->cause};
  if (!devicePresent_[device]) {
    setResult(FailureCause::NotFound);
    return {0, FailureCause::NotFound};
  }
  // Devices and files share one limit because both live in handles_.
  if (handles_.size() >= handleLimit_) {
    setResult(FailureCause::TooManyOpenFiles);
    return {0, FailureCause::TooManyOpenFiles};
  }
  OpenHandle handle;
  handle.kind = HandleKind::Device;
  handle.target = target;
  handle.device = device;
  return {addHandle(std::move(handle)), FailureCause::None};
}

std::optional<FileIdentity> FakePlatform::probeIdentity(const std::string &name) {
  const std::string path = normalise(name);
  if (record(makeCall(CallKind::ProbeIdentity, path)))
    return std::nullopt;
  const auto found = files_.find(path);
  if (found != files_.end() && (found->second->fileNamedAsStream || found->second->probesAsDevice))
    return std::nullopt;
  if (found != files_.end())
    return FileIdentity{DISK_VOLUME, found->second->index};
  // A folder has an identity of its own, apart from every file's.
  const auto folder = std::find(directories_.begin(), directories_.end(), path);
  if (folder == directories_.end())
    return std::nullopt;
  return FileIdentity{DISK_VOLUME, FOLDER_INDEX_BASE +
                                       static_cast<std::uint64_t>(folder - directories_.begin())};
}

void FakePlatform::refuseIdentityProbe(std::string_view name, FailureCause cause) {
  refusedIdentityProbes_[normalise(name)] = cause;
}

Outcome<FileIdentity> FakePlatform::queryIdentity(const std::string &name) {
  const std::string path = normalise(name);
  const auto found = files_.find(path);
  if (found != files_.end() && found->second->fileNamedAsStream) {
    record(makeCall(CallKind::ProbeIdentity, path));
    return {{}, FailureCause::NotFound};
  }
  if (found != files_.end() && found->second->probesAsDevice) {
    record(makeCall(CallKind::ProbeIdentity, path));
    return {{}, FailureCause::IsDevice};
  }
  const auto refused = refusedIdentityProbes_.find(path);
  if (refused == refusedIdentityProbes_.end())
    return Platform::queryIdentity(name);
  record(makeCall(CallKind::ProbeIdentity, path));
  return {{}, refused->second};
}

Outcome<FileIdentity> FakePlatform::identify(FileHandle handle) {
  if (const Fault *fault = record(makeCall(CallKind::Identify, targetOf(handle))))
    return {{}, fault->cause};
  const OpenHandle *open = findHandle(handle);
  if (!open) {
    setResult(FailureCause::InvalidName);
    return {{}, FailureCause::InvalidName};
  }
  // The same pair that probeIdentity gives for the name, so a file can be recognised whether it is
  // asked by name or by handle.
  if (open->kind == HandleKind::File)
    return {FileIdentity{DISK_VOLUME, open->file->index}, FailureCause::None};
  // Devices are numbered from 100 up and the streams by their own values 0 to 2, which keeps the
  // two groups apart on their common volume.
  if (open->kind == HandleKind::Device)
    return {FileIdentity{DEVICE_VOLUME, 100 + static_cast<std::uint64_t>(open->device)},
            FailureCause::None};
  return {FileIdentity{DEVICE_VOLUME, static_cast<std::uint64_t>(open->stream)},
          FailureCause::None};
}

textio::OpenedKind FakePlatform::openedKind(FileHandle handle) {
  // The fault is not looked at: a call of this kind is logged and counted, but cannot be made to
  // fail.
  record(makeCall(CallKind::OpenedKind, targetOf(handle)));
  const OpenHandle *open = findHandle(handle);
  if (!open || open->kind != HandleKind::File)
    return textio::OpenedKind::File;
  if (open->file->device)
    return textio::OpenedKind::Device;
  return open->file->pipe ? textio::OpenedKind::Stream : textio::OpenedKind::File;
}

LockOutcome FakePlatform::lockFile(FileHandle handle, bool wait) {
  PlatformCall call = makeCall(CallKind::LockFile, targetOf(handle));
  // The wait flag is logged in the count, 1 for a waiting call and 0 for one that does not wait.
  call.count = wait ? 1 : 0;
  if (record(std::move(call)))
    return LockOutcome::Unsupported;
  const OpenHandle *open = findHandle(handle);
  if (locksUnsupported_ || !open || open->kind != HandleKind::File)
    return LockOutcome::Unsupported;
  if (open->file->lockedElsewhere && !wait)
    return LockOutcome::HeldByAnother;
  // Nothing blocks here: a waiting call behaves as if the other holder had let go in the meantime,
  // and later calls find the lock free.
  open->file->lockedElsewhere = false;
  return LockOutcome::Held;
}

// --- Disk files ---

Outcome<std::size_t> FakePlatform::readAt(FileHandle handle, std::uint64_t offset, char *buffer,
                                          std::size_t count) {
  if (const Fault *fault = record(makeCall(CallKind::ReadAt, targetOf(handle), offset, count)))
    return {0, fault->cause};
  const OpenHandle *open = findHandle(handle);
  if (!open || open->kind != HandleKind::File || !allowsReading(open->access)) {
    setResult(FailureCause::AccessDenied);
    return {0, FailureCause::AccessDenied};
  }
  const FileNode &file = *open->file;
  if (file.pipe) {
    setResult(FailureCause::Other);
    return {0, FailureCause::Other};
  }
  // Reading at or behind the end succeeds with zero bytes, which is how the caller sees the end of
  // the file. It also keeps the subtraction below from wrapping.
  if (offset >= file.size())
    return {0, FailureCause::None};
  // The minimum is taken in 64 bits before narrowing, so offsets beyond 4 GiB stay exact. With
  // size 10, offset 8 and count 512, two bytes are available.
  const std::size_t available =
      static_cast<std::size_t>(std::min<std::uint64_t>(count, file.size() - offset));
  for (std::size_t index = 0; index < available; ++index) {
    const std::uint64_t at = offset + index;
    buffer[index] = at < file.base ? '\0' : file.bytes[static_cast<std::size_t>(at - file.base)];
  }
  return {available, FailureCause::None};
}

FailureCause FakePlatform::writeAt(FileHandle handle, std::uint64_t offset, const char *data,
                                   std::size_t count) {
  if (const Fault *fault = record(
          makeCall(CallKind::WriteAt, targetOf(handle), offset, count, std::string(data, count)))) {
    if (fault->bytesStored > 0)
      storeAt(handle, offset, data, std::min(count, fault->bytesStored));
    return fault->cause;
  }
  return storeAt(handle, offset, data, count);
}

FailureCause FakePlatform::storeAt(FileHandle handle, std::uint64_t offset, const char *data,
                                   std::size_t count) {
  const OpenHandle *open = findHandle(handle);
  if (!open || open->kind != HandleKind::File || !allowsWriting(open->access)) {
    setResult(FailureCause::AccessDenied);
    return FailureCause::AccessDenied;
  }
  FileNode &file = *open->file;
  if (file.pipe) {
    setResult(FailureCause::Other);
    return FailureCause::Other;
  }
  // Writing far behind the end of a file with nothing stored starts a sparse one.
  if (file.bytes.empty() && offset > file.base)
    file.base = offset;
  if (offset < file.base) {
    if (file.base - offset > MATERIALISE_LIMIT)
      throw std::logic_error("writeAt: too far below the stored part of a sparse file");
    file.bytes.insert(0, static_cast<std::size_t>(file.base - offset), '\0');
    file.base = offset;
  }
  const std::size_t at = static_cast<std::size_t>(offset - file.base);
  if (file.bytes.size() < at + count)
    file.bytes.resize(at + count, '\0');
  file.bytes.replace(at, count, data, count);
  return FailureCause::None;
}

Outcome<std::uint64_t> FakePlatform::fileSize(FileHandle handle) {
  if (const Fault *fault = record(makeCall(CallKind::FileSize, targetOf(handle))))
    return {0, fault->cause};
  const OpenHandle *open = findHandle(handle);
  if (!open || open->kind != HandleKind::File) {
    setResult(FailureCause::Other);
    return {0, FailureCause::Other};
  }
  const FileNode &file = *open->file;
  return {file.pipe || file.sizeless ? 0 : file.size(), FailureCause::None};
}

FailureCause FakePlatform::truncate(FileHandle handle, std::uint64_t length) {
  if (const Fault *fault = record(makeCall(CallKind::Truncate, targetOf(handle), length)))
    return fault->cause;
  const OpenHandle *open = findHandle(handle);
  if (!open || open->kind != HandleKind::File || !allowsWriting(open->access)) {
    setResult(FailureCause::AccessDenied);
    return FailureCause::AccessDenied;
  }
  FileNode &file = *open->file;
  // A cut at or below the base leaves nothing stored, and the base alone carries the length: base
  // 100 cut to 40 is a file of 40 zeros. After a cut to 0, a write at a far offset can therefore
  // start a sparse file again.
  if (length <= file.base) {
    file.base = length;
    file.bytes.clear();
    return FailureCause::None;
  }
  file.bytes.resize(static_cast<std::size_t>(length - file.base), '\0');
  return FailureCause::None;
}

FailureCause FakePlatform::close(FileHandle handle) {
  // A handle closed while an interrupt would still cut it: the system could
  // give its number to another file, which the interrupt would then cut.
  if (interruptCuts_.count(handle) > 0)
    throw std::logic_error("close: " + targetOf(handle) + " is still to be cut at an interrupt");
  const Fault *fault = record(makeCall(CallKind::Close, targetOf(handle)));
  // A handle is gone after its close, whether or not the close reported a failure.
  const bool known = handles_.erase(handle) > 0 || streams_.count(handle) > 0;
  if (fault)
    return fault->cause;
  if (!known) {
    setResult(FailureCause::Other);
    return FailureCause::Other;
  }
  return FailureCause::None;
}

// --- Streams ---

FileHandle FakePlatform::standardStream(StandardStream stream) {
  const bool toError = stream == StandardStream::Output && standardOutputToError_;
  const FileHandle handle = static_cast<FileHandle>(toError ? StandardStream::Error : stream);
  record(makeCall(CallKind::StandardStream, streams_.at(handle).target));
  return handle;
}

std::optional<FileIdentity> FakePlatform::standardFileIdentity(StandardStream stream) {
  if (record(makeCall(CallKind::StandardFileIdentity,
                      streams_.at(static_cast<FileHandle>(stream)).target)))
    return std::nullopt;
  const auto found = standardStreamFile_.find(stream);
  if (found == standardStreamFile_.end() || found->second->pipe)
    return std::nullopt;
  return FileIdentity{DISK_VOLUME, found->second->index};
}

std::optional<FileIdentity> FakePlatform::standardStreamIdentity(StandardStream stream) {
  const auto found = standardStreamFile_.find(stream);
  if (found == standardStreamFile_.end())
    return std::nullopt;
  return FileIdentity{DISK_VOLUME, found->second->index};
}

std::uint64_t FakePlatform::monotonicMilliseconds() {
  ++clockReadings_;
  const std::uint64_t now = clock_;
  clock_ += clockStep_;
  return now;
}

bool FakePlatform::isCharacterDevice(FileHandle handle) {
  // A fault turns the answer into false, the same as for a file or an unknown handle.
  if (record(makeCall(CallKind::IsCharacterDevice, targetOf(handle))))
    return false;
  const OpenHandle *open = findHandle(handle);
  if (!open)
    return false;
  if (open->kind == HandleKind::Device)
    return true;
  if (open->kind == HandleKind::Stream)
    return characterDevice_[open->stream];
  return false;
}

Outcome<std::size_t> FakePlatform::read(FileHandle handle, char *buffer, std::size_t count) {
  if (const Fault *fault = record(makeCall(CallKind::Read, targetOf(handle), 0, count)))
    return {0, fault->cause};
  const OpenHandle *open = findHandle(handle);
  if (open && open->kind == HandleKind::File && open->file->pipe) {
    if (!allowsReading(open->access)) {
      setResult(FailureCause::AccessDenied);
      return {0, FailureCause::AccessDenied};
    }
    FileNode &pipe = *open->file;
    if (pipe.nextChunk >= pipe.chunks.size())
      return {0, FailureCause::None};
    std::string &chunk = pipe.chunks[pipe.nextChunk];
    // One read takes from one chunk at most. From "abcdef" a read of 4 gives "abcd" and the next
    // gives "ef", even if more chunks follow, so callers meet the short reads of a real pipe. The
    // chunks are used up for every handle on the pipe.
    const std::size_t taken = std::min(count, chunk.size());
    std::copy_n(chunk.data(), taken, buffer);
    chunk.erase(0, taken);
    if (chunk.empty())
      ++pipe.nextChunk;
    return {taken, FailureCause::None};
  }
  if (!open || open->kind == HandleKind::File) {
    setResult(FailureCause::Other);
    return {0, FailureCause::Other};
  }
  // Devices and the two output streams read as being at their end at once, without an error.
  if (open->kind == HandleKind::Device || open->stream != StandardStream::Input)
    return {0, FailureCause::None};
  if (nextChunk_ >= standardInput_.size())
    return {0, FailureCause::None};
  std::string &chunk = standardInput_[nextChunk_];
  const std::size_t taken = std::min(count, chunk.size());
  std::copy_n(chunk.data(), taken, buffer);
  chunk.erase(0, taken);
  if (chunk.empty())
    ++nextChunk_;
  return {taken, FailureCause::None};
}

Outcome<std::size_t> FakePlatform::write(FileHandle handle, const char *data, std::size_t count) {
  const Fault *fault =
      record(makeCall(CallKind::Write, targetOf(handle), 0, count, std::string(data, count)));
  const OpenHandle *open = findHandle(handle);
  // A device reached by a path keeps what it is given, as a pipe does.
  const bool toPipe =
      open && open->kind == HandleKind::File && (open->file->pipe || open->file->device);
  if (!open || (open->kind == HandleKind::File && !toPipe)) {
    setResult(FailureCause::Other);
    return {0, FailureCause::Other};
  }
  if (toPipe && !allowsWriting(open->access)) {
    setResult(FailureCause::AccessDenied);
    return {0, FailureCause::AccessDenied};
  }
  // A failing write may still have put out its first bytes. With count 5 and bytesWritten 1, one
  // byte reaches the sink and the caller gets 1 together with the cause, while the log keeps all
  // five. That is why the fault is not returned at once above.
  const std::size_t written = fault ? std::min(count, fault->bytesWritten) : count;
  // Stays null for the standard input stream: bytes written there are dropped but still counted as
  // written.
  std::string *sink = nullptr;
  if (toPipe)
    sink = &open->file->bytes;
  else if (open->kind == HandleKind::Device)
    sink = &deviceOutput_[open->device];
  else if (open->stream == StandardStream::Output)
    sink = &standardOutput_;
  else if (open->stream == StandardStream::Error)
    sink = &standardError_;
  if (sink)
    sink->append(data, written);
  return {written, fault ? fault->cause : FailureCause::None};
}

// --- Names as text ---

std::string FakePlatform::nameText(std::string name) {
  // Without a conversion set, the name is handed back unchanged.
  return nameText_ ? nameText_(std::move(name)) : name;
}

// --- The process ---

std::size_t FakePlatform::argumentCount() {
  record(makeCall(CallKind::ArgumentCount, ""));
  return arguments_.size();
}

std::string FakePlatform::argument(std::size_t index) {
  // The index is logged as the offset, and the target stays empty. An index past the last argument
  // makes the at() below throw std::out_of_range.
  record(makeCall(CallKind::Argument, "", index));
  return arguments_.at(index);
}

void FakePlatform::dropArgument(std::size_t index) {
  if (index < arguments_.size())
    arguments_.erase(arguments_.begin() + static_cast<std::ptrdiff_t>(index));
}

} // namespace testing_support
