#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace marbleth {

class Node;

// Named builders of node subtrees (the "looks" of screens and pop-ups). A
// builder makes its subtree under the parent it is given and returns its top
// node. Registering a name again replaces its builder.
class TemplateRegistry {
 public:
  using Builder = std::function<Node*(Node* parent)>;

  void Register(const std::string& name, Builder build);
  bool Has(const std::string& name) const;
  // Sorted by name.
  std::vector<std::string> Names() const;
  // A copy of the builder (a builder may register templates while it runs);
  // empty when there is none of that name.
  Builder Find(const std::string& name) const;

 private:
  std::map<std::string, Builder> builders_;
};

}  // namespace marbleth
