// The console dialogue: the banner and the two questions for the file names.
// The answers are stored as the free-format reader delivers them; nothing is
// checked here, a wrong name shows only in what the opens then do.
#include <algorithm>
#include <string_view>

#include "convert/program.h"
#include "textio/free_format_reader.h"

namespace convert {
namespace {

constexpr std::string_view ASTERISK_LINE = " ************************************************* ";
constexpr std::string_view TITLE_LINE = " Leitura de ficheiros GSI gerados pelo TC307/KV380 ";
constexpr std::string_view INPUT_PROMPT = " Nome do ficheiro de input: ";
constexpr std::string_view OUTPUT_PROMPT = " Nome do ficheiro de output: ";
// What a free-format write statement without items produces.
constexpr std::string_view EMPTY_FREE_FORMAT_RECORD = " ";

using textio::FormatEnd;

void readAnswer(textio::Console &console, CharacterValue<FILE_NAME_VARIABLE_LENGTH> &answer) {
  textio::FreeFormatReader reader(console);
  reader.beginFreeFormatRead();
  reader.readCharacterValue(answer);
  reader.endFreeFormatRead();
  console.noteAnswer(std::string_view(answer.data(), answer.size()));
}

// Whether the command line holds a name besides the program's own.
bool commandLineHasNames(textio::Platform &platform) {
  return platform.argumentCount() > 1;
}

} // namespace

bool Program::readFirstAnswer() {
  try {
    readAnswer(runtime_.console(), variables_.inputName);
    return true;
  } catch (const textio::ErrorStop &stop) {
    // A run from a script, cron or a service often has no input at all:
    // with names on the command line, an input that ends before the first
    // answer means every answer is blank, as a lone comma for each would.
    if (stop.number() != textio::ErrorNumber::EndOfInput ||
        !commandLineHasNames(runtime_.platform()))
      throw;
  }
  // A delimited value may have reached the variable in part.
  std::fill(variables_.inputName.begin(), variables_.inputName.end(), '\0');
  return false;
}

void Program::runDialogue() {
  textio::Console &console = runtime_.console();
  console.writeConsoleRecord(ASTERISK_LINE, FormatEnd::Plain);
  console.writeConsoleRecord(TITLE_LINE, FormatEnd::Plain);
  console.writeConsoleRecord(ASTERISK_LINE, FormatEnd::Plain);
  console.writeConsoleRecord(EMPTY_FREE_FORMAT_RECORD, FormatEnd::Plain);

  console.writeConsoleRecord(INPUT_PROMPT, FormatEnd::Backslash);
  const bool inputHasAnswers = readFirstAnswer();
  console.writeConsoleRecord(EMPTY_FREE_FORMAT_RECORD, FormatEnd::Plain);

  console.writeConsoleRecord(OUTPUT_PROMPT, FormatEnd::Backslash);
  if (inputHasAnswers)
    readAnswer(console, variables_.outputName);
  console.writeConsoleRecord(EMPTY_FREE_FORMAT_RECORD, FormatEnd::Plain);
}

} // namespace convert
