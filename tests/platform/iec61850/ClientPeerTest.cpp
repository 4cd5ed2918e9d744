// The MMS client against the test peer: the IEC 61850 mapping of every call,
// errors, time-outs with late answers, refused and dropped associations,
// and a malformed answer.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "TestPeer.h"
#include "iec61850/client/MmsErrors.h"
#include "iec61850/client/MmsIedConnection.h"

namespace {

using namespace iec61850;
using Strings = std::vector<std::string>;

// Tests start their own peer and connect through Connected. The calls report through the shared
// error, which each one overwrites, so it has to be checked before the next call.
class ClientPeer : public ::testing::Test {
protected:
    // Uses EXPECT because the ASSERT macros cannot be used in a function that returns a value. The
    // backend is a temporary, so the connection has to work after it is gone. Tests declare the
    // peer before the connection, so the connection is destroyed first.
    std::unique_ptr<IIedConnection> Connected(const MmsTestPeer& peer, int timeoutMs = client::kDefaultTimeoutMs) {
        auto c = client::MmsIedBackend(timeoutMs).CreateConnection();
        EXPECT_EQ(c->Connect("127.0.0.1", peer.Port()), IED_ERROR_OK);
        EXPECT_EQ(c->State(), kIedStateConnected);
        return c;
    }
    IedError error = IED_ERROR_UNKNOWN;
};

// Needs no peer, as the mapping is made of plain functions. The same number can mean different
// things by source: 2 is temporarily unavailable as a data access error, but a missing object as a
// service error of the access class. Codes without a counterpart become IED_ERROR_UNKNOWN.
TEST(MmsErrors, AnswersInsteadOfValuesHaveTheirCodes) {
    using namespace iec61850::client;
    const struct {
        IedError code;
        IedError expected;
    } cases[] = {
        {DataAccessErrorCode(10), IED_ERROR_OBJECT_DOES_NOT_EXIST},
        {DataAccessErrorCode(3), IED_ERROR_ACCESS_DENIED},
        {DataAccessErrorCode(2), IED_ERROR_TEMPORARILY_UNAVAILABLE},
        {DataAccessErrorCode(12), IED_ERROR_UNKNOWN},
        {ServiceErrorCode({mms::error_class::kAccess, 2}), IED_ERROR_OBJECT_DOES_NOT_EXIST},
        {ServiceErrorCode({mms::error_class::kAccess, 3}), IED_ERROR_ACCESS_DENIED},
        {ServiceErrorCode({mms::error_class::kDefinition, 1}), IED_ERROR_OBJECT_UNDEFINED},
        {ServiceErrorCode({mms::error_class::kService, 1}), IED_ERROR_UNKNOWN},
        {RejectCode({1, mms::reject::kConfirmedRequest, mms::reject::kUnrecognisedService}), IED_ERROR_SERVICE_NOT_SUPPORTED},
        {RejectCode({1, mms::reject::kConfirmedRequest, 4}), IED_ERROR_UNKNOWN},
    };
    for (const auto& c : cases) EXPECT_EQ(c.code, c.expected);
}

// A peer that answers a continuation with the page it continues: the list
// ends with that page's names, once, instead of asking for ever.
TEST_F(ClientPeer, ANameListThatDoesNotMoveOnEnds) {
    // The page size of 1000 is meant to bring the whole list in one answer, as the reference for
    // the cut lists below.
    MmsTestPeer whole("import.json", {"--page", "1000"});
    ASSERT_TRUE(whole.Ready());
    const Strings all = Connected(whole)->GetLogicalNodeVariables(error, "LD0/LLN0");
    for (const char* page : {"4", "2"}) {
        MmsTestPeer peer("import.json", {"--page", page, "--repeat-page"});
        ASSERT_TRUE(peer.Ready());
        auto c = Connected(peer);
        const Strings variables = c->GetLogicalNodeVariables(error, "LD0/LLN0");
        EXPECT_EQ(error, IED_ERROR_OK);
        ASSERT_FALSE(variables.empty()) << page;
        // Being shorter than the full list shows that the peer really did cut it; the next check
        // shows that the names received are its beginning, in order and without repeats.
        ASSERT_LT(variables.size(), all.size()) << page;
        EXPECT_EQ(variables, Strings(all.begin(), all.begin() + std::ptrdiff_t(variables.size()))) << page;
        // The same connection must still serve another list after the one that was cut short.
        EXPECT_EQ(c->GetLogicalDeviceList(error), Strings{"LD0"}) << page;
    }
}

TEST_F(ClientPeer, BrowsesTheModelThroughTheMapping) {
    // Pages of four names make the longer lists span several requests, so the results also show
    // that pages are joined in order.
    MmsTestPeer peer("import.json", {"--page", "4"});
    ASSERT_TRUE(peer.Ready());
    auto c = Connected(peer);
    EXPECT_EQ(c->GetLogicalDeviceList(error), Strings{"LD0"});
    EXPECT_EQ(error, IED_ERROR_OK);
    EXPECT_EQ(c->GetLogicalDeviceDirectory(error, "LD0"), (Strings{"LLN0", "XCBR1"}));
    const Strings variables = c->GetLogicalNodeVariables(error, "LD0/XCBR1");
    ASSERT_GE(variables.size(), 5u);
    // A parent comes before its children, and names start at the functional constraint, without
    // the logical node in front. Five names go one past the first page.
    EXPECT_EQ(Strings(variables.begin(), variables.begin() + 5),
              (Strings{"ST", "ST$Pos", "ST$Pos$stVal", "ST$Pos$q", "ST$Pos$t"}));
    // The last name of the node, which is reached only if every page has been followed.
    EXPECT_EQ(variables.back(), "EX$Secret$v");
    EXPECT_EQ(c->GetLogicalNodeDirectory(error, "LD0/LLN0", AcsiClass::DataSet),
              (Strings{"Events", "NoBlock", "Meas"}));
    EXPECT_EQ(c->GetLogicalNodeDirectory(error, "LD0/LLN0", AcsiClass::UnbufferedReportControlBlock),
              (Strings{"urcbEv01", "urcbMeas"}));
    EXPECT_EQ(c->GetLogicalNodeDirectory(error, "LD0/LLN0", AcsiClass::BufferedReportControlBlock),
              Strings{"brcbEv01"});
    // A node without data sets gives an empty list and no error, unlike an unknown object.
    EXPECT_EQ(c->GetLogicalNodeDirectory(error, "LD0/XCBR1", AcsiClass::DataSet), Strings{});
    EXPECT_EQ(error, IED_ERROR_OK);
    // Starts as true so that the false expected below must have been written by the call.
    bool deletable = true;
    // Members come back in reference form with the functional constraint in brackets, and a member
    // may be a whole data object such as Pos.
    EXPECT_EQ(c->GetDataSetDirectory(error, "LD0/LLN0.Events", &deletable),
              (Strings{"LD0/LLN0.Mod.stVal[ST]", "LD0/LLN0.Mod.q[ST]", "LD0/LLN0.Beh.stVal[ST]", "LD0/XCBR1.Pos[ST]"}));
    EXPECT_FALSE(deletable);
    // The reference names the kind of block between node and name: BR for buffered, RP for
    // unbuffered. The data set inside the block keeps its MMS spelling with a dollar sign.
    const auto block = c->GetRcbValues(error, "LD0/LLN0.BR.brcbEv01");
    ASSERT_TRUE(block);
    EXPECT_EQ(block->dataSetReference, "LD0/LLN0$Events");
    c->Close();
    EXPECT_EQ(c->State(), 0);
    // After Close the connection object can still be called; calls fail with
    // IED_ERROR_NOT_CONNECTED instead of returning old data.
    EXPECT_TRUE(c->GetLogicalDeviceList(error).empty());
    EXPECT_EQ(error, IED_ERROR_NOT_CONNECTED);
}

TEST_F(ClientPeer, ReadsValuesAndDescriptionsWithTheirTypes) {
    MmsTestPeer peer("import.json");
    ASSERT_TRUE(peer.Ready());
    auto c = Connected(peer);
    // One row for each type checked, with both the enum value and its text. Pos.stVal is a visible
    // string in this model, so the expected types follow the peer's data and not what a standard
    // position would have.
    const struct {
        const char* reference;
        const char* fc;
        MmsType type;
        const char* text;
    } leaves[] = {
        {"LD0/XCBR1.Pos.stVal", "ST", MmsType::VisibleString, "visible-string"},
        {"LD0/XCBR1.Pos.q", "ST", MmsType::BitString, "bit-string"},
        {"LD0/XCBR1.Pos.t", "ST", MmsType::UtcTime, "utc-time"},
        {"LD0/XCBR1.Loc.stVal", "ST", MmsType::Boolean, "boolean"},
        {"LD0/XCBR1.OpCnt.stVal", "ST", MmsType::Integer, "integer"},
        {"LD0/XCBR1.A.mag.f", "MX", MmsType::Float, "float"},
        {"LD0/XCBR1.Hist.vals", "MX", MmsType::Array, "array"},
        {"LD0/XCBR1.Blob.data", "SP", MmsType::OctetString, "octet-string"},
        {"LD0/XCBR1.Blob.cnt", "SP", MmsType::Unsigned, "unsigned"},
        {"LD0/XCBR1.Blob.txt", "SP", MmsType::String, "mms-string"},
        {"LD0/XCBR1.Gen.tm", "SV", MmsType::GeneralizedTime, "generalized-time"},
        {"LD0/XCBR1.Gen.bt", "SV", MmsType::BinaryTime, "binary-time"},
        {"LD0/XCBR1.Gen.code", "SV", MmsType::Bcd, "bcd"},
        {"LD0/XCBR1.Gen.id", "SV", MmsType::ObjectId, "obj-id"},
        {"LD0/XCBR1.Pos", "ST", MmsType::Structure, "structure"},
    };
    for (const auto& leaf : leaves) {
        const auto value = c->ReadObject(error, leaf.reference, FunctionalConstraintFromText(leaf.fc));
        ASSERT_TRUE(value) << leaf.reference << " " << error;
        EXPECT_EQ(value->Type(), leaf.type) << leaf.reference;
        EXPECT_EQ(value->TypeText(), leaf.text) << leaf.reference;
    }
    const auto text = c->ReadObject(error, "LD0/XCBR1.Blob.txt", FunctionalConstraintFromText("SP"));
    ASSERT_TRUE(text);
    // Each of these letters takes two bytes in UTF-8, so this fails if text is cut or converted by
    // single bytes.
    EXPECT_EQ(text->text, "Привет");

    // A description gives names and types without values; the components keep the order in which
    // the variable list names them.
    const auto pos = c->GetVariableDescription(error, "LD0/XCBR1.Pos", FunctionalConstraintFromText("ST"));
    ASSERT_TRUE(pos);
    EXPECT_EQ(pos->type, MmsType::Structure);
    EXPECT_EQ(pos->name, "Pos");
    ASSERT_EQ(pos->components.size(), 3u);
    EXPECT_EQ(pos->components[0].name, "stVal");
    EXPECT_EQ(pos->components[0].type, MmsType::VisibleString);
    EXPECT_EQ(pos->components[2].type, MmsType::UtcTime);
    const auto hist = c->GetVariableDescription(error, "LD0/XCBR1.Hist", FunctionalConstraintFromText("MX"));
    ASSERT_TRUE(hist);
    ASSERT_EQ(hist->components.size(), 1u);
    const auto& vals = hist->components[0];
    EXPECT_EQ(vals.type, MmsType::Array);
    // An array is described by one component per element, named by its index, so the second of two
    // is "1".
    ASSERT_EQ(vals.components.size(), 2u);
    EXPECT_EQ(vals.components[1].name, "1");
    EXPECT_EQ(vals.components[1].type, MmsType::Float);
}

// The server's refusals and the client's own argument checks run over one connection. Each result
// is tested for being empty as well as for its code, since a caller may look at only one of them.
TEST_F(ClientPeer, ErrorsOfTheServerHaveTheirCodes) {
    MmsTestPeer peer("import.json");
    ASSERT_TRUE(peer.Ready());
    auto c = Connected(peer);
    const int st = FunctionalConstraintFromText("ST");
    EXPECT_FALSE(c->ReadObject(error, "LD0/XCBR1.Pos.nothing", st));
    EXPECT_EQ(error, IED_ERROR_OBJECT_DOES_NOT_EXIST);
    // This object exists, as the browsing test lists it, but may not be read, so the code must
    // differ from that of a missing one.
    EXPECT_FALSE(c->ReadObject(error, "LD0/XCBR1.Secret.v", FunctionalConstraintFromText("EX")));
    EXPECT_EQ(error, IED_ERROR_ACCESS_DENIED);
    EXPECT_FALSE(c->GetVariableDescription(error, "LD0/XCBR1.Nothing", st));
    EXPECT_EQ(error, IED_ERROR_OBJECT_DOES_NOT_EXIST);
    EXPECT_TRUE(c->GetDataSetDirectory(error, "LD0/LLN0.Missing", nullptr).empty());
    EXPECT_EQ(error, IED_ERROR_OBJECT_DOES_NOT_EXIST);
    EXPECT_TRUE(c->GetLogicalDeviceDirectory(error, "LD9").empty());
    EXPECT_EQ(error, IED_ERROR_OBJECT_DOES_NOT_EXIST);
    EXPECT_FALSE(c->GetRcbValues(error, "LD0/LLN0.RP.none"));
    EXPECT_EQ(error, IED_ERROR_OBJECT_DOES_NOT_EXIST);
    // Both calls have unusable arguments: the first has no functional constraint, the second a
    // reference without a logical device. They report an invalid argument rather than a missing
    // object.
    EXPECT_FALSE(c->ReadObject(error, "LD0/XCBR1.Pos.stVal", kFcNone));
    EXPECT_EQ(error, IED_ERROR_USER_PROVIDED_INVALID_ARGUMENT);
    EXPECT_FALSE(c->ReadObject(error, "XCBR1.Pos.stVal", st));
    EXPECT_EQ(error, IED_ERROR_USER_PROVIDED_INVALID_ARGUMENT);
    // The association is still up after all of them.
    EXPECT_TRUE(c->ReadObject(error, "LD0/XCBR1.Pos.stVal", st));
}

TEST_F(ClientPeer, ALateAnswerIsDroppedAndTheNextRequestGetsItsOwn) {
    // The peer holds back its first two answers for this variable by 600 ms, well past the
    // client's 250 ms time-out.
    MmsTestPeer peer("import.json", {"--delay", "LD0/XCBR1$ST$Pos$stVal:2:600"});
    ASSERT_TRUE(peer.Ready());
    auto c = Connected(peer, 250);
    const int st = FunctionalConstraintFromText("ST");
    const auto started = std::chrono::steady_clock::now();
    EXPECT_FALSE(c->ReadObject(error, "LD0/XCBR1.Pos.stVal", st));
    EXPECT_EQ(error, IED_ERROR_TIMEOUT);
    // Ten milliseconds under the time-out, to leave room for timer rounding.
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(240));
    EXPECT_FALSE(c->ReadObject(error, "LD0/XCBR1.Pos.stVal", st));
    EXPECT_EQ(error, IED_ERROR_TIMEOUT);
    // A time-out fails only the request; the association has to stay open, or the reads below
    // would have nothing to run on.
    EXPECT_EQ(c->State(), kIedStateConnected);
    // Both late answers (visible strings) are waiting when the next request
    // is sent, ahead of its own answer.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    // The types differ on purpose: a late visible string taken for the answer to q or t would show
    // up as the wrong type. The delayed variable itself comes last and must now be answered in
    // time.
    for (const char* reference : {"LD0/XCBR1.Pos.q", "LD0/XCBR1.Pos.t", "LD0/XCBR1.Pos.stVal"}) {
        const auto value = c->ReadObject(error, reference, st);
        ASSERT_TRUE(value) << reference << " " << error;
        // The std::string makes this compare characters; two const char pointers would compare
        // addresses.
        EXPECT_EQ(value->TypeText(), reference == std::string("LD0/XCBR1.Pos.q") ? "bit-string"
                                     : reference == std::string("LD0/XCBR1.Pos.t") ? "utc-time"
                                                                                    : "visible-string");
    }
}

