#pragma once
#include <exception>
#include <nlohmann/json.hpp>
#include <optional>

#include "content/ISaveable.h"
#include "content/Log.h"
#include "content/SaveManager.h"
#include "content/SingletonRecord.h"

namespace marbleth {

// Base of the saveable records. When the one instance is created it asks the
// save manager for its file (which registers it for writing) and loads it.
// Loading never throws: a value that does not convert ends the loading at
// that key with an error logged, and the record goes on with what it has.
// Without a started save manager the record keeps its defaults.
template <typename T>
class SaveableManager : public SingletonRecord<T>, public ISaveable {
 public:
  ~SaveableManager() override {
    if (SaveManager* manager = SaveManager::Instance()) manager->Unregister(*this);
  }

 protected:
  void OnCreated() override {
    SaveManager* manager = SaveManager::Instance();
    const std::optional<nlohmann::ordered_json> data =
        manager != nullptr ? manager->LoadSave(*this) : std::nullopt;
    try {
      LoadSaveData(data.has_value(), data.value_or(nlohmann::ordered_json()));
    } catch (const std::exception& e) {
      Log::Error("Loading " + SaveId() + " stopped: " + e.what());
    }
  }
};

}  // namespace marbleth
