#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/ITextResources.h"

namespace marbleth {

// Text resources shipped with the site under resources/. They are fetched
// into memory before the game boots (Preload), so Load() answers at once.
// A resource is found by its file name with or without the extension
// ("db" finds resources/db.json).
class WebTextResources : public ITextResources {
 public:
  static constexpr const char* kFolder = "/resources";

  // Fetches files.json (the site's file list, kept as marbleth.siteFiles for
  // the renderer and the audio) and every file under resources/; `onDone`
  // runs once all have arrived or failed.
  static void Preload(std::function<void()> onDone);
  // The site's file list as Preload found it (empty before, or when it
  // could not be read).
  static std::vector<std::string> SiteFiles();

  bool Load(const std::string& name, std::string& out) const override;
};

}  // namespace marbleth
