// The files that an ending interrupt cuts, each to a length of its own: a
// small table of fixed size that the program's thread fills and that a
// signal handler, or the console's control handler with that thread
// stopped, reads. Lock-free atomics only, no allocation and no lock, so
// that reading it is safe inside a signal handler.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>

namespace textio {

// How many files an interrupt can cut at once: the report and its tables,
// with room to spare.
inline constexpr std::size_t INTERRUPT_CUT_FILES = 8;

// Handle is the system's own (a descriptor, a Win32 handle as an integer);
// none is the value that names no file.
template <typename Handle, Handle None> class InterruptCuts {
public:
  static_assert(std::atomic<Handle>::is_always_lock_free &&
                std::atomic<std::uint64_t>::is_always_lock_free);

  // From now on the file of handle is cut to length; called again, the
  // length moves. A file beyond the table's room is not cut: false.
  // Invariant for the reader: a slot's length is stored before its handle,
  // so a slot that names a file always has that file's length.
  bool cut(Handle handle, std::uint64_t length) {
    if (Slot *held = slotOf(handle)) {
      held->length.store(length);
      return true;
    }
    Slot *free = slotOf(None);
    if (free == nullptr)
      return false;
    free->length.store(length);
    free->handle.store(handle);
    return true;
  }
  // The file of handle is not cut any more: before the handle is closed.
  void stop(Handle handle) {
    if (Slot *held = slotOf(handle))
      held->handle.store(None);
  }
  // cutFile(handle, length) for every file to be cut; safe in a handler
  // when cutFile is.
  template <typename CutFile> void cutEach(CutFile cutFile) const {
    for (const Slot &slot : slots_) {
      const Handle handle = slot.handle.load();
      if (handle != None)
        cutFile(handle, slot.length.load());
    }
  }

private:
  struct Slot {
    std::atomic<Handle> handle{None};
    std::atomic<std::uint64_t> length{0};
  };
  Slot *slotOf(Handle handle) {
    for (Slot &slot : slots_) {
      if (slot.handle.load() == handle)
        return &slot;
    }
    return nullptr;
  }
  std::array<Slot, INTERRUPT_CUT_FILES> slots_;
};

} // namespace textio
