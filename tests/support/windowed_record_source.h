// A record source over a byte string that reads it as a disk unit does: a
// record ends at its first CR or LF, a CR LF being one record end, and the
// bytes come into memory a block of blockSize at a time (0: one byte at a
// time), so that a CR at a block's end waits for the next block to say
// whether an LF follows. Running out of bytes is the end of input. Bringing
// the block that starts at failAt fails as a refill can.
#pragma once

#include <algorithm>
#include <string>

#include "support/string_record_source.h"
#include "textio/error_stop.h"

namespace testing_support {

class WindowedSource : public StringRecordSource {
public:
  WindowedSource(std::string bytes, std::size_t blockSize, std::size_t failAt = std::string::npos)
      : StringRecordSource(std::move(bytes), "scratch"),
        blockSize_(std::max<std::size_t>(blockSize, 1)), failAt_(failAt) {
    viewRecordAt(0);
  }

  bool bringMoreOfRecord() override {
    for (;;) {
      if (inMemory_ == bytes_.size())
        stopAtEndOfInput();
      if (inMemory_ == failAt_)
        throw textio::ErrorStop(textio::ErrorNumber::ReadFailed, textio::Statement::Read,
                                "scratch");
      inMemory_ = std::min(inMemory_ + blockSize_, bytes_.size());
      viewRecordAt(position());
      if (!recordBytes().empty())
        return true;
      if (recordEndsHere())
        return false;
    }
  }
  void skipRestOfRecord() override {
    while (!recordEndsHere()) {
      consume(recordBytes().size());
      bringMoreOfRecord();
    }
    viewRecordAt(position() + recordBytes().size() + endLength_);
  }
  void dropFirstByteOfRecord() override { RecordSource::dropFirstByteOfRecord(); }

private:
  void viewRecordAt(std::size_t at) {
    const std::string_view unread(bytes_.data() + at, inMemory_ - at);
    const std::size_t end = std::min(unread.find_first_of("\r\n"), unread.size());
    endLength_ = 1;
    bool ends = end < unread.size();
    if (ends && unread[end] == '\r') {
      if (end + 1 < unread.size())
        endLength_ = unread[end + 1] == '\n' ? 2 : 1;
      else
        ends = inMemory_ == bytes_.size();
    }
    setRecordView(unread.data(), unread.data() + end, ends);
  }

  std::size_t blockSize_;
  std::size_t failAt_;
  std::size_t inMemory_ = 0;
  std::size_t endLength_ = 0;
};

} // namespace testing_support
