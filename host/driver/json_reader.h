#pragma once
// A strict reader of JSON texts (RFC 8259), for what the simulated host reads:
// one value in UTF-8 with nothing but white space around it. Nothing is
// repaired or guessed: comments, trailing commas, single quotes, lone
// surrogates and malformed UTF-8 make the text not JSON.
#include <string>
#include <vector>

namespace fusionsim {
namespace json {

struct Member;

struct Value {
  enum class Kind { Null, Boolean, Number, String, Array, Object };
  Kind kind = Kind::Null;
  bool boolean = false;
  std::string text;             // a string's UTF-8 text, or a number as written
  std::vector<Value> items;     // an array's elements
  std::vector<Member> members;  // an object's members, in the text's order

  // The object's member of that name (the last one when the name repeats), or null.
  const Value* find(const std::string& name) const;
  bool isString(const std::string& s) const { return kind == Kind::String && text == s; }
};

struct Member {
  std::string name;
  Value value;
};

// The value of a whole JSON text. False, and where and why ("line 2, column 7:
// ...") in *error, when the text is not JSON.
bool parse(const std::string& text, Value* out, std::string* error);

}  // namespace json
}  // namespace fusionsim
