// The sections of the survey tables in a record of "scratch" (pass 1) and
// their rows (pass 2).
#include "convert/survey_tables.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <optional>
#include <span>

#include "convert/csv_text.h"
#include "convert/scratch_record.h"
#include "textio/byte_search.h"

namespace convert {
namespace {

constexpr char SECTION_MARK = ';';
constexpr char OBSERVATION_SECTION = 'O';
constexpr char POINT_SECTION = 'P';
constexpr char SET_UP_SECTION = 'S';
constexpr char CODE_BLOCK_SECTION = 'C';
constexpr char MEASURED_SECTION = 'M';

// The values of the report's layout, after its id.
constexpr std::size_t REPORT_VALUE_COUNT = OBSERVATION_REPORT_FIELDS.size() - 1;
// For each value of the observations table, the field of the report that
// shows the same word, or 0: an observation's section leaves such a value
// empty where its text is the report field's, and pass 2 takes that.
constexpr std::array<std::size_t, OBSERVATION_TABLE_VALUES.size()> REPORT_FIELD_OF_TABLE_VALUE =
    [] {
      std::array<std::size_t, OBSERVATION_TABLE_VALUES.size()> fields{};
      for (std::size_t value = 0; value < OBSERVATION_TABLE_VALUES.size(); ++value) {
        for (std::size_t field = 1; field < OBSERVATION_REPORT_FIELDS.size(); ++field) {
          if (OBSERVATION_REPORT_FIELDS[field].word == OBSERVATION_TABLE_VALUES[value].word)
            fields[value] = field;
        }
      }
      return fields;
    }();
// The most that an observation's row adds to the texts it is made of: each
// value the report's text with a zero before its point, and its commas,
// fewer than sixteen.
constexpr std::size_t LONGEST_OBSERVATION_VALUES =
    OBSERVATION_TABLE_VALUES.size() * (LONGEST_VALUE_TEXT + 1) + 16;
// The commas in an observation's section before its code.
constexpr std::size_t COMMAS_BEFORE_CODE = OBSERVATION_TABLE_VALUES.size() + 2;

constexpr std::string_view STATION_KIND = "station";
constexpr std::string_view POINT_KIND = "point";
constexpr std::string_view MEASURED_KIND = "measured";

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

// Whether data hold more than blanks: a number's data have no blank after
// a digit, so the last byte tells.
bool hasDigit(std::string_view data) {
  return !data.empty() && data.back() != ' ';
}

// The value of a field's word; nothing for a word the line lacks, of
// blanks only, or of data that are not a number (an instrument's "-----"
// for a height it has not), which facts notes. The report's own words are
// judged for the report: they are numbers here.
template <typename Words>
void appendValue(const Words &words, const LayoutField &field, std::string &record,
                 TableLineFacts &facts) {
  const std::optional<GsiWord> word = words.word(field.word);
  if (!word)
    return;
  char text[LONGEST_VALUE_TEXT + VALUE_TEXT_SPILL];
  char *end = text;
  const ValueTextResult result =
      writeValueText(word->data, word->negative, unitDecimals(field.role, word->unit), text, end);
  if (result == ValueTextResult::Written)
    record.append(text, static_cast<std::size_t>(end - text));
  else if (result == ValueTextResult::NotDigits)
    facts.valueNotANumber = true;
}

// The values, a comma between each two.
template <typename Words, std::size_t Count>
void appendValues(const Words &words, const std::array<LayoutField, Count> &fields,
                  std::string &record, TableLineFacts &facts) {
  for (std::size_t at = 0; at < Count; ++at) {
    if (at > 0)
      record += SCRATCH_SEPARATOR;
    appendValue(words, fields[at], record, facts);
  }
}

void appendMark(std::string &record, char section) {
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

// The point's coordinates and their unit.
template <typename Words>
void appendCoordinates(const Words &words, const std::array<LayoutField, 3> &fields,
                       std::string &record, TableLineFacts &facts) {
  appendValues(words, fields, record, facts);
  std::array<int, 3> indices{};
  for (std::size_t at = 0; at < fields.size(); ++at)
    indices[at] = fields[at].word;
  record += SCRATCH_SEPARATOR;
  record += lengthUnitOf(words, indices, facts);
  facts.pointRow = true;
}

// The report's field texts of an observation's record: after its id, the
// fields between commas.
std::array<std::string_view, REPORT_VALUE_COUNT> reportTextsOf(std::string_view record) {
  std::array<std::string_view, REPORT_VALUE_COUNT> texts{};
  std::size_t at = 1;
  // The id's apostrophes come in pairs within it.
  while (at < record.size()) {
    if (record[at] == SCRATCH_QUOTE) {
      if (at + 1 < record.size() && record[at + 1] == SCRATCH_QUOTE) {
        at += 2;
        continue;
      }
      break;
    }
    ++at;
  }
  ++at;
  for (std::string_view &text : texts) {
    if (at >= record.size() || record[at] != SCRATCH_SEPARATOR)
      break;
    ++at;
    std::size_t end = at;
    while (end < record.size() && record[end] != SCRATCH_SEPARATOR && record[end] != SECTION_MARK)
      ++end;
    text = record.substr(at, end - at);
    at = end;
  }
  return texts;
}

// Whether the table's text of a value the report shows is the report's own
// field text, with a zero before a leading point: the word's unit gives the
// field's decimals, so nothing was rounded, and the value fits the field.
bool tableTextIsTheReports(const std::optional<GsiWord> &word, const LayoutField &reportField,
                           std::string_view reportText) {
  return !word || (unitDecimals(reportField.role, word->unit) == reportField.decimals &&
                   reportText.find('*') == std::string_view::npos);
}

template <typename Words>
void appendObservationSection(const Words &words, std::string &record, TableLineFacts &facts) {
  std::array<bool, OBSERVATION_TABLE_VALUES.size()> asReport{};
  // A record without an asterisk has every value in its field; one with
  // one is read field by field.
  if (record.find('*') == std::string::npos) {
    for (std::size_t at = 0; at < OBSERVATION_TABLE_VALUES.size(); ++at) {
      const std::size_t reportField = REPORT_FIELD_OF_TABLE_VALUE[at];
      asReport[at] =
          reportField != 0 && tableTextIsTheReports(words.word(OBSERVATION_TABLE_VALUES[at].word),
                                                    OBSERVATION_REPORT.fields[reportField], {});
    }
  } else {
    const std::array<std::string_view, REPORT_VALUE_COUNT> texts = reportTextsOf(record);
    for (std::size_t at = 0; at < OBSERVATION_TABLE_VALUES.size(); ++at) {
      const std::size_t reportField = REPORT_FIELD_OF_TABLE_VALUE[at];
      asReport[at] =
          reportField != 0 &&
          tableTextIsTheReports(words.word(OBSERVATION_TABLE_VALUES[at].word),
                                OBSERVATION_REPORT.fields[reportField], texts[reportField - 1]);
    }
  }
  appendMark(record, OBSERVATION_SECTION);
  for (std::size_t at = 0; at < OBSERVATION_TABLE_VALUES.size(); ++at) {
    if (at > 0)
      record += SCRATCH_SEPARATOR;
    if (!asReport[at])
      appendValue(words, OBSERVATION_TABLE_VALUES[at], record, facts);
  }
  record += SCRATCH_SEPARATOR;
  record += angleUnitOf(words);
  record += SCRATCH_SEPARATOR;
  record += lengthUnitOf(words, LENGTH_WORDS, facts);
  record += SCRATCH_SEPARATOR;
  appendCsvField(record, codeOf(words));
}

template <typename Words>
void appendPointSection(const Words &words, std::string_view kind,
                        const std::array<LayoutField, 3> &fields, std::string &record,
                        TableLineFacts &facts) {
  appendMark(record, POINT_SECTION);
  appendCoordinates(words, fields, record, facts);
  record += SCRATCH_SEPARATOR;
  record += kind;
  record += SCRATCH_SEPARATOR;
  appendCsvField(record, codeOf(words));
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
  appendCsvField(record, text);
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
    if (choice.points && holdsAny(words, POINT_TABLE_VALUES)) {
      if (!choice.observations) {
        appendPointSection(words, MEASURED_KIND, POINT_TABLE_VALUES, record, facts);
        break;
      }
      // The point's code is the observation's, at the end of its section.
      appendMark(record, MEASURED_SECTION);
      appendCoordinates(words, POINT_TABLE_VALUES, record, facts);
    }
    if (choice.observations)
      appendObservationSection(words, record, facts);
    break;
  case LineKind::Station:
    if (choice.observations) {
      appendMark(record, SET_UP_SECTION);
      appendValue(words, tableValueOfWord(INSTRUMENT_HEIGHT_WORD), record, facts);
    }
    if (choice.points)
      appendPointSection(words, STATION_KIND, STATION_TABLE_VALUES, record, facts);
    break;
  case LineKind::Coordinate:
    if (choice.points)
      appendPointSection(words, POINT_KIND, POINT_TABLE_VALUES, record, facts);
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

std::string_view withoutBlanks(std::string_view id) {
  std::size_t first = 0;
  std::size_t end = id.size();
  while (first < end && id[first] == ' ')
    ++first;
  while (end > first && id[end - 1] == ' ')
    --end;
  return id.substr(first, end - first);
}

// The text of a section that ends at the next mark, from at; at is then
// at that mark or the record's end.
std::string_view sectionUpToMark(std::string_view record, std::size_t &at) {
  std::size_t end = record.find(SECTION_MARK, at);
  if (end == std::string_view::npos)
    end = record.size();
  const std::string_view text = record.substr(at, end - at);
  at = end;
  return text;
}

// The field of text after its first commas, or nothing when it has fewer.
std::optional<std::string_view> afterCommas(std::string_view text, std::size_t commas) {
  std::size_t at = 0;
  for (std::size_t comma = 0; comma < commas; ++comma) {
    at = text.find(SCRATCH_SEPARATOR, at);
    if (at == std::string_view::npos)
      return std::nullopt;
    ++at;
  }
  return text.substr(at);
}

// A point for the plan from its id as scratch holds it and its section's
// fields: easting, northing, height and length unit, then, unless kind is
// given, its kind. The fields are values and names, with no comma or quote
// in them.
void keepPlanPoint(PlanPointList &points, std::uint64_t line, std::string_view scratchId,
                   std::string_view fields, std::string_view kind) {
  std::string id;
  for (std::size_t at = 0; at < scratchId.size(); ++at) {
    id += scratchId[at];
    if (scratchId[at] == SCRATCH_QUOTE)
      ++at;
  }
  std::array<std::string_view, 5> values{};
  for (std::string_view &value : values) {
    const std::size_t comma = fields.find(SCRATCH_SEPARATOR);
    value = fields.substr(0, comma);
    fields = comma == std::string_view::npos ? std::string_view() : fields.substr(comma + 1);
  }
  points.add(line, withoutBlanks(id), kind.empty() ? values[4] : kind, values[0], values[1],
             values[3]);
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

SurveyTableWriter::SurveyTableWriter(textio::UnitConnection *observations,
                                     textio::UnitConnection *points, std::size_t longestRecord)
    : observations_(observations), points_(points),
      // The station and the code block come from records as long; the line
      // number and the commas are the rest.
      row_(3 * longestRecord + 64) {}

namespace {

char *put(char *out, std::string_view text) {
  std::memcpy(out, text.data(), text.size());
  return out + text.size();
}

char *putField(char *out, std::string_view text) {
  *out++ = SCRATCH_SEPARATOR;
  return put(out, text);
}

// The end of the bytes from at that are no comma and no mark.
std::size_t endOfPlainField(std::string_view text, std::size_t at) {
  return textio::firstOfEither(text, at, SCRATCH_SEPARATOR, SECTION_MARK);
}

} // namespace

void SurveyTableWriter::writeHeaders() {
  if (observations_ != nullptr)
    writeRow(observations_, put(row_.data(), OBSERVATIONS_HEADER));
  if (points_ != nullptr)
    writeRow(points_, put(row_.data(), POINTS_HEADER));
}

char *SurveyTableWriter::writeObservationValues(
    std::string_view text, const std::array<std::string_view, REPORT_VALUE_COUNT> &reportTexts,
    char *out) const {
  // text: the values after the instrument height, each after its comma,
  // then the units and the code, taken as they stand.
  std::size_t at = 0;
  for (std::size_t value = 1; value < OBSERVATION_TABLE_VALUES.size(); ++value) {
    if (at >= text.size() || text[at] != SCRATCH_SEPARATOR)
      return nullptr;
    const std::size_t end = endOfPlainField(text, at + 1);
    *out++ = SCRATCH_SEPARATOR;
    const std::size_t reportField = REPORT_FIELD_OF_TABLE_VALUE[value];
    if (end == at + 1 && reportField != 0) {
      // The report's text, with the zero before a leading point it leaves
      // out.
      std::string_view shown = reportTexts[reportField - 1];
      if (!shown.empty() && shown[0] == '-') {
        *out++ = '-';
        shown.remove_prefix(1);
      }
      if (!shown.empty() && shown[0] == '.')
        *out++ = '0';
      out = put(out, shown);
    } else {
      out = put(out, text.substr(at + 1, end - at - 1));
    }
    at = end;
  }
  return put(out, text.substr(at));
}

std::string_view SurveyTableWriter::lineNumberText(std::uint64_t line) {
  // Most records follow the one before: its number plus one, in its text.
  if (line == lineNumber_ + 1 && lineNumberLength_ > 0) {
    std::size_t at = lineNumberLength_;
    while (at > 0 && lineNumberText_[at - 1] == '9')
      lineNumberText_[--at] = '0';
    if (at > 0) {
      ++lineNumberText_[at - 1];
      lineNumber_ = line;
      return {lineNumberText_.data(), lineNumberLength_};
    }
  }
  lineNumber_ = line;
  lineNumberLength_ = static_cast<std::size_t>(
      std::to_chars(lineNumberText_.data(), lineNumberText_.data() + lineNumberText_.size(), line)
          .ptr -
      lineNumberText_.data());
  return {lineNumberText_.data(), lineNumberLength_};
}

void SurveyTableWriter::writeRow(textio::UnitConnection *unit, const char *end) {
  unit->beginFileWrite();
  unit->putRecord(std::string_view(row_.data(), static_cast<std::size_t>(end - row_.data())));
}

char *SurveyTableWriter::roomForRow(textio::UnitConnection *unit, std::size_t longestRow) {
  char *const room = unit->roomForRecord(longestRow);
  return room != nullptr ? room : row_.data();
}

void SurveyTableWriter::endRow(textio::UnitConnection *unit, char *start, const char *end) {
  if (start == row_.data()) {
    writeRow(unit, end);
    return;
  }
  unit->endRecordInRoom(static_cast<std::size_t>(end - start));
}

bool SurveyTableWriter::writeRowsOfRecord(std::string_view record, std::uint64_t line,
                                          std::string_view &report) {
  report = {};
  // The id between its apostrophes, each doubled one taken once; as a CSV
  // field it is its bytes less the blanks that pad it, unless it holds a
  // doubled apostrophe or a byte that CSV quotes.
  if (record.empty() || record[0] != SCRATCH_QUOTE)
    return false;
  std::size_t at = 1;
  bool doubled = false;
  for (;;) {
    at = textio::firstOfEither(record, at, SCRATCH_QUOTE, SCRATCH_QUOTE);
    if (at >= record.size())
      return false;
    if (at + 1 < record.size() && record[at + 1] == SCRATCH_QUOTE) {
      doubled = true;
      at += 2;
      continue;
    }
    break;
  }
  // The id as scratch holds it, its apostrophes doubled.
  const std::string_view scratchId = record.substr(1, at - 1);
  const bool quoted = textio::firstOfEither(scratchId, 0, ',', '"') != scratchId.size();
  std::string_view idField = withoutBlanks(scratchId);
  if (doubled || quoted) {
    std::string id;
    for (std::size_t byte = 1; byte < at; ++byte) {
      id += record[byte];
      if (record[byte] == SCRATCH_QUOTE)
        ++byte;
    }
    id_.clear();
    appendCsvField(id_, withoutBlanks(id));
    idField = id_;
  }
  ++at;
  // The report's fields, up to the first section's mark.
  std::array<std::string_view, REPORT_VALUE_COUNT> reportTexts{};
  if (at < record.size() && record[at] == SCRATCH_SEPARATOR) {
    for (std::string_view &text : reportTexts) {
      if (at >= record.size() || record[at] != SCRATCH_SEPARATOR)
        break;
      const std::size_t end = endOfPlainField(record, at + 1);
      text = record.substr(at + 1, end - at - 1);
      at = end;
    }
    at = endOfPlainField(record, at);
    report = record.substr(0, at);
  }
  const std::string_view lineField = lineNumberText(line);

  std::string_view measured;
  bool hasMeasured = false;
  while (at < record.size()) {
    if (record[at] != SECTION_MARK || at + 1 == record.size())
      return false;
    const char section = record[at + 1];
    at += 2;
    switch (section) {
    case SET_UP_SECTION:
      station_ = idField;
      setUpHeight_ = sectionUpToMark(record, at);
      codeBlock_.clear();
      break;
    case MEASURED_SECTION:
      measured = sectionUpToMark(record, at);
      hasMeasured = true;
      if (planPoints_ != nullptr)
        keepPlanPoint(*planPoints_, line, scratchId, measured, MEASURED_KIND);
      break;
    case OBSERVATION_SECTION: {
      // The last section: it runs to the record's end.
      const std::string_view text = record.substr(at);
      at = record.size();
      const std::size_t heightEnd = endOfPlainField(text, 0);
      if (heightEnd == text.size())
        return false;
      const std::string_view height = text.substr(0, heightEnd);
      if (observations_ != nullptr) {
        const std::string_view shownHeight =
            height.empty() ? std::string_view(setUpHeight_) : height;
        // The row is made in the table's own buffer where it has room for
        // the longest row this record may give.
        const std::size_t longestRow = lineField.size() + station_.size() + shownHeight.size() +
                                       idField.size() + text.size() + codeBlock_.size() +
                                       LONGEST_OBSERVATION_VALUES;
        char *const start = roomForRow(observations_, longestRow);
        char *out = put(start, lineField);
        out = putField(out, station_);
        out = putField(out, shownHeight);
        out = putField(out, idField);
        char *const values = out;
        out = writeObservationValues(text.substr(heightEnd), reportTexts, out);
        if (out == nullptr)
          return false;
        if (hasMeasured && points_ != nullptr) {
          // The measured point's code is the observation's, its last field;
          // it is copied before the room is used again for the point's row.
          const std::optional<std::string_view> code = afterCommas(
              std::string_view(values, static_cast<std::size_t>(out - values)), COMMAS_BEFORE_CODE);
          if (!code)
            return false;
          measuredCode_.assign(*code);
          endRow(observations_, start, putField(out, codeBlock_));
          out = put(row_.data(), lineField);
          out = putField(putField(putField(out, idField), measured), MEASURED_KIND);
          writeRow(points_, putField(out, measuredCode_));
          hasMeasured = false;
          break;
        }
        endRow(observations_, start, putField(out, codeBlock_));
      }
      hasMeasured = false;
      break;
    }
    case POINT_SECTION:
      if (planPoints_ != nullptr)
        keepPlanPoint(*planPoints_, line, scratchId, record.substr(at), {});
      if (points_ != nullptr)
        writeRow(points_,
                 putField(putField(put(row_.data(), lineField), idField), record.substr(at)));
      at = record.size();
      break;
    case CODE_BLOCK_SECTION:
      codeBlock_ = record.substr(at);
      at = record.size();
      break;
    default:
      return false;
    }
  }
  // A measured point's section stands before its observation's.
  return !hasMeasured;
}

} // namespace convert
