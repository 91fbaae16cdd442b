// The test of a file's first line that carries anything against the start
// of a GSI line, made on the bytes as they are read.
#include "convert/survey_file.h"

#include <string>

#include "convert/gsi_line.h"
#include "textio/record_end.h"

namespace convert {
namespace {

// The line ends are the record ends that every reader knows.
bool isLineEnd(char byte) {
  return textio::record_end::isEndByte(byte);
}

bool isBlank(char byte) {
  return byte == ' ' || byte == '\t';
}

// A GSI-8 word up to its sign; a GSI-16 line has '*' before it.
constexpr std::size_t WORD_START_LENGTH = GsiLine::SIGN_COLUMN + 1;

// The bytes read at a time: memory stays this, however far the first line
// with content stands.
constexpr std::size_t BLOCK_BYTES = 64 * 1024;

} // namespace

std::optional<bool> SurveyStart::take(std::string_view bytes) {
  for (const char byte : bytes) {
    switch (phase_) {
    case Phase::ByteOrderMark:
      if (byte == UTF8_BYTE_ORDER_MARK[markBytesMatched_]) {
        if (++markBytesMatched_ == UTF8_BYTE_ORDER_MARK.size())
          phase_ = Phase::Blanks;
        continue;
      }
      // A mark begun and broken off: its bytes start the first line, as
      // no GSI line starts.
      if (markBytesMatched_ > 0)
        return false;
      phase_ = Phase::Blanks;
      [[fallthrough]];
    case Phase::Blanks:
      if (isLineEnd(byte)) {
        blankOnLine_ = false;
        continue;
      }
      if (isBlank(byte)) {
        blankOnLine_ = true;
        continue;
      }
      if (blankOnLine_)
        return false;
      phase_ = Phase::FirstLine;
      [[fallthrough]];
    case Phase::FirstLine:
      if (isLineEnd(byte))
        return headBeginsAsGsiLine();
      head_[headLength_++] = byte;
      if (headLength_ == (head_[0] == '*' ? WORD_START_LENGTH + 1 : WORD_START_LENGTH))
        return headBeginsAsGsiLine();
      continue;
    }
  }
  return std::nullopt;
}

bool SurveyStart::atEnd() const {
  return phase_ == Phase::FirstLine && headBeginsAsGsiLine();
}

bool SurveyStart::headBeginsAsGsiLine() const {
  std::string_view head(head_.data(), headLength_);
  if (head.starts_with('*'))
    head.remove_prefix(1);
  return head.size() == WORD_START_LENGTH && GsiLine::hasWordIndex(head.data()) &&
         GsiLine::hasSign(head.data());
}

bool beginsAsGsiFile(std::string_view bytes) {
  SurveyStart start;
  return start.take(bytes).value_or(start.atEnd());
}

bool beginsAsGsiFile(const textio::ReadNextBytes &readNext) {
  SurveyStart start;
  std::string block(BLOCK_BYTES, '\0');
  for (;;) {
    const std::size_t count = readNext(block);
    if (count == 0)
      return start.atEnd();
    if (const std::optional<bool> verdict = start.take(std::string_view(block.data(), count)))
      return *verdict;
  }
}

} // namespace convert
