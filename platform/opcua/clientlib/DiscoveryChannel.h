#pragma once
// The channel on which a server's endpoints are read: without security, as
// servers offer it for discovery. A server that refuses such a channel (it
// offers no discovery without security) is asked on a secured channel
// instead, with its certificate from the trusted folder: the one it was
// trusted with on first use, or one the operator put there. The secured
// channel is the first of the given securities that the server takes.
#include <string>
#include <vector>

#include "client/UaClient.h"
#include "clientlib/ClientPki.h"

namespace opcua {

struct ChannelChoice {
    const SecurityPolicy* policy = nullptr;  // null: None
    MessageSecurityMode mode = MessageSecurityMode::None;
};

// Every secured policy and mode the client speaks, the strongest first.
std::vector<ChannelChoice> SpokenSecurities();

// Good with `client` connected on the security in `opened`. Else the
// status; `message` then says why whenever the status alone would not: a
// server without discovery whose certificate is not known, or the refusal
// of the secured channel.
StatusCode OpenDiscoveryChannel(UaClient& client, const std::string& url, const std::vector<ChannelChoice>& secured,
                                const ClientPki& pki, ChannelChoice& opened, std::string& message);

// The status as text, with the words of the client's last failure when it
// failed with this status: the server's reason or our check's.
std::string StatusWithReason(const UaClient& client, StatusCode sc);

// Why the client's secured channel did not open with `sc`; empty when
// nothing but the status tells (the server not reached, a time-out). A
// server refusing the channel most often does not trust the client's
// certificate: the message says which file to trust.
std::string ChannelRefusal(const UaClient& client, const std::string& url, StatusCode sc, const ClientPki& pki);

}  // namespace opcua
