#pragma once

namespace marbleth {

class Routes;
struct ServerContext;

// Adds the routes of every feature module to `routes`. Each module owns one
// Register function and is listed here once; a module with no routes yet is
// simply not listed (an unrouted path answers 404, never a fake success).
void RegisterServerRoutes(Routes& routes, const ServerContext& context);

}  // namespace marbleth
