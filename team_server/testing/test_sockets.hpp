// The few socket calls the test client makes, one implementation per system,
// so the client itself and the tests stay the same everywhere.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace solvane::team_server::testing::sockets {

using Handle = std::intptr_t;
inline constexpr Handle kNone = -1;

// A TCP socket whose reads give up after `receive_guard_seconds`; kNone on failure.
Handle open_tcp(int receive_guard_seconds);
void close(Handle socket);
// Binds to `address` ("a.b.c.d", nullptr for any) and `port` (0: the system's choice).
bool bind_to(Handle socket, const char* address, std::uint16_t port);
bool listen_on(Handle socket);
bool connect_loopback(Handle socket, std::uint16_t port);
void set_receive_buffer(Handle socket, int bytes);
// The port the socket is bound to, 0 when unknown.
std::uint16_t bound_port(Handle socket);
// Bytes sent or received; 0 or less on a close, a failure or a time-out.
std::ptrdiff_t send_some(Handle socket, std::string_view bytes);
std::ptrdiff_t receive_some(Handle socket, char* into, std::size_t size);
void shutdown_sending(Handle socket);
// Whether the last failed call was a reset by the peer (not a time-out).
bool last_failure_was_reset();

}  // namespace solvane::team_server::testing::sockets
