#include <string>
#include <vector>

#include "server/ServerApp.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return marbleth::RunServerApp(args, marbleth::ProcessEnvironment());
}
