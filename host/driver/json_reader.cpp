/*
 * Parses one whole JSON text into a tree of Value nodes by recursive descent over the bytes, with
 * no separate tokenizer. parse builds a Reader over the caller's string. Its document step skips
 * an optional byte order mark and white space, reads one value, and then demands the end of the
 * text. value dispatches on the first byte to object, array, string, number or a literal, and the
 * containers recurse back into value with a depth one greater. Each step advances the shared
 * cursor pos_; on error, fail records the cursor and a reason, which error turns into a line and
 * column.
 */
#include "json_reader.h"

#include <cstddef>
#include <utility>

namespace fusionsim {
namespace json {
namespace {

// Deeper nesting is refused rather than allowed to exhaust the stack.
constexpr int kMaxDepth = 256;

// The length of the well-formed UTF-8 sequence at s[i] (RFC 3629: no overlong
// forms, no surrogates, nothing above U+10FFFF), or 0.
size_t utf8Length(const std::string& s, size_t i) {
  // Reads the byte k places after i as unsigned, or 0 past the end; 0 lies below every allowed
  // continuation byte, so a sequence cut off by the end is rejected.
  auto at = [&s, i](size_t k) -> unsigned { return i + k < s.size() ? static_cast<unsigned char>(s[i + k]) : 0u; };
  const unsigned lead = at(0);
  size_t length = 0;
  unsigned low = 0x80, high = 0xBF;  // the bounds of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    // The narrowed second-byte bounds reject overlong forms and surrogates: E0 9F BF would encode
    // below U+0800 and ED A0 80 would encode U+D800, so both fail, while E0 A0 80 (U+0800) passes.
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    // After F0 the second byte must be at least 0x90 to reach U+10000; after F4 it must be at most
    // 0x8F to stay at or below U+10FFFF.
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (at(1) < low || at(1) > high) return 0;
  for (size_t k = 2; k < length; ++k)
    if (at(k) < 0x80 || at(k) > 0xBF) return 0;
  return length;
}

// Expects a code point no higher than 0x10FFFF and not a surrogate; escape guarantees both, since
// a combined pair peaks at 0x10FFFF and a lone surrogate is refused.
void appendUtf8(std::string* out, unsigned code) {
  auto byte = [out](unsigned b) { out->push_back(static_cast<char>(b)); };
  if (code < 0x80) {
    byte(code);
  } else if (code < 0x800) {
    // Example: U+00E9 gives 0xC0 | (0xE9 >> 6) = 0xC3, then 0x80 | 0x29 = 0xA9.
    byte(0xC0 | (code >> 6));
    byte(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    byte(0xE0 | (code >> 12));
    byte(0x80 | ((code >> 6) & 0x3F));
    byte(0x80 | (code & 0x3F));
  } else {
    byte(0xF0 | (code >> 18));
    byte(0x80 | ((code >> 12) & 0x3F));
    byte(0x80 | ((code >> 6) & 0x3F));
    byte(0x80 | (code & 0x3F));
  }
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

class Reader {
 public:
  // Keeps a reference to text, so the Reader must not outlive the string it reads.
  explicit Reader(const std::string& text) : s_(text) {}

  bool document(Value* out) {
    // RFC 8259 lets a reader ignore a byte order mark; editors on Windows write one.
    if (s_.compare(0, 3, "\xEF\xBB\xBF") == 0) pos_ = 3;
    skipSpace();
    if (!value(out, 0)) return false;
    skipSpace();
    // Anything but white space after the first value, such as a second value, fails here.
    if (pos_ != s_.size()) return fail("text after the value");
    return true;
  }

  std::string error() const {
    size_t line = 1, lineStart = 0;
    for (size_t i = 0; i < failedAt_ && i < s_.size(); ++i)
      if (s_[i] == '\n') {
        ++line;
        lineStart = i + 1;
      }
    return "line " + std::to_string(line) + ", column " + std::to_string(failedAt_ - lineStart + 1) + ": " + why_;
  }

 private:
  // '\0' at the end, which nothing in the grammar matches.
  char peek() const { return pos_ < s_.size() ? s_[pos_] : '\0'; }
  bool atEnd() const { return pos_ >= s_.size(); }

  // Returns false so callers can write return fail(...); every caller then returns false straight
  // up, so the first failure recorded is the one reported.
  bool fail(const char* why) {
    why_ = why;
    failedAt_ = pos_;
    return false;
  }

  void skipSpace() {
    while (!atEnd() && (peek() == ' ' || peek() == '\t' || peek() == '\n' || peek() == '\r')) ++pos_;
  }

  bool value(Value* out, int depth) {
    // depth counts enclosing containers, so 257 nested arrays with an empty innermost one parse,
    // and 258 are refused.
    if (depth > kMaxDepth) return fail("nested too deeply");
    if (atEnd()) return fail("the text ends where a value should be");
    const char c = peek();
    if (c == '{') return object(out, depth);
    if (c == '[') return array(out, depth);
    if (c == '"') {
      out->kind = Value::Kind::String;
      return string(&out->text);
    }
    if (c == '-' || isDigit(c)) return number(out);
    if (literal("true")) {
      out->kind = Value::Kind::Boolean;
      out->boolean = true;
      return true;
    }
    // kind and boolean are left as they are, so false and null rely on out being a
    // default-constructed Value (Null, false), which every caller passes.
    if (literal("false")) {
      out->kind = Value::Kind::Boolean;
      return true;
    }
    if (literal("null")) return true;
    return fail("expected a value");
  }

  // Matches the word only at pos_ and advances past it; the following byte is not checked, so in
  // "truex" the x is left for the caller to reject.
  bool literal(const char* word) {
    const std::string w(word);
    if (s_.compare(pos_, w.size(), w) != 0) return false;
    pos_ += w.size();
    return true;
  }

  bool object(Value* out, int depth) {
    out->kind = Value::Kind::Object;
    ++pos_;
    skipSpace();
    // Only directly after '{' may the object close, so a trailing comma before '}' fails as a
    // missing member name.
    if (peek() == '}') {
      ++pos_;
      return true;
    }
    for (;;) {
      skipSpace();
      if (peek() != '"') return fail("expected a member name in double quotes");
      Member member;
      if (!string(&member.name)) return false;
      skipSpace();
      if (peek() != ':') return fail("expected ':'");
      ++pos_;
      skipSpace();
      if (!value(&member.value, depth + 1)) return false;
      // Members are appended in text order with repeated names kept; find resolves a repeated name
      // to the last one.
      out->members.push_back(std::move(member));
      skipSpace();
      if (peek() == ',') {
        ++pos_;
      } else if (peek() == '}') {
        ++pos_;
        return true;
      } else {
        return fail("expected ',' or '}'");
      }
    }
  }

  bool array(Value* out, int depth) {
    out->kind = Value::Kind::Array;
    ++pos_;
    skipSpace();
    if (peek() == ']') {
      ++pos_;
      return true;
    }
    for (;;) {
      skipSpace();
      Value item;
      if (!value(&item, depth + 1)) return false;
      out->items.push_back(std::move(item));
      skipSpace();
      if (peek() == ',') {
        ++pos_;
      } else if (peek() == ']') {
        ++pos_;
        return true;
      } else {
        return fail("expected ',' or ']'");
      }
    }
  }

  // Checks only the RFC 8259 number grammar and keeps the text as written; nothing is converted,
  // so magnitude and precision are left to whoever reads text.
  bool number(Value* out) {
    const size_t start = pos_;
    if (peek() == '-') ++pos_;
    // A leading 0 ends the integer part, so in "01" the number stops after the 0 and the 1 then
    // fails as text after the value or a missing separator.
    if (peek() == '0') {
      ++pos_;
    } else if (isDigit(peek())) {
      while (isDigit(peek())) ++pos_;
    } else {
      return fail("expected a digit");
    }
    if (peek() == '.') {
      ++pos_;
      if (!isDigit(peek())) return fail("expected a digit after '.'");
      while (isDigit(peek())) ++pos_;
    }
    if (peek() == 'e' || peek() == 'E') {
      ++pos_;
      if (peek() == '+' || peek() == '-') ++pos_;
      if (!isDigit(peek())) return fail("expected a digit in the exponent");
      while (isDigit(peek())) ++pos_;
    }
    out->kind = Value::Kind::Number;
    out->text = s_.substr(start, pos_ - start);
    return true;
  }

  bool string(std::string* out) {
    ++pos_;  // the opening quote
    for (;;) {
      if (atEnd()) return fail("the string does not end");
      const unsigned char c = static_cast<unsigned char>(s_[pos_]);
      if (c == '"') {
        ++pos_;
        return true;
      }
      // Raw bytes below 0x20, newlines and tabs included, must be written as escapes inside JSON
      // strings.
      if (c < 0x20) return fail("a control character in a string");
      if (c == '\\') {
        if (!escape(out)) return false;
      } else if (c < 0x80) {
        out->push_back(static_cast<char>(c));
        ++pos_;
      } else {
        // Bytes from 0x80 up must start a well-formed sequence, which is copied unchanged.
        const size_t length = utf8Length(s_, pos_);
        if (length == 0) return fail("not UTF-8");
        out->append(s_, pos_, length);
        pos_ += length;
      }
    }
  }

  bool escape(std::string* out) {
    ++pos_;  // the backslash
    if (atEnd()) return fail("the string does not end");
    const char e = s_[pos_];
    const char* const plain = "\"\\/bfnrt";
    const char* const meant = "\"\\/\b\f\n\r\t";
    // plain and meant pair up by index: the letter at plain[i] stands for meant[i], e.g. 'n' at
    // index 5 for a newline.
    for (size_t i = 0; plain[i]; ++i)
      if (e == plain[i]) {
        out->push_back(meant[i]);
        ++pos_;
        return true;
      }
    if (e != 'u') return fail("an unknown escape");
    ++pos_;
    unsigned code = 0;
    if (!hex4(&code)) return false;
    if (code >= 0xDC00 && code <= 0xDFFF) return fail("a low surrogate without a high one before it");
    if (code >= 0xD800 && code <= 0xDBFF) {
      // UTF-8 has no form for half a pair: the low half must follow at once.
      unsigned low = 0;
      if (s_.compare(pos_, 2, "\\u") != 0) return fail("a high surrogate without a low one after it");
      pos_ += 2;
      if (!hex4(&low)) return false;
      if (low < 0xDC00 || low > 0xDFFF) return fail("a high surrogate without a low one after it");
      code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
    }
    appendUtf8(out, code);
    return true;
  }

  bool hex4(unsigned* code) {
    // Accumulates into *code, so the caller must start it at 0; pos_ advances per digit, and the
    // '\0' that peek gives at the end fails like any non-hex byte.
    for (int i = 0; i < 4; ++i, ++pos_) {
      const char c = peek();
      unsigned digit = 0;
      if (c >= '0' && c <= '9')
        digit = static_cast<unsigned>(c - '0');
      else if (c >= 'a' && c <= 'f')
        digit = static_cast<unsigned>(c - 'a' + 10);
      else if (c >= 'A' && c <= 'F')
        digit = static_cast<unsigned>(c - 'A' + 10);
      else
        return fail("expected four hexadecimal digits after \\u");
      *code = *code * 16 + digit;
    }
    return true;
  }

  // failedAt_ and why_ hold the first failure, which error reports.
  const std::string& s_;
  size_t pos_ = 0;
  size_t failedAt_ = 0;
  const char* why_ = "";
};

}  // namespace

// Scans every member rather than stopping at the first match, so the last of repeated names wins;
// a non-object has no members, so the result is null.
const Value* Value::find(const std::string& name) const {
  const Value* found = nullptr;
  for (const Member& m : members)
    if (m.name == name) found = &m.value;
  return found;
}

// Parses into a local Value and moves it into *out only on success, so *out is untouched when the
// text is not JSON; error may be null.
bool parse(const std::string& text, Value* out, std::string* error) {
  Reader reader(text);
  Value value;
  if (!reader.document(&value)) {
    if (error) *error = reader.error();
    return false;
  }
  *out = std::move(value);
  return true;
}

}  // namespace json
}  // namespace fusionsim
