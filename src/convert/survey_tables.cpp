// The sections of the survey tables in a record of "scratch" (pass 1) and
// their rows (pass 2).
#include "convert/survey_tables.h"

#include <optional>
#include <span>

#include "convert/csv_text.h"
#include "convert/scratch_record.h"

namespace convert {
namespace {

constexpr char SECTION_MARK = ';';
constexpr char OBSERVATION_SECTION = 'O';
constexpr char POINT_SECTION = 'P';
constexpr char SET_UP_SECTION = 'S';
constexpr char CODE_BLOCK_SECTION = 'C';
// The fields after each section's mark.
constexpr std::size_t OBSERVATION_FIELDS = OBSERVATION_TABLE_VALUES.size() + 3;
constexpr std::size_t POINT_FIELDS = 6;
constexpr std::array<std::size_t, POINT_FIELDS> POINT_ROW_ORDER = {1, 2, 3, 4, 0, 5};

constexpr std::string_view MIXED_UNITS = "mixed";

// The words of a row of words: each index's first word.
class RowWords {
public:
  RowWords(const GsiLine &line, const WordPlaces &places) : line_(line), places_(places) {}
  std::size_t place(int index) const { return places_[static_cast<std::size_t>(index)]; }
  std::optional<GsiWord> word(int index) const {
    const std::size_t at = place(index);
    if (at == 0)
      return std::nullopt;
    return line_.word(at);
  }
  template <typename OnData> void forEachData(OnData onData) const {
    for (std::size_t number = 1; number <= line_.wordCount(); ++number)
      onData(line_.word(number).data);
  }
  bool isGsi16() const { return line_.isGsi16(); }

private:
  const GsiLine &line_;
  const WordPlaces &places_;
};

// The words of a line of word tokens: each index's first token, a word
// only when it has the full form.
class TokenWords {
public:
  TokenWords(const std::vector<WordToken> &tokens, bool gsi16) : tokens_(tokens), gsi16_(gsi16) {}
  std::size_t place(int index) const {
    for (std::size_t at = 0; at < tokens_.size(); ++at) {
      if (tokens_[at].index == index)
        return at + 1;
    }
    return 0;
  }
  std::optional<GsiWord> word(int index) const {
    const std::size_t at = place(index);
    if (at == 0 || !tokens_[at - 1].hasFullForm())
      return std::nullopt;
    const WordToken &token = tokens_[at - 1];
    return GsiWord{token.index, token.unit(), token.negative, token.data};
  }
  // The id is a first token 11's, whatever its form.
  std::optional<std::string_view> idData() const {
    const std::size_t at = place(POINT_WORD);
    if (at == 0)
      return std::nullopt;
    return tokens_[at - 1].data;
  }
  template <typename OnData> void forEachData(OnData onData) const {
    for (const WordToken &token : tokens_)
      onData(token.data);
  }
  bool isGsi16() const { return gsi16_; }

private:
  const std::vector<WordToken> &tokens_;
  bool gsi16_;
};

std::optional<std::string_view> idDataOf(const RowWords &words) {
  if (const std::optional<GsiWord> id = words.word(POINT_WORD))
    return id->data;
  return std::nullopt;
}
std::optional<std::string_view> idDataOf(const TokenWords &words) {
  return words.idData();
}

bool hasDigit(std::string_view data) {
  return data.find_first_not_of(' ') != std::string_view::npos;
}

// The value of a field's word after its comma; nothing for a word the line
// lacks, of blanks only, or of data that are not a number (an instrument's
// "-----" for a height it has not), which facts notes. The report's own
// words are judged for the report: they are numbers here.
template <typename Words>
void appendValue(const Words &words, const LayoutField &field, std::string &record,
                 TableLineFacts &facts) {
  record += SCRATCH_SEPARATOR;
  const std::optional<GsiWord> word = words.word(field.word);
  if (!word)
    return;
  char text[LONGEST_VALUE_TEXT];
  char *end = text;
  const ValueTextResult result =
      writeValueText(word->data, word->negative, unitDecimals(field.role, word->unit), text, end);
  if (result == ValueTextResult::Written) {
    record.append(text, static_cast<std::size_t>(end - text));
    return;
  }
  if (result == ValueTextResult::NotDigits)
    facts.valueNotANumber = true;
}

template <typename Words, std::size_t Count>
void appendValues(const Words &words, const std::array<LayoutField, Count> &fields,
                  std::string &record, TableLineFacts &facts) {
  for (const LayoutField &field : fields)
    appendValue(words, field, record, facts);
}

void appendField(std::string &record, std::string_view text) {
  record += SCRATCH_SEPARATOR;
  appendCsvField(record, text);
}

void appendMark(std::string &record, char section) {
  record += SCRATCH_SEPARATOR;
  record += SECTION_MARK;
  record += section;
}

// The length unit of the words of indices that hold a value: m, ft, mixed
// where they differ, or nothing.
template <typename Words, typename Indices>
std::string_view lengthUnitOf(const Words &words, const Indices &indices, TableLineFacts &facts) {
  std::string_view unit;
  for (const int index : indices) {
    const std::optional<GsiWord> word = words.word(index);
    if (!word || !hasDigit(word->data))
      continue;
    const std::string_view name = lengthUnitName(word->unit);
    if (unit.empty()) {
      unit = name;
    } else if (name != unit) {
      facts.mixedLengthUnits = true;
      return MIXED_UNITS;
    }
  }
  return unit;
}

template <typename Words> std::string_view angleUnitOf(const Words &words) {
  for (const int index : ANGLE_WORDS) {
    const std::optional<GsiWord> word = words.word(index);
    if (word && hasDigit(word->data))
      return angleUnitName(word->unit);
  }
  return {};
}

template <typename Words> std::string_view codeOf(const Words &words) {
  const std::optional<GsiWord> word = words.word(CODE_WORD);
  return word ? trimmedCode(word->data) : std::string_view();
}

template <typename Words>
void appendObservationSection(const Words &words, std::string &record, TableLineFacts &facts) {
  appendMark(record, OBSERVATION_SECTION);
  appendValues(words, OBSERVATION_TABLE_VALUES, record, facts);
  appendField(record, angleUnitOf(words));
  appendField(record, lengthUnitOf(words, LENGTH_WORDS, facts));
  appendField(record, codeOf(words));
}

template <typename Words>
void appendPointSection(const Words &words, std::string_view kind,
                        const std::array<LayoutField, 3> &fields, std::string &record,
                        TableLineFacts &facts) {
  appendMark(record, POINT_SECTION);
  appendField(record, kind);
  appendValues(words, fields, record, facts);
  std::array<int, 3> indices{};
  for (std::size_t at = 0; at < fields.size(); ++at)
    indices[at] = fields[at].word;
  appendField(record, lengthUnitOf(words, indices, facts));
  appendField(record, codeOf(words));
  facts.pointRow = true;
}

template <typename Words>
bool holdsAny(const Words &words, const std::array<LayoutField, 3> &fields) {
  for (const LayoutField &field : fields) {
    if (words.place(field.word) != 0)
      return true;
  }
  return false;
}

// Each word's data less their padding, joined by blanks: "21 BP04 1538".
template <typename Words> void appendCodeBlockSection(const Words &words, std::string &record) {
  std::string text;
  words.forEachData([&](std::string_view data) {
    const std::string_view code = trimmedCode(data);
    if (code.empty())
      return;
    if (!text.empty())
      text += ' ';
    text += code;
  });
  appendMark(record, CODE_BLOCK_SECTION);
  appendField(record, text);
}

void appendQuotedId(std::string &record, std::string_view id) {
  record += SCRATCH_QUOTE;
  for (const char byte : id) {
    record += byte;
    if (byte == SCRATCH_QUOTE)
      record += byte;
  }
  record += SCRATCH_QUOTE;
}

template <typename Words>
void appendSections(TableChoice choice, LineKind kind, const Words &words, std::string &record,
                    TableLineFacts &facts) {
  const std::size_t start = record.size();
  if (kind != LineKind::Observation) {
    const std::optional<std::string_view> id = idDataOf(words);
    appendQuotedId(record, id ? pointIdOfData(*id, words.isGsi16()) : std::string_view());
  }
  const std::size_t sections = record.size();
  switch (kind) {
  case LineKind::Observation:
    if (choice.observations)
      appendObservationSection(words, record, facts);
    if (choice.points && holdsAny(words, POINT_TABLE_VALUES))
      appendPointSection(words, "measured", POINT_TABLE_VALUES, record, facts);
    break;
  case LineKind::Station:
    if (choice.observations) {
      appendMark(record, SET_UP_SECTION);
      appendValue(words, tableValueOfWord(INSTRUMENT_HEIGHT_WORD), record, facts);
    }
    if (choice.points)
      appendPointSection(words, "station", STATION_TABLE_VALUES, record, facts);
    break;
  case LineKind::Coordinate:
    if (choice.points)
      appendPointSection(words, "point", POINT_TABLE_VALUES, record, facts);
    break;
  case LineKind::Code:
    if (choice.observations)
      appendCodeBlockSection(words, record);
    break;
  case LineKind::Other:
    break;
  }
  // A line that no table takes keeps the record it had: the report's, or
  // the empty one.
  if (record.size() == sections)
    record.resize(start);
}

// The next field of the sections, after its comma: a quoted one whole, with
// its quotes, or the bytes up to the next comma. False when there is none.
bool takeField(std::string_view &rest, std::string_view &field) {
  if (rest.empty() || rest[0] != SCRATCH_SEPARATOR)
    return false;
  rest.remove_prefix(1);
  std::size_t end = 0;
  if (!rest.empty() && rest[0] == '"') {
    end = 1;
    for (;;) {
      end = rest.find('"', end);
      if (end == std::string_view::npos)
        return false;
      if (end + 1 < rest.size() && rest[end + 1] == '"') {
        end += 2;
        continue;
      }
      ++end;
      break;
    }
  } else {
    end = rest.find(SCRATCH_SEPARATOR);
    if (end == std::string_view::npos)
      end = rest.size();
    if (rest.substr(0, end).find('"') != std::string_view::npos)
      return false;
  }
  field = rest.substr(0, end);
  rest.remove_prefix(end);
  return rest.empty() || rest[0] == SCRATCH_SEPARATOR;
}

template <std::size_t Count>
bool takeFields(std::string_view &rest, std::array<std::string_view, Count> &fields,
                std::size_t count) {
  for (std::size_t at = 0; at < count; ++at) {
    if (!takeField(rest, fields[at]))
      return false;
  }
  return true;
}

std::string_view withoutBlanks(std::string_view id) {
  const std::size_t first = id.find_first_not_of(' ');
  if (first == std::string_view::npos)
    return {};
  return id.substr(first, id.find_last_not_of(' ') + 1 - first);
}

} // namespace

void appendRowSections(TableChoice choice, LineKind kind, const GsiLine &line,
                       const WordPlaces &places, std::string &record, TableLineFacts &facts) {
  appendSections(choice, kind, RowWords(line, places), record, facts);
}

void appendTokenSections(TableChoice choice, LineKind kind, const std::vector<WordToken> &tokens,
                         bool gsi16, std::string &record, TableLineFacts &facts) {
  appendSections(choice, kind, TokenWords(tokens, gsi16), record, facts);
}

void SurveyTableWriter::writeHeaders() {
  if (observations_ != nullptr) {
    row_ = OBSERVATIONS_HEADER;
    writeRow(observations_);
  }
  if (points_ != nullptr) {
    row_ = POINTS_HEADER;
    writeRow(points_);
  }
}

void SurveyTableWriter::writeRow(textio::UnitConnection *unit) {
  unit->beginFileWrite();
  unit->putRecord(row_);
}

bool SurveyTableWriter::writeRowsOfRecord(std::string_view record, std::uint64_t line,
                                          std::string_view &report) {
  report = {};
  // The id between its apostrophes, each doubled one taken once.
  if (record.empty() || record[0] != SCRATCH_QUOTE)
    return false;
  std::string id;
  std::size_t at = 1;
  for (;;) {
    if (at >= record.size())
      return false;
    if (record[at] == SCRATCH_QUOTE) {
      if (at + 1 < record.size() && record[at + 1] == SCRATCH_QUOTE) {
        id += SCRATCH_QUOTE;
        at += 2;
        continue;
      }
      ++at;
      break;
    }
    id += record[at++];
  }
  // The report's fields, up to the first section's mark.
  std::size_t reportEnd = at;
  while (reportEnd < record.size() && record[reportEnd] == SCRATCH_SEPARATOR &&
         (reportEnd + 1 == record.size() || record[reportEnd + 1] != SECTION_MARK)) {
    const std::size_t next = record.find(SCRATCH_SEPARATOR, reportEnd + 1);
    reportEnd = next == std::string_view::npos ? record.size() : next;
  }
  if (reportEnd > at)
    report = record.substr(0, reportEnd);
  id_.clear();
  appendCsvField(id_, withoutBlanks(id));
  const std::string lineText = std::to_string(line);

  std::string_view rest = record.substr(reportEnd);
  std::array<std::string_view, OBSERVATION_FIELDS> fields{};
  while (!rest.empty()) {
    std::string_view mark;
    if (!takeField(rest, mark) || mark.size() != 2 || mark[0] != SECTION_MARK)
      return false;
    switch (mark[1]) {
    case OBSERVATION_SECTION: {
      if (!takeFields(rest, fields, OBSERVATION_FIELDS))
        return false;
      if (observations_ == nullptr)
        break;
      row_ = lineText;
      (((row_ += ',') += station_) += ',') += fields[0].empty() ? setUpHeight_ : fields[0];
      (row_ += ',') += id_;
      for (std::size_t field = 1; field < OBSERVATION_FIELDS; ++field)
        (row_ += ',') += fields[field];
      (row_ += ',') += codeBlock_;
      writeRow(observations_);
      break;
    }
    case POINT_SECTION:
      if (!takeFields(rest, fields, POINT_FIELDS))
        return false;
      if (planPoints_ != nullptr)
        planPoints_->add(line, withoutBlanks(id), fields[0], fields[1], fields[2], fields[4]);
      if (points_ == nullptr)
        break;
      row_ = lineText;
      (row_ += ',') += id_;
      // The kind stands after the unit in the table, first in the section.
      for (const std::size_t field : POINT_ROW_ORDER)
        (row_ += ',') += fields[field];
      writeRow(points_);
      break;
    case SET_UP_SECTION:
      if (!takeFields(rest, fields, 1))
        return false;
      station_ = id_;
      setUpHeight_ = fields[0];
      codeBlock_.clear();
      ++setUps_;
      break;
    case CODE_BLOCK_SECTION:
      if (!takeFields(rest, fields, 1))
        return false;
      codeBlock_ = fields[0];
      break;
    default:
      return false;
    }
  }
  return true;
}

} // namespace convert
