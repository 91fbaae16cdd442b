// A record source over a byte string that, like a unit, offers the rest of
// its current block as buffered bytes, so that the reader's shortcuts over
// buffered bytes can be checked against its byte-at-a-time reading.
#pragma once

#include <algorithm>
#include <string>

#include "support/string_record_source.h"
#include "textio/error_stop.h"

namespace testing_support {

// A byte string that offers its bytes up to the end of the current block of
// blockSize (none for 0), the way a unit offers the rest of its buffer
// before a refill. Asking for the byte at failAt fails as a refill can.
class WindowedSource : public StringRecordSource {
public:
  WindowedSource(std::string bytes, std::size_t blockSize, std::size_t failAt = std::string::npos)
      : StringRecordSource(bytes, "scratch"), bytes_(std::move(bytes)), blockSize_(blockSize),
        failAt_(failAt) {}

  char nextChar() override {
    if (position_ == failAt_)
      throw textio::ErrorStop(textio::ErrorNumber::ReadFailed, textio::Statement::Read, "scratch");
    const char byte = StringRecordSource::nextChar();
    ++position_;
    return byte;
  }
  void unreadChar() override {
    StringRecordSource::unreadChar();
    --position_;
  }
  void skipRestOfRecord() override {
    while (nextChar() != '\n') {
    }
  }
  std::string_view bufferedBytes() override {
    if (blockSize_ == 0)
      return {};
    const std::size_t blockEnd = std::min((position_ / blockSize_ + 1) * blockSize_, bytes_.size());
    return std::string_view(bytes_).substr(position_, blockEnd - position_);
  }
  void skipBufferedBytes(std::size_t count) override {
    for (; count > 0; --count)
      nextChar();
  }

private:
  std::string bytes_;
  std::size_t blockSize_;
  std::size_t failAt_;
  std::size_t position_ = 0;
};

} // namespace testing_support
