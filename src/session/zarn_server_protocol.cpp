/*
 * Picks the session transport from the address prefix alone and moves both callbacks into it;
 * nothing is opened until connect() is called on the result.
 */
#include "session/zarn_server_protocol.h"

#include "session/zarn_server_protocol_tcp_socket.h"
#include "session/zarn_server_protocol_web_socket.h"

namespace zarn {

std::unique_ptr<ZarnServerProtocol> ZarnServerProtocol::create(const std::string& address,
                                                               DisconnectCallback onDisconnect,
                                                               MessageCallback onMessage)
{
    if (address.starts_with("http://") || address.starts_with("https://"))
        return std::make_unique<ZarnWebSocketServerProtocol>(address, std::move(onDisconnect),
                                                             std::move(onMessage));
    return std::make_unique<ZarnTcpSocketServerProtocol>(address, std::move(onDisconnect),
                                                         std::move(onMessage));
}

} // namespace zarn
