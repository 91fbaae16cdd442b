// A record source over a byte string that reads it as a unit reads a disk
// file: a record ends at its first CR or LF, a CR LF is one record end, and
// nextChar gives each record end as one LF. Like a unit it offers the rest
// of its current block as buffered bytes, so that the reader's tiers
// over buffered bytes can be checked against its byte-at-a-time reading
// (block size 0: none, every byte comes through nextChar).
#pragma once

#include <algorithm>
#include <string>

#include "support/string_record_source.h"
#include "textio/error_stop.h"

namespace testing_support {

// Asking for the byte at failAt fails as a refill can.
class WindowedSource : public StringRecordSource {
public:
  WindowedSource(std::string bytes, std::size_t blockSize, std::size_t failAt = std::string::npos)
      : StringRecordSource(std::move(bytes), "scratch"), blockSize_(blockSize), failAt_(failAt) {}

  char nextChar() override {
    lastStart_ = position_;
    const char byte = takeByte();
    if (byte != '\r' && byte != '\n')
      return byte;
    if (byte == '\r' && position_ < bytes_.size() && bytes_[position_] == '\n')
      takeByte();
    return '\n';
  }
  void unreadChar() override { position_ = lastStart_; }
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
    for (const std::size_t end = position_ + count; position_ < end;)
      takeByte();
  }

private:
  char takeByte() {
    if (position_ == failAt_)
      throw textio::ErrorStop(textio::ErrorNumber::ReadFailed, textio::Statement::Read, "scratch");
    return StringRecordSource::nextChar();
  }

  std::size_t blockSize_;
  std::size_t failAt_;
  std::size_t lastStart_ = 0;
};

} // namespace testing_support