TEST_F(ClientPeer, RefusedClosedAndInvalidAddressesAreConnectErrors) {
    MmsTestPeer refusing("import.json", {"--refuse"});
    ASSERT_TRUE(refusing.Ready());
    client::MmsIedBackend backend(1000);
    // A peer that refuses and a port with no listener give the same code. Ports 0 and 70000 lie
    // outside 1 to 65535, and names under .invalid are reserved never to resolve; both count as a
    // bad address.
    const struct {
        std::string host;
        int port;
        IedError expected;
    } cases[] = {
        {"127.0.0.1", refusing.Port(), IED_ERROR_CONNECTION_REJECTED},
        {"127.0.0.1", ClosedPort(), IED_ERROR_CONNECTION_REJECTED},
        {"127.0.0.1", 0, IED_ERROR_INVALID_ADDRESS},
        {"127.0.0.1", 70000, IED_ERROR_INVALID_ADDRESS},
        {"nosuchhost.invalid", 102, IED_ERROR_INVALID_ADDRESS},
    };
    for (const auto& c : cases) {
        // A fresh connection for each case, so no failure can affect the next one.
        auto connection = backend.CreateConnection();
        EXPECT_EQ(connection->Connect(c.host, c.port), c.expected) << c.host << ":" << c.port;
        EXPECT_EQ(connection->State(), 0);
    }
    MmsTestPeer peer("import.json");
    ASSERT_TRUE(peer.Ready());
    auto c = backend.CreateConnection();
    ASSERT_EQ(c->Connect("localhost", peer.Port()), IED_ERROR_OK);
    // A second Connect on an open connection is refused with its own code, even for the same
    // address.
    EXPECT_EQ(c->Connect("localhost", peer.Port()), IED_ERROR_ALREADY_CONNECTED);
}

