// A record source over a byte string, for feeding the free-format reader in
// memory, with the console's record ends: a record ends at its first CR or
// LF, and its end runs on through the next LF. All of the string is in
// memory; running out of bytes is the end of input, as on the console.
#pragma once

#include <string>

#include "textio/record_source.h"

namespace testing_support {

class StringRecordSource : public textio::RecordSource {
public:
  explicit StringRecordSource(std::string bytes, std::string name = "CON");
  StringRecordSource(const StringRecordSource &) = delete;
  StringRecordSource &operator=(const StringRecordSource &) = delete;

  bool bringMoreOfRecord() override;
  void skipRestOfRecord() override;
  void dropFirstByteOfRecord() override;

  // What has not been read yet.
  std::string rest() const { return bytes_.substr(position()); }

protected:
  std::size_t position() const { return static_cast<std::size_t>(viewNext() - bytes_.data()); }
  [[noreturn]] void stopAtEndOfInput() const;

  std::string bytes_;
  std::string name_;

private:
  void viewFrom(std::size_t position);
};

} // namespace testing_support
