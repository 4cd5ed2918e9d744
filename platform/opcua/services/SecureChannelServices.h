/*
 * Defines the messages that open, renew and close the secure channel under the sessions. The
 * client proposes a security mode, a nonce and a lifetime, and the server answers with a token and
 * its own nonce. Both nonces feed the derivation of the symmetric keys.
 */
#pragma once
// OpenSecureChannel and CloseSecureChannel.
#include "services/Headers.h"

namespace opcua {

// Issue opens a new channel, while Renew keeps the channel id and replaces the token and its keys.
enum class SecurityTokenRequestType : int32_t { Issue = 0, Renew = 1 };
enum class MessageSecurityMode : int32_t { Invalid = 0, None = 1, Sign = 2, SignAndEncrypt = 3 };

struct OpenSecureChannelRequest {
    static constexpr uint32_t kBinaryEncodingId = 446;
    RequestHeader requestHeader;
    uint32_t clientProtocolVersion = 0;
    SecurityTokenRequestType requestType = SecurityTokenRequestType::Issue;
    MessageSecurityMode securityMode = MessageSecurityMode::None;
    ByteString clientNonce;
    // Milliseconds. The server may choose another value, so the client must time its renewal by
    // revisedLifetime.
    uint32_t requestedLifetime = 0;
    template <typename V>
    void Visit(V& v) {
        v(requestHeader), v(clientProtocolVersion), v(requestType), v(securityMode), v(clientNonce),
            v(requestedLifetime);
    }
};

struct ChannelSecurityToken {
    uint32_t channelId = 0;
    uint32_t tokenId = 0;
    DateTime createdAt = 0;
    uint32_t revisedLifetime = 0;
    template <typename V>
    void Visit(V& v) {
        v(channelId), v(tokenId), v(createdAt), v(revisedLifetime);
    }
};

struct OpenSecureChannelResponse {
    static constexpr uint32_t kBinaryEncodingId = 449;
    ResponseHeader responseHeader;
    uint32_t serverProtocolVersion = 0;
    ChannelSecurityToken securityToken;
    ByteString serverNonce;
    template <typename V>
    void Visit(V& v) {
        v(responseHeader), v(serverProtocolVersion), v(securityToken), v(serverNonce);
    }
};

// There is no matching response type, because the server answers by closing the channel.
struct CloseSecureChannelRequest {
    static constexpr uint32_t kBinaryEncodingId = 452;
    RequestHeader requestHeader;
    template <typename V>
    void Visit(V& v) {
        v(requestHeader);
    }
};

}  // namespace opcua
