#pragma once
#include <functional>
#include <string>
#include <vector>

namespace marbleth {

// Which site file draws an image's picture name, and whether the build ships
// one (the renderer resolves names the same way; docs/renderer-protocol.md,
// "Pictures"):
//   "flags/XX"   the flag of a two-letter country code: flags/xx.png
//   "panel"      an interface picture ui/panel.svg, else sprites/panel.png
//   "1f600"      an emoji picture emoji/1f600.png (a lower- or upper-case
//                code point name, parts joined by "-")
// A "/" in a name is a folder of the site, never part of a file name.
// The built-in looks "circle" and "rounded" (and an empty name) need no file.
class PictureCatalog {
 public:
  // The site files that may draw `name`, in the order they are tried.
  static std::vector<std::string> Candidates(const std::string& name);
  // The picture name of a country's flag ("il" -> "flags/IL"); empty for a
  // code that is not two letters.
  static std::string FlagName(const std::string& countryCode);

  // The site's file list (relative paths), as the platform learns it.
  static void SetSiteFiles(const std::vector<std::string>& files);
  static void Clear();  // the file list and the warmer
  static bool Known();
  // Whether the build ships a picture for `name`; true while the file list
  // is not known (nothing to report yet).
  static bool Exists(const std::string& name);
  // The site file that draws `name`: the first candidate the build ships;
  // empty when it ships none or the file list is not known.
  static std::string FileOf(const std::string& name);

  // Background loading of pictures the player has not seen yet, so they
  // draw at once later, offline too. The platform that can do it installs a
  // warmer; WarmUp hands it the site files of the names the build ships
  // (unknown names dropped, each file once, in order) and does nothing
  // without a warmer.
  using Warmer = std::function<void(const std::vector<std::string>& files)>;
  static void SetWarmer(Warmer warmer);
  static void WarmUp(const std::vector<std::string>& names);
};

}  // namespace marbleth
