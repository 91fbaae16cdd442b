// The console: records written to standard output by the carriage-control
// rules, typed or redirected lines read from standard input for the
// free-format reader, and file names supplied for blank opens. One shared
// channel serves both ways when standard input and output are both character
// devices; otherwise each way has a channel of its own.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "textio/console_record.h"
#include "textio/console_screen.h"
#include "textio/error_stop.h"
#include "textio/file_name_supplier.h"
#include "textio/platform/platform.h"
#include "textio/record_source.h"
#include "textio/utf16_input.h"

namespace textio {

class AnswerText;

// One way of the console: its input buffer and its record state. The index
// of the next input byte is the record source's view; the standard streams
// are asked for at each call, never kept.
struct ConsoleChannel {
  char buffer[CONSOLE_LINE_SIZE] = {};
  // Input: index of the last valid byte; -1 while the buffer is empty.
  std::ptrdiff_t end = -1;
  ConsoleRecordState record;
};

class Console : public RecordSource, public FileNameSupplier, public ConsoleScreen {
public:
  // Decides once, for the whole run, between one shared channel and two.
  explicit Console(Platform &platform);

  Console(const Console &) = delete;
  Console &operator=(const Console &) = delete;

  bool isShared() const { return input_ == output_; }

  // Shows one finished record of a write statement.
  void writeConsoleRecord(std::string_view record, FormatEnd formatEnd);

  // The start of a read statement on the console.
  void beginConsoleRead();
  void beginReadStatement() override { beginConsoleRead(); }

  // The record source: a record ends at its first CR or LF, and its end
  // runs on through the next LF; a typed line serves one statement at most.
  bool bringMoreOfRecord() override;
  void skipRestOfRecord() override;
  void dropFirstByteOfRecord() override { nextChar(); }

  // The next byte of the input as it came, record ends included, and the
  // step back over it.
  char nextChar();
  void unreadChar();

  // Tells the platform of an answer that a read statement took, in the
  // order the answers came, so that it can read the names they give.
  void noteAnswer(std::string_view answer);

  // A name for an open whose name was blank: the next command-line argument,
  // else asked on the console until the answer is not empty.
  std::string askFileName(int unit) override;

  // The last step of the end of run: the owed line end.
  void finishConsole();

  // A device's record on standard output, or on standard error where that
  // shows on the same screen, comes next: the line the dialogue left open
  // there (a prompt behind which no typed Enter moved the cursor) is ended
  // first. The record rules' owed line end stays owed.
  void startLineFor(StandardStream stream) override;

private:
  std::size_t inputPosition() const;
  void viewRecordFrom(std::size_t position);
  void refillConsoleBuffer();
  // Reads and drops a typed line up to its line end.
  void dropRestOfTypedLine();
  // One read of standard input; end of input and failures stop the run.
  std::size_t readStandardInput(char *buffer, std::size_t count);
  // The end of the input has been seen: nothing of the buffer is handed out
  // again, and the read statement stops with end of input.
  [[noreturn]] void endOfInput();
  // One read of redirected input as the reader takes it: the bytes as they
  // came, or the UTF-8 of an input in UTF-16; 0 once the data has ended.
  std::size_t readRedirectedInput(char *buffer, std::size_t count);
  // The first piece of redirected input, count bytes long, read as UTF-16
  // from here on when it starts with a UTF-16 byte-order mark; gives its
  // new length.
  std::size_t decodedWhenUtf16(std::size_t count);
  // Reads on until the piece of redirected input in the buffer ends a
  // line, fills the buffer, or ends the data; gives its new length.
  std::size_t topUpRedirectedPiece(std::size_t count);
  // The first piece of redirected input without a UTF-8 byte-order mark
  // before it; gives its new length.
  std::size_t withoutByteOrderMark(std::size_t count);
  AnswerText readTypedAnswer();
  AnswerText readRedirectedAnswer();
  void writeToStandardOutput(std::string_view bytes);

  Platform &platform_;
  bool inputIsCharacterDevice_ = false;
  ConsoleChannel shared_;
  ConsoleChannel separateOutput_;
  ConsoleChannel *input_ = nullptr;
  ConsoleChannel *output_ = nullptr;
  std::size_t nextArgument_ = 1;
  // Set once the console has seen the end of its input: a terminal would
  // take further reads after a Ctrl-D or Ctrl-Z, but the run does not, so
  // that every later question ends as the first one did.
  bool inputEnded_ = false;
  // The data has ended behind the bytes in the buffer; the next refill is
  // the end of input without another read.
  bool endBehindBuffer_ = false;
  // No byte of the input has been read yet: a byte-order mark may open it.
  bool atStartOfInput_ = true;
  // Text stands on the screen's last line, behind which the cursor waits:
  // the last bytes written to standard output did not end a line, and no
  // typed line ended on the same screen since.
  bool lineOpen_ = false;
  // Redirected input that opened with a UTF-16 byte-order mark, and whether
  // its bytes have ended.
  std::optional<Utf16Input> utf16_;
  bool utf16BytesEnded_ = false;
};

// Writes text whose lines end in LF to the standard stream, each line end
// as the system ends lines of text (textLineEnd); whether every byte was
// written. For plain text that no record rule shapes, such as a usage text.
bool writeTextLines(Platform &platform, StandardStream stream, std::string_view text);

} // namespace textio
