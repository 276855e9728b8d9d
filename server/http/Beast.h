#pragma once
// The one way into Boost.Asio and Boost.Beast. With -std=c++20 and GCC 12
// some Boost headers use std::exchange and std::optional without including
// them, so those come first. Include this only from the few .cpp files of
// the network layer: each one costs seconds and hundreds of MB to compile.
#include <boost/asio/dispatch.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <boost/asio/thread_pool.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <optional>
#include <utility>

namespace marbleth {
namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = boost::beast::http;
using tcp = boost::asio::ip::tcp;
}  // namespace marbleth
