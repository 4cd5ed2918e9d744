#pragma once
// The peer's side of the layers below MMS: what a client sends, taken
// apart down to its MMS PDU, and the peer's answers wrapped up again. Kept
// apart from the client's codecs on purpose (only the BER primitives are
// shared), so that each side checks the other.
#include <optional>
#include <span>
#include <string>

#include "iec61850/ber/BerTypes.h"

namespace iec61850::peer {

using ber::Bytes;

enum class TransportKind { ConnectRequest, Data, Disconnect, Other };

struct TransportUnit {
    TransportKind kind = TransportKind::Other;
    bool last = true;  // end of the TSDU
    Bytes data;
};

// One TPKT payload; nothing when malformed.
std::optional<TransportUnit> ReadTransport(std::span<const uint8_t> payload);
Bytes ConnectConfirm(std::span<const uint8_t> request);
// The TSDU in data units of at most `unitSize` octets, framed.
Bytes DataFrames(std::span<const uint8_t> tsdu, size_t unitSize);

enum class SessionKind { Connect, Data, Finish, Abort, Other };

struct SessionUnit {
    SessionKind kind = SessionKind::Other;
    // The MMS PDU of a data unit or of the AARQ in a connect; the ACSE
    // APDU of a finish.
    Bytes pdu;
};

std::optional<SessionUnit> ReadSession(std::span<const uint8_t> tsdu);

Bytes AcceptTsdu(std::span<const uint8_t> initiateResponse);
Bytes RefuseTsdu();
Bytes DataTsdu(std::span<const uint8_t> mmsPdu);
Bytes DisconnectTsdu();

}  // namespace iec61850::peer
