/*
 * Serves GET, PUT and PATCH under /doc/. Register wraps Read and Write in Guarded, which turns
 * storage exceptions into error replies. Reads of the public collection are open, while other
 * reads and all writes need the admin token. PUT and PATCH share Write and differ only in the
 * WriteKind that picks Put or Merge.
 */
#include "server/documents/DocumentRoutes.h"

#include <iostream>
#include <optional>

#include "server/AdminToken.h"
#include "server/JsonReply.h"
#include "server/Routes.h"
#include "server/ServerContext.h"
#include "server/documents/DocumentAddress.h"
#include "server/documents/DocumentBody.h"
#include "server/storage/StorageError.h"

namespace marbleth {

namespace {

// Every path under /doc/; the address itself is read from the raw target.
constexpr const char* kPattern = "/doc/.*";

enum class WriteKind { Whole, Merge };

void SetError(HttpResponse& res, int status, const std::string& message) {
  SetJsonReply(res, status, {{"error", message}});
}

// When this returns nothing, the 400 reply is already set and the caller only has to return.
std::optional<DocumentAddress> AddressOf(const HttpRequest& req, HttpResponse& res) {
  std::string error;
  std::optional<DocumentAddress> address = DocumentAddress::FromTarget(req.target, error);
  if (!address) SetError(res, 400, error);
  return address;
}

void Read(const ServerContext& context, const HttpRequest& req, HttpResponse& res) {
  // Set ahead of the early returns, so it applies to refusals as well as to documents.
  SetNoStore(res);
  const std::optional<DocumentAddress> address = AddressOf(req, res);
  if (!address) return;
  // Decided before the store is asked, so a caller without the token gets the same 403 whether or
  // not the document exists.
  if (address->collection != DocumentRoutes::kPublicCollection &&
      !AdminToken::Allows(context.settings, req)) {
    SetError(
        res, 403,
        "documents of the collection \"" + address->collection + "\" cannot be read by clients");
    return;
  }
  const std::optional<nlohmann::json> document =
      context.storage->Documents().Get(address->collection, address->id);
  if (!document) {
    SetError(res, 404, "no document \"" + address->id + "\" in \"" + address->collection + "\"");
    return;
  }
  res.SetContent(DocumentStore::ToText(*document), "application/json");
}

void Write(const ServerContext& context, WriteKind kind, const HttpRequest& req,
           HttpResponse& res) {
  const std::optional<DocumentAddress> address = AddressOf(req, res);
  if (!address) return;
  // Until a collection opens narrow client writes of its own, only the
  // operator writes.
  if (!AdminToken::Allows(context.settings, req)) {
    SetError(res, 403, "writing documents needs the operator's admin token");
    return;
  }
  std::string error;
  // Parsed only after the token check, so a caller without the token gets 403 even for a malformed
  // body, and no work is spent on it.
  const std::optional<nlohmann::json> body = DocumentBody::Parse(req.body, error);
  if (!body) {
    SetError(res, 400, error);
    return;
  }
  DocumentStore& store = context.storage->Documents();
  if (kind == WriteKind::Whole) {
    store.Put(address->collection, address->id, *body);
  } else {
    store.Merge(address->collection, address->id, *body);
  }
  // Reached only when the store call has returned; a StorageError skips this line and becomes the
  // 503 in Guarded.
  SetJsonReply(res, 200, {{"ok", true}});
}

// Storage that cannot answer is the server's trouble, not the client's.
Routes::Handler Guarded(std::function<void(const HttpRequest&, HttpResponse&)> handler) {
  // The handler is moved into the returned closure, so it lives as long as the route that holds
  // it.
  return [handler = std::move(handler)](const HttpRequest& req, HttpResponse& res) {
    try {
      handler(req, res);
    } catch (const StorageError& e) {
      std::cerr << "marbleth-server documents: " << e.what() << std::endl;
      // Headers set for the reply that failed are dropped before the error reply is built.
      res.headers.clear();
      SetError(res, 503, "the document store is unavailable; try again later");
    } catch (const std::invalid_argument&) {
      // A stored text that is not UTF-8 (only values built in C++ can hold one).
      res.headers.clear();
      SetError(res, 500, "the document cannot be sent");
    }
  };
}

}  // namespace

void DocumentRoutes::Register(Routes& routes, const ServerContext& context) {
  // The route handlers keep this pointer, so `context` has to outlive them. The storage is looked
  // up through it at each request.
  const ServerContext* shared = &context;
  const RouteOptions reads{0, RunOn::WorkerPool};
  const RouteOptions writes{kMaxBodyBytes, RunOn::WorkerPool};
  routes.AddPattern("GET", kPattern, Guarded([shared](const HttpRequest& req, HttpResponse& res) {
                      Read(*shared, req, res);
                    }),
                    reads);
  routes.AddPattern("PUT", kPattern, Guarded([shared](const HttpRequest& req, HttpResponse& res) {
                      Write(*shared, WriteKind::Whole, req, res);
                    }),
                    writes);
  routes.AddPattern("PATCH", kPattern, Guarded([shared](const HttpRequest& req, HttpResponse& res) {
                      Write(*shared, WriteKind::Merge, req, res);
                    }),
                    writes);
}

}  // namespace marbleth
