/*
 * Wraps a JSON value through a named call, not an implicit constructor.
 */
#include "content/SaveValue.h"

namespace marbleth {

SaveValue SaveValue::FromJson(Json value) {
  SaveValue result;
  result.value_ = std::move(value);
  return result;
}

}  // namespace marbleth
