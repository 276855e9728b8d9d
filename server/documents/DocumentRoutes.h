#pragma once
#include <cstddef>
#include <string>

namespace marbleth {

class Routes;
struct ServerContext;

// The document store over HTTP (what platform/HttpDocumentStore speaks):
//   GET   /doc/<collection>/<id>  200 with the document (a JSON object),
//                                 404 when it does not exist
//   PUT   /doc/<collection>/<id>  body = the whole document
//   PATCH /doc/<collection>/<id>  body = top-level fields to merge
// Writes answer 200 {"ok": true}. Every error is a JSON {"error": "..."}
// and changes nothing.
//
// Who may do what: anyone may read the collection "General" (the game's
// settings and content); everything else (reading other collections, any
// write) is an operator action behind the admin token (AdminToken). A
// malformed address is 400, a refused caller 403, a body that is not a JSON
// object (or is nested too deep) 400, one past kMaxBodyBytes 413.
class DocumentRoutes {
 public:
  static constexpr const char* kPublicCollection = "General";
  static constexpr std::size_t kMaxBodyBytes = 1024 * 1024;

  static void Register(Routes& routes, const ServerContext& context);
};

}  // namespace marbleth
