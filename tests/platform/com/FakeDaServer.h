#pragma once
// A small OPC DA server for what our own DA server never does: a flat
// namespace, a group whose browse move never returns, items whose data
// type property is one the import has no name for. Served through the
// transport like our DA server, under the ProgID "Kavro.FakeDA".
// Model lines: "fakeda tree|flat" (the server and its organization),
// "fakeitem <item ID> <vt> <property vt|-> [description]" (the type the
// validation gives, the value of property 1 or "-" when it cannot be
// read), "fakehang <group>" (moving down into it hangs until Stop).
#include <memory>
#include <string>
#include <vector>

class TFakeDaServer {
public:
    static constexpr const char* kProgId = "Kavro.FakeDA";
    TFakeDaServer();
    ~TFakeDaServer();
    // Registers and serves the class when the model has a "fakeda" line;
    // false when such a line cannot be served.
    bool Start(const std::vector<std::string>& model);
    // Revokes the class; every hanging move returns (with a failure).
    void Stop();

private:
    struct TState;
    std::unique_ptr<TState> state_;
};