TEST_F(ClientPeer, ADroppedConnectionIsLost) {
    // The large page keeps every list to one request, so that the two successful calls below use
    // up exactly the two answers given before the drop.
    MmsTestPeer peer("import.json", {"--drop-after", "2", "--page", "1000"});
    ASSERT_TRUE(peer.Ready());
    auto c = Connected(peer);
    EXPECT_EQ(c->GetLogicalDeviceList(error), Strings{"LD0"});
    EXPECT_EQ(c->GetLogicalDeviceDirectory(error, "LD0").size(), 2u);
    EXPECT_TRUE(c->GetLogicalNodeVariables(error, "LD0/LLN0").empty());
    // The call during which the connection breaks reports it as lost; later calls find it already
    // down and report not connected.
    EXPECT_EQ(error, IED_ERROR_CONNECTION_LOST);
    EXPECT_EQ(c->State(), 0);
    EXPECT_FALSE(c->ReadObject(error, "LD0/XCBR1.Pos.stVal", 0));
    EXPECT_EQ(error, IED_ERROR_NOT_CONNECTED);
}

TEST_F(ClientPeer, AMalformedAnswerClosesTheAssociation) {
    // The first request is answered normally and the second with bytes that cannot be decoded.
    MmsTestPeer peer("import.json", {"--garbage-after", "1"});
    ASSERT_TRUE(peer.Ready());
    auto c = Connected(peer);
    EXPECT_EQ(c->GetLogicalDeviceList(error), Strings{"LD0"});
    EXPECT_TRUE(c->GetLogicalDeviceDirectory(error, "LD0").empty());
    EXPECT_EQ(error, IED_ERROR_UNEXPECTED_VALUE_RECEIVED);
    // Unlike a time-out, a malformed answer ends the association, because the bytes that follow
    // can no longer be relied on.
    EXPECT_EQ(c->State(), 0);
}

}  // namespace
