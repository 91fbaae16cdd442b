// The string record source: the console's record ends over bytes in memory.
#include "support/string_record_source.h"

#include "textio/error_stop.h"
#include "textio/record_end.h"

namespace testing_support {

StringRecordSource::StringRecordSource(std::string bytes, std::string name)
    : bytes_(std::move(bytes)), name_(std::move(name)) {
  setSourceName(name_);
  viewFrom(0);
}

void StringRecordSource::stopAtEndOfInput() const {
  textio::errorStop(textio::ErrorNumber::EndOfInput, textio::Statement::Read, name_);
}

void StringRecordSource::viewFrom(std::size_t position) {
  const std::string_view unread = std::string_view(bytes_).substr(position);
  const std::size_t end = textio::record_end::firstEndIn(unread);
  setRecordView(unread.data(), unread.data() + end, end < unread.size());
}

// Every byte is in memory already: a record without an end has run out.
bool StringRecordSource::bringMoreOfRecord() {
  stopAtEndOfInput();
}

void StringRecordSource::skipRestOfRecord() {
  const std::size_t lineFeed = bytes_.find('\n', position());
  if (lineFeed == std::string::npos) {
    viewFrom(bytes_.size());
    stopAtEndOfInput();
  }
  viewFrom(lineFeed + 1);
}

void StringRecordSource::dropFirstByteOfRecord() {
  if (position() == bytes_.size())
    stopAtEndOfInput();
  viewFrom(position() + 1);
}

} // namespace testing_support
