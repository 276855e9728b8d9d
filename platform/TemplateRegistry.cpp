/*
 * Keeps builders in a map ordered by name, so Names needs no sort; Find returns an empty function
 * for an unknown name, which callers must test, since calling it throws.
 */
#include "platform/TemplateRegistry.h"

namespace marbleth {

void TemplateRegistry::Register(const std::string& name, Builder build) {
  builders_[name] = std::move(build);
}

bool TemplateRegistry::Has(const std::string& name) const {
  return builders_.count(name) > 0;
}

std::vector<std::string> TemplateRegistry::Names() const {
  std::vector<std::string> names;
  names.reserve(builders_.size());
  for (const auto& entry : builders_) names.push_back(entry.first);
  return names;
}

TemplateRegistry::Builder TemplateRegistry::Find(const std::string& name) const {
  auto it = builders_.find(name);
  return it == builders_.end() ? Builder() : it->second;
}

}  // namespace marbleth
