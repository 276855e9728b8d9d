#pragma once
#include <memory>

namespace marbleth {

// Holds the one instance of a record type T. Instance() creates it on first
// use: T's constructor (its defaults), then its loading step OnCreated().
// The instance is already reachable while it loads. It lives until the run
// ends; ResetForTests() destroys it so that a test can start afresh.
template <typename T>
class SingletonRecord {
 public:
  virtual ~SingletonRecord() = default;

  static T& Instance() {
    if (!instance_) {
      instance_.reset(new T());
      static_cast<SingletonRecord*>(instance_.get())->OnCreated();
    }
    return *instance_;
  }

  // The instance if it has been created, else null; never creates it.
  static T* InstanceIfCreated() { return instance_.get(); }

  static void ResetForTests() { instance_.reset(); }

 protected:
  SingletonRecord() = default;
  // Runs once, right after the instance is constructed.
  virtual void OnCreated() {}

 private:
  static inline std::unique_ptr<T> instance_;
};

}  // namespace marbleth
