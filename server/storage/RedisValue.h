#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace marbleth {

// One Redis reply, copied out of hiredis so that it owns its data.
struct RedisValue {
  enum class Kind { Nil, Text, Integer, Array, Error };

  Kind kind = Kind::Nil;
  std::string text;  // Text (bulk string or status) and Error
  std::int64_t integer = 0;
  std::vector<RedisValue> elements;

  bool IsNil() const { return kind == Kind::Nil; }
};

}  // namespace marbleth
