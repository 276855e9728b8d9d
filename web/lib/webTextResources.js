// WebTextResources: the browser side of platform/web/WebTextResources.cpp.
// A library of the module (linked with --js-library); each function is
// declared in platform/web/WebJs.h.
mergeInto(LibraryManager.library, {
  mb_js_resources_preload: function (folder, callbackId) {
    const target = UTF8ToString(folder);
    const root = (globalThis.marbleth = globalThis.marbleth || {});
    root.siteFiles = root.siteFiles || new Set();
    try { FS.mkdir(target); } catch (e) {}
    const done = (ok) => Module._mb_callback(callbackId, ok ? 1 : 0, 0, 0);
    fetch("files.json", {cache: "no-cache"})
        .then((response) => { if (!response.ok) throw new Error("files.json " + response.status); return response.json(); })
        .then((list) => {
          for (const name of list) root.siteFiles.add(name);
          const prefix = "resources/";
          const wanted = list.filter((name) => name.startsWith(prefix) && name.indexOf("/", prefix.length) < 0);
          return Promise.all(wanted.map((name) =>
              fetch(name)
                  .then((response) => { if (!response.ok) throw new Error(name + " " + response.status); return response.arrayBuffer(); })
                  .then((buffer) => FS.writeFile(target + "/" + name.substring(prefix.length), new Uint8Array(buffer)))
                  .catch((error) => console.warn("marbleth: resource not loaded", name, error))));
        })
        .then(() => done(true))
        .catch((error) => { console.warn("marbleth: site file list not loaded", error); done(false); });
  },

  // The site's file list, one name a line.
  mb_js_site_files: function () {
    const files = (globalThis.marbleth && globalThis.marbleth.siteFiles) || new Set();
    const text = Array.from(files).join("\n");
    const length = lengthBytesUTF8(text) + 1;
    const result = _malloc(length);
    stringToUTF8(text, result, length);
    return result;
  },
});
