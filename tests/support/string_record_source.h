// A record source over a byte string, for feeding the free-format reader in
// memory. Running out of bytes is the end of input, as on a unit.
#pragma once

#include <string>

#include "textio/record_source.h"

namespace testing_support {

class StringRecordSource : public textio::RecordSource {
public:
  explicit StringRecordSource(std::string bytes, std::string name = "CON")
      : bytes_(std::move(bytes)), name_(std::move(name)) {}

  char nextChar() override;
  void unreadChar() override;
  void skipRestOfRecord() override;
  std::string_view name() const override { return name_; }

  // What has not been read yet.
  std::string rest() const { return bytes_.substr(position_); }

protected:
  std::string bytes_;
  std::string name_;
  std::size_t position_ = 0;
};

} // namespace testing_support
