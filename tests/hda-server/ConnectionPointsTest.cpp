#include <gtest/gtest.h>

#include "TestHost.h"

using namespace com;
using namespace hdatest;

namespace {

class ConnectionPointsTest : public THdaTest {
protected:
    void SetUp() override {
        THdaTest::SetUp();
        client = std::make_unique<THdaClient>(kServerClass);
        ASSERT_EQ(client->points->FindConnectionPoint(IOPCShutdown::Iid, shutdown.Out()), S_OK);
    }
    void TearDown() override {
        shutdown.Reset();
        client.reset();
        THdaTest::TearDown();
    }
    static TComPtr<comtest::TShutdownSink> NewSink() {
        return TComPtr<comtest::TShutdownSink>::Attach(new comtest::TShutdownSink);
    }

    std::unique_ptr<THdaClient> client;
    TComPtr<IConnectionPoint> shutdown;
};

}  // namespace

TEST_F(ConnectionPointsTest, APointHoldsOneSinkUnderCookieOne) {
    auto first = NewSink(), second = NewSink();
    DWORD cookie = 0;
    ASSERT_EQ(shutdown->Advise(static_cast<IOPCShutdown*>(first.Get()), &cookie), S_OK);
    EXPECT_EQ(cookie, 1u);
    EXPECT_EQ(shutdown->Advise(static_cast<IOPCShutdown*>(second.Get()), &cookie), CONNECT_E_ADVISELIMIT);
    EXPECT_EQ(shutdown->Unadvise(2), CONNECT_E_NOCONNECTION);
    EXPECT_EQ(RequestHDADisconnect(), 1);
    EXPECT_EQ(first->Reasons(), std::vector<std::u16string>{u""}) << "the sink was kept, the reason is empty";
    EXPECT_EQ(shutdown->Unadvise(1), S_OK);
    EXPECT_EQ(shutdown->Unadvise(1), CONNECT_E_NOCONNECTION);
    EXPECT_EQ(shutdown->Advise(static_cast<IOPCShutdown*>(second.Get()), &cookie), S_OK);
    RequestHDADisconnect();
    EXPECT_EQ(first->Reasons().size(), 1u);
    EXPECT_EQ(second->Reasons().size(), 1u);

    TComPtr<IConnectionPoint> data;
    ASSERT_EQ(client->points->FindConnectionPoint(IOPCHDA_DataCallback::Iid, data.Out()), S_OK);
    auto wrong = NewSink();
    EXPECT_EQ(data->Advise(static_cast<IOPCShutdown*>(wrong.Get()), &cookie), CONNECT_E_CANNOTCONNECT);
    EXPECT_EQ(data->Advise(nullptr, &cookie), E_POINTER);
    IID iid;
    ASSERT_EQ(data->GetConnectionInterface(&iid), S_OK);
    EXPECT_EQ(iid, IOPCHDA_DataCallback::Iid);
    TComPtr<IConnectionPointContainer> container;
    ASSERT_EQ(data->GetConnectionPointContainer(container.Out()), S_OK);
    EXPECT_EQ(container.Get(), client->points.Get());
    TComPtr<IEnumConnections> connections;
    EXPECT_EQ(data->EnumConnections(connections.Out()), E_NOTIMPL);
    EXPECT_EQ(shutdown->EnumConnections(connections.Out()), E_NOTIMPL);
}

TEST_F(ConnectionPointsTest, TheContainerFindsItsTwoPointsOnly) {
    TComPtr<IConnectionPoint> point;
    EXPECT_EQ(client->points->FindConnectionPoint(IConnectionPoint::Iid, point.Out()), E_NOINTERFACE);
    EXPECT_EQ(point.Get(), nullptr);
    EXPECT_EQ(client->points->FindConnectionPoint(IOPCShutdown::Iid, nullptr), E_INVALIDARG);
    TComPtr<IConnectionPoint> again;
    ASSERT_EQ(client->points->FindConnectionPoint(IOPCShutdown::Iid, again.Out()), S_OK);
    EXPECT_EQ(again.Get(), shutdown.Get());
    TComPtr<IUnknown> unknown;
    EXPECT_EQ(shutdown->QueryInterface(IID_IUnknown, unknown.OutVoid()), S_OK);
    EXPECT_EQ(shutdown->QueryInterface(IOPCHDA_Server::Iid, unknown.OutVoid()), E_NOINTERFACE);
}

TEST_F(ConnectionPointsTest, TheEnumeratorGivesOnePointPerCall) {
    TComPtr<IEnumConnectionPoints> points;
    ASSERT_EQ(client->points->EnumConnectionPoints(points.Out()), S_OK);
    IConnectionPoint* found[2] = {};
    ULONG fetched = 0;
    ASSERT_EQ(points->Next(2, found, &fetched), S_OK);
    EXPECT_EQ(fetched, 1u);
    EXPECT_EQ(found[0], shutdown.Get());
    found[0]->Release();
    ASSERT_EQ(points->Next(1, found, nullptr), S_OK);
    IID iid;
    found[0]->GetConnectionInterface(&iid);
    EXPECT_EQ(iid, IOPCHDA_DataCallback::Iid);
    found[0]->Release();
    EXPECT_EQ(points->Next(1, found, &fetched), S_FALSE);
    EXPECT_EQ(fetched, 0u);
    EXPECT_EQ(points->Next(2, found, nullptr), E_POINTER);

    TComPtr<IEnumConnectionPoints> clone;
    ASSERT_EQ(points->Clone(clone.Out()), S_OK);
    ASSERT_EQ(clone->Next(1, found, &fetched), S_OK);
    EXPECT_EQ(found[0], shutdown.Get()) << "a clone starts at the shutdown point";
    found[0]->Release();
    ASSERT_EQ(points->Reset(), S_OK);
    ASSERT_EQ(points->Next(1, found, &fetched), S_OK);
    EXPECT_EQ(found[0], shutdown.Get());
    found[0]->Release();
    EXPECT_EQ(points->Skip(1), S_OK);
    EXPECT_EQ(points->Next(1, found, &fetched), S_FALSE);
}

TEST_F(ConnectionPointsTest, EnumeratorsKeepTheServerObjectInService) {
    TComPtr<IEnumConnectionPoints> points;
    ASSERT_EQ(client->points->EnumConnectionPoints(points.Out()), S_OK);
    const int before = NumbrHDAClientConnections();
    shutdown.Reset();
    client->Disconnect();
    EXPECT_EQ(NumbrHDAClientConnections(), before) << "the enumerator still counts its container";
    points.Reset();
    EXPECT_EQ(NumbrHDAClientConnections(), before - 1);
}
