// The layers below MMS: TPKT frames, transport, session and presentation
// PDUs and ACSE APDUs encode and decode back to what they were; malformed
// bytes are refused.
#include <gtest/gtest.h>

#include "iec61850/client/AssociationPdus.h"
#include "iec61850/osi/Acse.h"
#include "iec61850/osi/Cotp.h"
#include "iec61850/osi/Presentation.h"
#include "iec61850/osi/Session.h"
#include "iec61850/osi/Tpkt.h"

namespace {

using namespace iec61850;
using namespace iec61850::osi;

TEST(Tpkt, FramesAreCutFromAStream) {
    const Bytes payload{0x02, 0xF0, 0x80, 0x01};
    Bytes stream = EncodeTpkt(payload);
    // The length in octets three and four counts the four-octet header too: 4 + 4 = 8.
    EXPECT_EQ(stream, (Bytes{0x03, 0x00, 0x00, 0x08, 0x02, 0xF0, 0x80, 0x01}));
    // The header is complete here but one payload octet of the four has arrived, which must be
    // reported as waiting for more and not as an error.
    EXPECT_EQ(DecodeTpkt(std::span(stream).first(5)).status, TpktStatus::NeedMore);
    // The first octet of a following frame. It must stay out of both consumed and the payload,
    // since a reader moves on by consumed to find the next frame.
    stream.push_back(0x03);
    const auto frame = DecodeTpkt(stream);
    ASSERT_EQ(frame.status, TpktStatus::Frame);
    EXPECT_EQ(frame.consumed, 8u);
    EXPECT_EQ(Bytes(frame.payload.begin(), frame.payload.end()), payload);
    // Both bad headers come without any payload: a wrong version, or a length of 6 that leaves too
    // little room for a TPDU, is refused at once instead of waiting for more bytes.
    EXPECT_EQ(DecodeTpkt(Bytes{0x02, 0x00, 0x00, 0x08}).status, TpktStatus::Malformed);
    EXPECT_EQ(DecodeTpkt(Bytes{0x03, 0x00, 0x00, 0x06}).status, TpktStatus::Malformed);
}

TEST(Cotp, EveryTpduRoundTrips) {
    // The size code is a power of two, so 11 means 2048 octets. 2045 octets of data plus the
    // three-octet data header fill exactly such a TPDU. The connect TPDUs come with and without
    // their selectors.
    const CotpTpdu cases[] = {
        CotpConnect{false, 0, 1, 0, 11, Bytes{0, 1}, Bytes{0, 1}},
        CotpConnect{true, 1, 7, 0, 10, std::nullopt, std::nullopt},
        CotpData{true, {1, 2, 3}},
        CotpData{false, Bytes(2045, 0x11)},
        CotpDisconnect{1, 7, 128},
        CotpError{1, 2},
    };
    for (const auto& tpdu : cases) {
        const auto decoded = DecodeCotp(EncodeCotp(tpdu));
        ASSERT_TRUE(decoded) << tpdu.index();
        EXPECT_EQ(*decoded, tpdu) << tpdu.index();
    }
    // The leading 0x11 counts the 17 octets after itself: six of fixed header, three for the size
    // parameter and four for each of the two selectors.
    EXPECT_EQ(EncodeCotp(CotpConnect{false, 0, 1, 0, 11, Bytes{0, 1}, Bytes{0, 1}}),
              (Bytes{0x11, 0xE0, 0, 0, 0, 1, 0, 0xC0, 1, 0x0B, 0xC1, 2, 0, 1, 0xC2, 2, 0, 1}));
    const Bytes malformed[] = {
        {},
        {0x00},
        {0x05, 0xF0, 0x80},                         // indicator beyond the bytes
        {0x02, 0xF0, 0x01},                         // a sequence number in class 0
        {0x07, 0xE0, 0, 0, 0, 1, 0, 0xC0},          // parameter cut
        {0x09, 0xE0, 0, 0, 0, 1, 0, 0xC0, 1, 0x30},  // TPDU size out of range
        {0x01, 0x10},                               // unknown code
    };
    for (const auto& bytes : malformed) EXPECT_FALSE(DecodeCotp(bytes)) << bytes.size();
}

TEST(Session, EverySpduRoundTrips) {
    // User data of 300 octets does not fit a one-octet length, so it exercises the long form, 0xFF
    // followed by two octets. The other cases stay with the short form and leave optional
    // selectors and values out.
    const SessionPdu cases[] = {
        SessionConnect{false, 0, 2, 2, Bytes{0, 1}, Bytes{0, 1}, Bytes(300, 0x31)},
        SessionConnect{true, 0, 2, 2, std::nullopt, Bytes{0, 1}, {0x31, 0x00}},
        SessionRefuse{2, {0x02, 0x30, 0x00}},
        SessionRelease{SessionReleaseKind::Finish, 1, {0x61, 0x00}},
        SessionRelease{SessionReleaseKind::Disconnect, std::nullopt, {0x61, 0x00}},
        SessionAbort{3, {}},
        SessionData{{0x61, 0x02, 0x30, 0x00}},
    };
    for (const auto& pdu : cases) {
        const auto decoded = DecodeSession(EncodeSession(pdu));
        ASSERT_TRUE(decoded) << pdu.index();
        EXPECT_EQ(*decoded, pdu) << pdu.index();
    }
    // Two SPDUs share the code 0x01 and have empty headers: give tokens first, then data transfer.
    // The user data follows with no length of its own and runs to the end of the bytes, which is
    // why the pair must be complete before anything is read as data.
    EXPECT_EQ(EncodeSession(SessionData{{0x61}}), (Bytes{0x01, 0x00, 0x01, 0x00, 0x61}));
    const Bytes malformed[] = {
        {},
        {0x0D},
        {0x0D, 0x04, 0x05, 0x06},          // parameter beyond the SPDU
        {0x0D, 0x02, 0x14, 0x01, 0x00},    // bytes after the SPDU
        {0x0D, 0xFF, 0x00},                // long length cut
        {0x01, 0x00},                      // give tokens without data transfer
        {0x01, 0x00, 0x0E, 0x00},          // followed by another SPDU
        {0x20, 0x00},                      // unknown SPDU
    };
    for (const auto& bytes : malformed) EXPECT_FALSE(DecodeSession(bytes)) << bytes.size();
}

TEST(Presentation, ConnectAcceptRefuseAndUserDataRoundTrip) {
    // The PDV names context 1, the one proposed for ACSE below, and leaves out the transfer
    // syntax.
    const std::vector<Pdv> userData{{std::nullopt, 1, {0x60, 0x00}}};
    const PresentationConnect cp{Bytes{0, 0, 0, 1}, Bytes{0, 0, 0, 1},
                                 {{1, kAcseAbstractSyntax, {kBerTransferSyntax}},
                                  {3, kMmsAbstractSyntax, {kBerTransferSyntax}}},
                                 userData};
    EXPECT_EQ(DecodePresentationConnect(EncodePresentationConnect(cp)), cp);
    // The results carry no context ID: they answer the proposed contexts by position, so two
    // results here match the two contexts of the connect, and their order must be kept.
    const PresentationAccept cpa{false, Bytes{0, 0, 0, 1}, {{0, kBerTransferSyntax, std::nullopt}, {0, kBerTransferSyntax, std::nullopt}}, std::nullopt, userData};
    EXPECT_EQ(DecodePresentationAccept(EncodePresentationAccept(cpa)), cpa);
    // A refusal, with a context result that has a reason in place of a transfer syntax, and with
    // the provider reason that an acceptance does not carry.
    const PresentationAccept cpr{true, Bytes{0, 0, 0, 1}, {{2, std::nullopt, 4}}, 1, userData};
    EXPECT_EQ(DecodePresentationAccept(EncodePresentationAccept(cpr)), cpr);
    // A provider reason belongs to a refusal only.
    const Bytes withReason{0x31, 0x0C, 0xA0, 0x03, 0x80, 0x01, 0x01, 0xA2, 0x05, 0xA5, 0x00, 0x8A, 0x01, 0x01};
    const auto accepted = DecodePresentationAccept(withReason);
    ASSERT_TRUE(accepted);
    EXPECT_FALSE(accepted->providerReason);
    // 200 octets exceed the 127 that a short BER length can express, so the long form is needed
    // for the value and for the elements around it. This PDV also names its transfer syntax,
    // unlike the one above.
    const std::vector<Pdv> data{{kBerTransferSyntax, 3, Bytes(200, 0xA0)}};
    EXPECT_EQ(DecodeUserData(EncodeUserData(data)), data);

    const Bytes malformed[] = {
        {0x61, 0x00},                                      // no PDV
        {0x61, 0x05, 0x30, 0x03, 0x02, 0x01, 0x03},        // no value
        {0x60, 0x00},                                      // simply encoded data
        {0x61, 0x08, 0x30, 0x06, 0x02, 0x01, 0x03, 0x82, 0x01, 0x00},  // arbitrary
    };
    for (const auto& bytes : malformed) EXPECT_FALSE(DecodeUserData(bytes)) << bytes.size();
    // The same mode selector as in withReason, but with the value 2 where that has 1.
    EXPECT_FALSE(DecodePresentationAccept(Bytes{0x31, 0x05, 0xA0, 0x03, 0x80, 0x01, 0x02}));  // other mode
    EXPECT_FALSE(DecodePresentationConnect(Bytes{0x31, 0x02, 0xA2, 0x00}));  // no mode selector
}

TEST(Acse, EveryApduRoundTrips) {
    const AcseExternal mms{kBerTransferSyntax, 3, {0xA8, 0x00}};
    // Result and diagnostic stay at their defaults, while the responding title and user
    // information are filled in; rejected below does the opposite, so the optional parts are seen
    // both present and absent.
    AareApdu accepted;
    accepted.applicationContext = kMmsApplicationContext;
    accepted.responding.apTitle = "1.1.1.999.1";
    accepted.responding.aeQualifier = 12;
    accepted.userInformation = {mms};
    AareApdu rejected;
    rejected.applicationContext = kMmsApplicationContext;
    rejected.result = 1;
    rejected.diagnosticSource = AcseDiagnosticSource::ServiceProvider;
    rejected.diagnostic = 2;
    const AcseApdu cases[] = {
        AarqApdu{kMmsApplicationContext, {"1.1.1.999.1", 12}, {"1.1.1.999.1", 12}, {mms}},
        AarqApdu{kMmsApplicationContext, {}, {}, {}},
        accepted,
        rejected,
        ReleaseApdu{false, 0, {}},
        ReleaseApdu{true, 0, {mms}},
        AbortApdu{1},
    };
    for (const auto& apdu : cases) {
        const auto decoded = DecodeAcse(EncodeAcse(apdu));
        ASSERT_TRUE(decoded) << apdu.index();
        EXPECT_EQ(*decoded, apdu) << apdu.index();
    }
    EXPECT_FALSE(DecodeAcse(Bytes{0x60, 0x00}));              // no application context
    // The application context in it is complete (1.0.9506.2.3), so the refusal does not come from
    // that field.
    EXPECT_FALSE(DecodeAcse(Bytes{0x61, 0x09, 0xA1, 0x07, 0x06, 0x05, 0x28, 0xCA, 0x22, 0x02, 0x03}));  // no result
    EXPECT_FALSE(DecodeAcse(Bytes{0x65, 0x00}));              // unknown APDU
}

TEST(Association, ConnectAnswerDataAndReleaseWrapTheirPdus) {
    using namespace iec61850::client;
    const mms::InitiateRequestPdu initiate{{65000, 5, 5, 10, 1, {{0xF1, 0x00}, 11}, {{0x4A}, 8}}};
    // The connect TSDU is opened one layer at a time with the decoders tested above: session,
    // presentation, ACSE, then MMS. Each check is fatal because the next layer is read out of the
    // one before.
    const auto spdu = DecodeSession(ConnectTsdu(initiate));
    ASSERT_TRUE(spdu);
    // Points into spdu, which has to outlive the uses of cn.
    const auto* cn = std::get_if<SessionConnect>(&*spdu);
    ASSERT_TRUE(cn && !cn->accept);
    const auto cp = DecodePresentationConnect(cn->userData);
    ASSERT_TRUE(cp);
    ASSERT_EQ(cp->contexts.size(), 2u);
    const auto aarq = DecodeAcse(cp->userData.at(0).data);
    ASSERT_TRUE(aarq && std::holds_alternative<AarqApdu>(*aarq));
    const auto& info = std::get<AarqApdu>(*aarq).userInformation.at(0);
    // The MMS PDU must be labelled with the context proposed for MMS, or the peer could not tell
    // which syntax its bytes are in.
    EXPECT_EQ(info.indirectReference, kMmsContext);
    EXPECT_EQ(mms::DecodeMmsPdu(info.data), mms::MmsPdu(initiate));

    // The answer a server gives, built from its parts.
    const mms::InitiateResponsePdu response{initiate.parameters};
    // Wraps from the inside out: the MMS PDU in an ACSE response with the given result, that in a
    // presentation acceptance under the ACSE context, and that in a session accept. Varying just
    // result and pdu lets the checks below blame a single layer.
    const auto accept = [&](int64_t result, const mms::MmsPdu& pdu) {
        const AareApdu aare{kMmsApplicationContext, result, AcseDiagnosticSource::ServiceUser, 0, {},
                            {{kBerTransferSyntax, kMmsContext, mms::EncodeMmsPdu(pdu)}}};
        const PresentationAccept cpa{false, std::nullopt, {}, std::nullopt, {{std::nullopt, kAcseContext, EncodeAcse(aare)}}};
        return EncodeSession(SessionConnect{true, 0, 2, 2, std::nullopt, std::nullopt, EncodePresentationAccept(cpa)});
    };
    const ConnectAnswer accepted = DecodeConnectAnswer(accept(0, response));
    EXPECT_EQ(accepted.kind, AnswerKind::Accepted);
    EXPECT_EQ(accepted.initiate, response);
    // A non-zero ACSE result refuses the association even though a proper initiate response is
    // inside; the next two checks refuse it from the MMS layer and from the session layer.
    EXPECT_EQ(DecodeConnectAnswer(accept(1, response)).kind, AnswerKind::Refused);
    EXPECT_EQ(DecodeConnectAnswer(accept(0, mms::InitiateErrorPdu{{8, 0}})).kind, AnswerKind::Refused);
    EXPECT_EQ(DecodeConnectAnswer(EncodeSession(SessionRefuse{std::nullopt, {2}})).kind, AnswerKind::Refused);
    // Here the lower layers accept, but the PDU inside is no answer to an initiate. That is
    // Malformed, not Refused, as is a data SPDU where an answer to the connect is due.
    EXPECT_EQ(DecodeConnectAnswer(accept(0, mms::ConcludeRequestPdu{})).kind, AnswerKind::Malformed);
    EXPECT_EQ(DecodeConnectAnswer(EncodeSession(SessionData{{0x61, 0x00}})).kind, AnswerKind::Malformed);

    const mms::MmsPdu read = mms::ConfirmedRequestPdu{7, mms::ReadRequest{false, {{mms::ObjectScope::Domain, "LD0", "LLN0$ST"}}}};
    const auto received = DecodeDataTsdu(DataTsdu(read));
    ASSERT_TRUE(std::holds_alternative<mms::MmsPdu>(received));
    EXPECT_EQ(std::get<mms::MmsPdu>(received), read);
    // An abort is an orderly outcome with its own type, DataEnd, kept apart from bytes that make
    // no sense.
    EXPECT_TRUE(std::holds_alternative<DataEnd>(DecodeDataTsdu(EncodeSession(SessionAbort{}))));
    // The session part is valid; what fails is the user data 61 00, which holds no PDV.
    EXPECT_TRUE(std::holds_alternative<DataMalformed>(DecodeDataTsdu(Bytes{0x01, 0x00, 0x01, 0x00, 0x61, 0x00})));

    const auto finish = DecodeSession(ReleaseTsdu());
    ASSERT_TRUE(finish && std::holds_alternative<SessionRelease>(*finish));
    const Bytes rlre = EncodeAcse(ReleaseApdu{true, 0, {}});
    // The response is recognised from a session disconnect that carries an ACSE release response
    // in the ACSE context.
    EXPECT_TRUE(IsReleaseResponse(EncodeSession(
        SessionRelease{SessionReleaseKind::Disconnect, std::nullopt, EncodeUserData({{std::nullopt, kAcseContext, rlre}})})));
    // The client's own release request must not pass for the answer to it.
    EXPECT_FALSE(IsReleaseResponse(ReleaseTsdu()));
}

}  // namespace
