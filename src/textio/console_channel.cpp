// The console channel. Output records go to standard output at once, one
// platform write each, so a prompt is on the screen before the read waits.
// Input comes in reads of up to 132 bytes: a typed line on a terminal, any
// piece of the data when standard input is redirected.
#include "textio/console_channel.h"

#include <algorithm>

#include "textio/console_record.h"
#include "textio/error_stop.h"
#include "textio/platform/process.h"
#include "textio/record_end.h"
#include "textio/unit_errors.h"
#include "textio/unit_names.h"

namespace textio {
namespace {

constexpr char CONTROL_Z = 26;
constexpr std::size_t TYPED_ANSWER_READ = 260;
// What is kept of an answer to the name question, from its first byte that
// is not a blank. An answer that has more than blanks beyond it is longer
// than any name, and is refused as a whole rather than cut.
constexpr std::size_t ANSWER_LIMIT = 1024;
static_assert(ANSWER_LIMIT > MAX_FILE_NAME_LENGTH);
constexpr std::string_view NAME_PROMPT =
    "File name missing or blank - please enter file name\r\nUNIT ";
constexpr std::string_view UTF8_BYTE_ORDER_MARK = "\xEF\xBB\xBF";

// A read of three bytes or more whose third byte from the end is Ctrl-Z:
// the line that Ctrl-Z and then Enter gives at a console.
bool endsWithControlZLine(std::string_view received) {
  return received.size() >= 3 && received[received.size() - 3] == CONTROL_Z;
}

} // namespace

// An answer to the name question as it arrives: leading blanks dropped, at
// most ANSWER_LIMIT bytes kept.
class AnswerText {
public:
  explicit AnswerText(std::string_view bytes = {}) { append(bytes); }
  void append(std::string_view bytes) {
    for (const char byte : bytes) {
      if (byte == ' ' && text_.empty())
        continue;
      if (text_.size() < ANSWER_LIMIT)
        text_ += byte;
      else if (byte != ' ')
        tooLong_ = true;
    }
  }
  // The answer, which the open refuses when it had more than it kept.
  std::string take() {
    if (tooLong_)
      errorStop(ErrorNumber::InvalidName, Statement::Open, text_);
    return std::move(text_);
  }

private:
  std::string text_;
  bool tooLong_ = false;
};

Console::Console(Platform &platform) : platform_(platform) {
  setSourceName(CONSOLE_NAME);
  FileHandle standardInput = platform.standardStream(StandardStream::Input);
  FileHandle standardOutput = platform.standardStream(StandardStream::Output);
  inputIsCharacterDevice_ = platform.isCharacterDevice(standardInput);
  bool outputIsCharacterDevice = platform.isCharacterDevice(standardOutput);
  input_ = &shared_;
  output_ = &shared_;
  viewRecordFrom(0);
  if (inputIsCharacterDevice_ && outputIsCharacterDevice)
    return;
  output_ = &separateOutput_;
}

std::size_t Console::inputPosition() const {
  return static_cast<std::size_t>(viewNext() - input_->buffer);
}

// The record at position in the input buffer, by the console's record ends.
void Console::viewRecordFrom(std::size_t position) {
  const auto filled = static_cast<std::size_t>(input_->end + 1);
  const std::string_view unread(input_->buffer + position, filled - position);
  const std::size_t end = record_end::firstEndIn(unread);
  setRecordView(unread.data(), unread.data() + end, end < unread.size());
}

void Console::writeToStandardOutput(std::string_view bytes) {
  if (bytes.empty())
    return;
  const Outcome<std::size_t> written =
      platform_.write(platform_.standardStream(StandardStream::Output), bytes.data(), bytes.size());
  lineOpen_ = !bytes.ends_with('\n');
  if (const std::optional<ErrorNumber> number = consoleWriteErrorFor(written))
    errorStop(*number, Statement::Write, CONSOLE_NAME);
}

void Console::writeConsoleRecord(std::string_view record, FormatEnd formatEnd) {
  std::string bytes;
  renderConsoleRecord(record, formatEnd, output_->record, bytes);
  writeToStandardOutput(bytes);
}

void Console::beginConsoleRead() {
  ConsoleChannel &channel = *input_;
  if (!channel.record.lineEndPending)
    return;
  // Only the shared channel gets here: the read follows a write on it.
  if (!channel.record.skipCarriageControl)
    writeToStandardOutput("\r\n");
  channel.record.skipCarriageControl = false;
  channel.end = -1;
  viewRecordFrom(0);
}

std::size_t Console::readStandardInput(char *buffer, std::size_t count) {
  const Outcome<std::size_t> received = endOfInputAtBrokenPipe(
      platform_.read(platform_.standardStream(StandardStream::Input), buffer, count));
  if (!received.succeeded())
    errorStop(ErrorNumber::ReadFailed, Statement::Read, CONSOLE_NAME);
  return std::min(received.value, count);
}

void Console::endOfInput() {
  inputEnded_ = true;
  input_->end = -1;
  viewRecordFrom(0);
  errorStop(ErrorNumber::EndOfInput, Statement::Read, CONSOLE_NAME);
}

std::size_t Console::readRedirectedInput(char *buffer, std::size_t count) {
  if (!utf16_)
    return readStandardInput(buffer, count);
  char bytes[CONSOLE_LINE_SIZE];
  while (!utf16_->hasText() && !utf16BytesEnded_) {
    const std::size_t received = readStandardInput(bytes, sizeof bytes);
    if (received == 0) {
      utf16_->finish();
      utf16BytesEnded_ = true;
    } else {
      utf16_->feed(std::string_view(bytes, received));
    }
  }
  return utf16_->take(buffer, count);
}

std::size_t Console::decodedWhenUtf16(std::size_t count) {
  // Notepad's "UTF-16 LE" and PowerShell 5.1's > write every character in
  // two bytes: read as bytes, a name would hold a NUL after each letter.
  // A pipe may hand over the mark's first byte alone.
  ConsoleChannel &channel = *input_;
  while (count < UTF16_BYTE_ORDER_MARK_SIZE && !endBehindBuffer_) {
    const std::size_t more = readStandardInput(channel.buffer + count, CONSOLE_LINE_SIZE - count);
    if (more == 0)
      endBehindBuffer_ = true;
    count += more;
  }
  const std::optional<ByteOrder> order = utf16ByteOrder(std::string_view(channel.buffer, count));
  if (!order)
    return count;
  utf16_.emplace(*order);
  utf16_->feed(std::string_view(channel.buffer, count).substr(UTF16_BYTE_ORDER_MARK_SIZE));
  // The end of the bytes is not yet the end of the text they decode to.
  if (endBehindBuffer_) {
    utf16_->finish();
    utf16BytesEnded_ = true;
    endBehindBuffer_ = false;
  }
  count = readRedirectedInput(channel.buffer, CONSOLE_LINE_SIZE);
  if (count == 0)
    endOfInput();
  return count;
}

std::size_t Console::topUpRedirectedPiece(std::size_t count) {
  ConsoleChannel &channel = *input_;
  // A pipe may hand over a line in pieces. Only the end of the data may
  // complete a line with a supplied line end; a piece is topped up instead,
  // so that a name is never cut where a read happened to stop.
  while (!endBehindBuffer_ && count < CONSOLE_LINE_SIZE && channel.buffer[count - 1] != '\n') {
    const std::size_t more = readRedirectedInput(channel.buffer + count, CONSOLE_LINE_SIZE - count);
    if (more == 0)
      endBehindBuffer_ = true;
    count += more;
  }
  return count;
}

std::size_t Console::withoutByteOrderMark(std::size_t count) {
  // Notepad and PowerShell open a UTF-8 file with the mark; it is no part
  // of the first answer. What follows it is topped up again, so that the
  // piece is as long as it would have been without the mark.
  ConsoleChannel &channel = *input_;
  const std::string_view start(channel.buffer, count);
  if (!start.starts_with(UTF8_BYTE_ORDER_MARK))
    return count;
  count -= UTF8_BYTE_ORDER_MARK.size();
  std::copy(channel.buffer + UTF8_BYTE_ORDER_MARK.size(),
            channel.buffer + UTF8_BYTE_ORDER_MARK.size() + count, channel.buffer);
  if (count == 0) {
    if (endBehindBuffer_)
      endOfInput();
    count = readRedirectedInput(channel.buffer, CONSOLE_LINE_SIZE);
    if (count == 0)
      endOfInput();
  }
  return topUpRedirectedPiece(count);
}

void Console::refillConsoleBuffer() {
  ConsoleChannel &channel = *input_;
  if (inputEnded_ || endBehindBuffer_)
    endOfInput();
  std::size_t count = inputIsCharacterDevice_
                          ? readStandardInput(channel.buffer, CONSOLE_LINE_SIZE)
                          : readRedirectedInput(channel.buffer, CONSOLE_LINE_SIZE);
  if (count == 0)
    endOfInput();
  if (!inputIsCharacterDevice_) {
    if (atStartOfInput_)
      count = decodedWhenUtf16(count);
    count = topUpRedirectedPiece(count);
    if (atStartOfInput_)
      count = withoutByteOrderMark(count);
  }
  atStartOfInput_ = false;
  channel.end = static_cast<std::ptrdiff_t>(count) - 1;
  bool endsWithLineFeed = channel.buffer[count - 1] == '\n';
  // The last line of redirected data always gets a line end.
  if (count < CONSOLE_LINE_SIZE && !endsWithLineFeed) {
    channel.buffer[count] = '\n';
    channel.end = static_cast<std::ptrdiff_t>(count);
  }
  viewRecordFrom(0);
  if (inputIsCharacterDevice_ && count == CONSOLE_LINE_SIZE && !endsWithLineFeed) {
    dropRestOfTypedLine();
    errorStop(ErrorNumber::TypedLineTooLong, Statement::Read, CONSOLE_NAME);
  }
  // Ctrl-Z then Enter: the input has ended, and what came before the Ctrl-Z
  // in this read is dropped with it.
  if (endsWithControlZLine(std::string_view(channel.buffer, count)))
    endOfInput();
}

void Console::dropRestOfTypedLine() {
  // Left in the terminal, the rest of the line would be read by whatever
  // reads the terminal after this run, a shell that runs it as a command.
  char rest[CONSOLE_LINE_SIZE];
  const FileHandle standardInput = platform_.standardStream(StandardStream::Input);
  for (;;) {
    const Outcome<std::size_t> received = platform_.read(standardInput, rest, sizeof rest);
    if (!received.succeeded())
      return;
    if (received.value == 0) {
      inputEnded_ = true;
      return;
    }
    const std::string_view piece(rest, std::min(received.value, sizeof rest));
    if (piece.find('\n') != std::string_view::npos)
      return;
  }
}

char Console::nextChar() {
  std::size_t position = inputPosition();
  if (static_cast<std::ptrdiff_t>(position) > input_->end) {
    refillConsoleBuffer();
    position = 0;
  }
  viewRecordFrom(position + 1);
  return input_->buffer[position];
}

void Console::unreadChar() {
  viewRecordFrom(inputPosition() - 1);
}

// Called once the view is taken: the buffer holds no more of the record.
bool Console::bringMoreOfRecord() {
  refillConsoleBuffer();
  return !recordBytes().empty();
}

void Console::skipRestOfRecord() {
  ConsoleChannel &channel = *input_;
  if (inputIsCharacterDevice_) {
    // A typed line serves one statement at most: what is left of it goes.
    if (channel.end < 0)
      refillConsoleBuffer();
    channel.end = -1;
    viewRecordFrom(0);
  } else {
    while (nextChar() != '\n') {
    }
  }
  // The Enter that ended the line has already moved the cursor.
  channel.record.lineEndPending = false;
  if (inputIsCharacterDevice_ && isShared())
    lineOpen_ = false;
}

AnswerText Console::readTypedAnswer() {
  if (inputEnded_)
    endOfInput();
  char line[TYPED_ANSWER_READ];
  FileHandle standardInput = platform_.standardStream(StandardStream::Input);
  Outcome<std::size_t> received =
      endOfInputAtBrokenPipe(platform_.read(standardInput, line, TYPED_ANSWER_READ));
  if (received.succeeded() && received.value == 0)
    endOfInput();
  if (!received.succeeded())
    errorStop(ErrorNumber::ReadFailed, Statement::Open, "");
  std::string_view answer(line, std::min(received.value, TYPED_ANSWER_READ));
  if (endsWithControlZLine(answer))
    endOfInput();
  // The typed Enter has moved the cursor, where output shows the typing.
  if (isShared())
    lineOpen_ = false;
  if (answer.ends_with("\r\n"))
    return AnswerText(answer.substr(0, answer.size() - 2));
  // A line longer than the read comes in further reads, up to its line end.
  AnswerText kept;
  for (;;) {
    const bool lineEnds = answer.ends_with('\n');
    if (lineEnds)
      answer.remove_suffix(1);
    if (answer.ends_with('\r'))
      answer.remove_suffix(1);
    kept.append(answer);
    if (lineEnds)
      break;
    received = endOfInputAtBrokenPipe(platform_.read(standardInput, line, TYPED_ANSWER_READ));
    if (!received.succeeded())
      break;
    // The line ended with the input: it answers, and nothing is read again.
    if (received.value == 0) {
      inputEnded_ = true;
      break;
    }
    answer = std::string_view(line, std::min(received.value, TYPED_ANSWER_READ));
  }
  return kept;
}

AnswerText Console::readRedirectedAnswer() {
  AnswerText answer;
  for (;;) {
    char byte = nextChar();
    if (byte == '\n')
      return answer;
    if (byte == '\r') {
      nextChar(); // the LF of a CR LF pair, or whatever follows the CR
      return answer;
    }
    answer.append(std::string_view(&byte, 1));
  }
}

std::string Console::askFileName(int unit) {
  if (nextArgument_ < platform_.argumentCount()) {
    std::string argument = platform_.argument(nextArgument_++);
    std::string name(withoutOuterBlanks(argument));
    if (!name.empty())
      return name;
  } else if (output_->record.lineEndPending) {
    writeToStandardOutput("\r\n");
  }
  std::string prompt = std::string(NAME_PROMPT) + std::to_string(unit) + "? ";
  for (;;) {
    writeToStandardOutput(prompt);
    AnswerText answer;
    try {
      answer = inputIsCharacterDevice_ ? readTypedAnswer() : readRedirectedAnswer();
    } catch (const ErrorStop &stop) {
      // The failure belongs to the open that asked for the name.
      throw ErrorStop(stop.number(), Statement::Open, "", stop.cause());
    }
    std::string name(withoutOuterBlanks(answer.take()));
    if (!name.empty()) {
      noteAnswer(name);
      return name;
    }
  }
}

void Console::noteAnswer(std::string_view answer) {
  const std::string prepared = prepareFileName(answer);
  if (!prepared.empty())
    platform_.noteAnswer(prepared, inputIsCharacterDevice_);
}

void Console::finishConsole() {
  if (!output_->record.lineEndPending)
    return;
  try {
    writeToStandardOutput("\r\n");
  } catch (const ErrorStop &) {
    // The run is over; a console that refuses its last line end changes
    // nothing of what the run produced.
  }
  output_->record.lineEndPending = false;
}

void Console::startLineFor(StandardStream stream) {
  if (!lineOpen_)
    return;
  if (stream != StandardStream::Output && !platform_.onOneTerminal(StandardStream::Output, stream))
    return;
  try {
    writeToStandardOutput(RECORD_END);
  } catch (const ErrorStop &) {
    // A console that refuses the line end refuses a report on standard
    // output too, which its own write then says; on standard error the
    // report's lines are whole without it.
  }
}

bool writeTextLines(Platform &platform, StandardStream stream, std::string_view text) {
  std::string bytes;
  for (const char byte : text) {
    if (byte == '\n')
      bytes += textLineEnd();
    else
      bytes += byte;
  }
  const Outcome<std::size_t> written =
      platform.write(platform.standardStream(stream), bytes.data(), bytes.size());
  return written.succeeded() && written.value == bytes.size();
}

} // namespace textio
