/*
 * Formats log records as one line of key=value pairs and writes them to a C stream. FormatLine
 * writes time, level and message, then the attributes stored by WithAttrs, then the record's own
 * attributes, each key prefixed by the groups opened with WithGroup. WithAttrs and WithGroup
 * return copies, and a copy holds the same shared_ptr to the writer, so every derived handler
 * writes under one mutex. Strings and errors are quoted only when NeedsQuoting asks for it; other
 * values are written unquoted as their String().
 */
#include "internal/platform/format/format.h"
#include "internal/platform/slog/slog.h"
#include "internal/platform/unicode/unicode.h"

namespace korvane::slog {
namespace {

// Blanks, '=', quotes, control and unprintable characters and invalid
// UTF-8 force quoting; so does the empty string.
bool NeedsQuoting(std::string_view s) {
  if (s.empty()) return true;
  for (std::size_t i = 0; i < s.size();) {
    auto b = static_cast<unsigned char>(s[i]);
    if (b < 0x80) {
      if (b == ' ' || b == '=' || b == '"' || b < 0x20 || b == 0x7F) return true;
      ++i;
      continue;
    }
    unicode::Decoded d = unicode::DecodeRune(s, i);
    // A replacement rune of size 1 marks a byte that is not valid UTF-8; a real U+FFFD takes three
    // bytes and is quoted only if it is a space or unprintable.
    if ((d.rune == unicode::kReplacement && d.size == 1) || unicode::IsSpace(d.rune) || !unicode::IsPrint(d.rune)) {
      return true;
    }
    i += static_cast<std::size_t>(d.size);
  }
  return false;
}

void AppendText(std::string& out, std::string_view s) {
  if (NeedsQuoting(s)) {
    out += format::Quote(s);
  } else {
    out += s;
  }
}

void AppendAttr(std::string& out, std::string_view prefix, const Attr& attr) {
  // The first pair on an empty string gets no leading blank; this is why FormatLine adds the blank
  // before preformed_ itself.
  if (!out.empty()) out += ' ';
  // The group prefix belongs to the key, so prefix "a." and key "b" give "a.b", which is quoted as
  // one text if needed.
  AppendText(out, std::string(prefix) + attr.key);
  out += '=';
  const Value::Rep& rep = attr.value.rep();
  // Only strings and errors can carry arbitrary text; numbers and the other kinds are written as
  // their String() without the quoting check.
  bool textual = std::holds_alternative<std::string>(rep) || std::holds_alternative<korvane::Error>(rep);
  if (textual) {
    AppendText(out, attr.value.String());
  } else {
    out += attr.value.String();
  }
}

}  // namespace

TextHandler::TextHandler(std::FILE* out, HandlerOptions options)
    : writer_(std::make_shared<Writer>(out)), options_(options) {}

bool TextHandler::Enabled(Level level) const { return static_cast<int>(level) >= static_cast<int>(options_.level); }

std::string TextHandler::FormatLine(const Record& record) const {
  std::string line;
  AppendAttr(line, "", Attr{"time", record.time});
  line += " level=" + LevelString(record.level);
  line += " msg=";
  AppendText(line, record.message);
  // preformed_ starts without a blank (see AppendAttr), so one is added here.
  if (!preformed_.empty()) line += " " + preformed_;
  for (const Attr& a : record.attrs) AppendAttr(line, prefix_, a);
  line += '\n';
  return line;
}

Status TextHandler::Handle(const Record& record) {
  std::string line = FormatLine(record);
  std::lock_guard lock(writer_->mu);
  // On a short write this returns a failure and skips the flush.
  if (std::fwrite(line.data(), 1, line.size(), writer_->out) != line.size()) {
    return Fail("writing log record failed");
  }
  std::fflush(writer_->out);
  return {};
}

std::shared_ptr<Handler> TextHandler::WithAttrs(std::vector<Attr> attrs) const {
  auto h = std::make_shared<TextHandler>(*this);
  // The pairs are formatted once, with the prefix in force now, so a later WithGroup does not
  // rename them.
  for (const Attr& a : attrs) AppendAttr(h->preformed_, prefix_, a);
  return h;
}

std::shared_ptr<Handler> TextHandler::WithGroup(std::string name) const {
  auto h = std::make_shared<TextHandler>(*this);
  // An empty group name leaves the prefix unchanged.
  if (!name.empty()) h->prefix_ += name + ".";
  return h;
}

}  // namespace korvane::slog
