/*
 * Reads and writes JSON documents over HTTP, one request per call, and reports the outcome through
 * a callback. Both calls build their address with DocumentUrl, which percent-encodes the
 * collection and id. Failure details from ErrorOf go to the error stream; the callback gets only a
 * status or a flag.
 */
#include "platform/HttpDocumentStore.h"

#include <iostream>
#include <nlohmann/json.hpp>
#include <utility>

namespace marbleth {

namespace {

bool IsUnreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '_' || c == '.' || c == '~';
}

// The service's {"error": "..."} text, or the status when there is none.
std::string ErrorOf(const HttpResult& response) {
  if (response.status == 0) return response.error.empty() ? "no answer" : response.error;
  // With exceptions off, a body that is not JSON parses to a discarded value, which is no object,
  // so the bare status is returned.
  const auto body = nlohmann::json::parse(response.body, nullptr, false);
  if (body.is_object() && body.contains("error") && body["error"].is_string()) {
    return "status " + std::to_string(response.status) + ": " + body["error"].get<std::string>();
  }
  return "status " + std::to_string(response.status);
}

bool IsJsonObject(const std::string& text) {
  const auto parsed = nlohmann::json::parse(text, nullptr, false);
  return !parsed.is_discarded() && parsed.is_object();
}

}  // namespace

// Trailing slashes are dropped because DocumentUrl adds its own before doc.
HttpDocumentStore::HttpDocumentStore(IHttp& http, std::string baseUrl, SecretSource deviceSecret)
    : http_(http), baseUrl_(std::move(baseUrl)), deviceSecret_(std::move(deviceSecret)) {
  while (!baseUrl_.empty() && baseUrl_.back() == '/') baseUrl_.pop_back();
}

// Encodes byte by byte. A slash, 0x2F, becomes %2F, so the id a/b stays one path segment, a%2Fb.
std::string HttpDocumentStore::EncodePathSegment(const std::string& text) {
  static const char* kHex = "0123456789ABCDEF";
  std::string out;
  for (char ch : text) {
    // A plain char may be signed, and a byte from 0x80 up would then give a negative index into
    // kHex.
    const auto c = static_cast<unsigned char>(ch);
    if (IsUnreserved(c)) {
      out += ch;
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    }
  }
  return out;
}

std::string HttpDocumentStore::DocumentUrl(const std::string& collection,
                                           const std::string& id) const {
  return baseUrl_ + "/doc/" + EncodePathSegment(collection) + "/" + EncodePathSegment(id);
}

void HttpDocumentStore::Read(const std::string& collection, const std::string& id,
                             ReadCallback onDone) {
  HttpCall request;
  request.url = DocumentUrl(collection, id);
  request.timeoutSeconds = kTimeoutSeconds;
  request.headers["Accept"] = "application/json";
  // The callback is moved into the handler and the address copied, since the answer may come after
  // this call returns.
  http_.Send(request, [onDone = std::move(onDone), url = request.url](const HttpResult& response) {
    DocumentResult result;
    if (response.status == 200 && IsJsonObject(response.body)) {
      result.status = DocumentStatus::Ok;
      result.json = response.body;
    } else if (response.status == 404) {
      // A missing document gets its own status and no log line, unlike the failures below.
      result.status = DocumentStatus::NotFound;
    } else {
      result.status = DocumentStatus::Faulted;
      std::cerr << "documents: reading " << url
                << " failed: " << (response.status == 200 ? "not a JSON object" : ErrorOf(response))
                << "\n";
    }
    if (onDone) onDone(result);
  });
}

void HttpDocumentStore::Write(const std::string& collection, const std::string& id,
                              const std::string& json, bool merge, WriteCallback onDone) {
  HttpCall request;
  request.method = merge ? "PATCH" : "PUT";
  request.url = DocumentUrl(collection, id);
  request.body = json;
  request.timeoutSeconds = kTimeoutSeconds;
  request.headers["Content-Type"] = "application/json";
  if (deviceSecret_) {
    // Asked for at each write, so a changed secret is picked up; an empty one leaves the header
    // out.
    const std::string secret = deviceSecret_();
    if (!secret.empty()) request.headers[kDeviceSecretHeader] = secret;
  }
  http_.Send(request, [onDone = std::move(onDone), url = request.url](const HttpResult& response) {
    const bool ok = response.status == 200;
    if (!ok) std::cerr << "documents: writing " << url << " failed: " << ErrorOf(response) << "\n";
    if (onDone) onDone(ok);
  });
}

}  // namespace marbleth
