#pragma once
#include <functional>
#include <string>

#include "platform/IDocumentStore.h"
#include "platform/IHttp.h"

namespace marbleth {

// The document store of the game's own service, over HTTP:
//   GET   <base>/doc/<collection>/<id>  200 with the document (a JSON
//         object); 404 when it does not exist (NotFound); any other
//         status, a time-out or no answer at all is Faulted.
//   PUT   <base>/doc/<collection>/<id>  body = the whole document
//   PATCH <base>/doc/<collection>/<id>  body = the top-level fields to merge
// Writes succeed on 200. Error bodies are JSON {"error": "..."}. Writes
// carry the header X-Marbleth-Device-Secret when the device has a secret.
// Collection and id are percent-encoded into the path, so neither can reach
// another path. Completions run on the main thread (those of IHttp).
class HttpDocumentStore : public IDocumentStore {
 public:
  static constexpr double kTimeoutSeconds = 10.0;
  static constexpr const char* kDeviceSecretHeader = "X-Marbleth-Device-Secret";
  using SecretSource = std::function<std::string()>;

  // `baseUrl` is the service's address without a trailing path
  // ("https://example.org"); "" makes the paths relative to the page.
  HttpDocumentStore(IHttp& http, std::string baseUrl, SecretSource deviceSecret = nullptr);

  void Read(const std::string& collection, const std::string& id, ReadCallback onDone) override;
  void Write(const std::string& collection, const std::string& id, const std::string& json,
             bool merge, WriteCallback onDone) override;

  void SetDeviceSecretSource(SecretSource source) { deviceSecret_ = std::move(source); }
  // "<base>/doc/<collection>/<id>" with both parts percent-encoded.
  std::string DocumentUrl(const std::string& collection, const std::string& id) const;
  static std::string EncodePathSegment(const std::string& text);

 private:
  IHttp& http_;
  std::string baseUrl_;
  SecretSource deviceSecret_;
};

}  // namespace marbleth
