// A unit's input taken one byte at a time, as a formatted read of characters
// takes it: every record end as one LF, and the byte just taken given back
// once. Tests read a source this way to see the bytes it delivers, and
// compare its bulk paths with it.
#pragma once

#include "textio/record_source.h"

namespace testing_support {

class ByteAtATime {
public:
  explicit ByteAtATime(textio::RecordSource &source) : source_(source) {}

  char nextChar() {
    if (givenBack_) {
      givenBack_ = false;
      return last_;
    }
    while (source_.recordBytes().empty()) {
      if (source_.recordEndsHere()) {
        source_.skipRestOfRecord();
        return last_ = '\n';
      }
      source_.bringMoreOfRecord();
    }
    last_ = source_.recordBytes().front();
    source_.consume(1);
    return last_;
  }
  void unreadChar() { givenBack_ = true; }
  // The rest of the record dropped, up to and including its end.
  void skipRestOfRecord() {
    const bool endGivenBack = givenBack_ && last_ == '\n';
    givenBack_ = false;
    if (!endGivenBack)
      source_.skipRestOfRecord();
  }

private:
  textio::RecordSource &source_;
  char last_ = 0;
  bool givenBack_ = false;
};

} // namespace testing_support
