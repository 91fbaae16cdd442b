#include "support/string_record_source.h"

#include "textio/error_stop.h"

namespace testing_support {

char StringRecordSource::nextChar() {
  if (position_ >= bytes_.size())
    textio::errorStop(textio::ErrorNumber::EndOfInput, textio::Statement::Read, name_);
  return bytes_[position_++];
}

void StringRecordSource::unreadChar() {
  --position_;
}

void StringRecordSource::skipRestOfRecord() {
  while (nextChar() != '\n') {
  }
}

} // namespace testing_support
