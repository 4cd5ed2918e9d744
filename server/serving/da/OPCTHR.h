#pragma once
// The OPC DA server thread: creates the kit's service and one item per
// CTag, registers the class object, publishes the rows and idles until it
// is told to stop; its end sends the shutdown states and releases the
// service. The kit's callbacks reach the server through its functions.
#include "lightopc/LightOpc.h"
#include "serving/da/DAServerContext.h"
#include "win/Thread.h"

namespace qrv::serving {

class OPCTHR : public win::TThread {
public:
    OPCTHR(bool createSuspended, int updateRate, TDAServerContext& context);
    ~OPCTHR() override;

    std::vector<CTag>& TagList() { return context_.Items; }

    // A client write (the kit's write callback, with the checks done).
    static int WriteTags(TDAServerContext& context, const lightopc::loCaller* caller, unsigned count,
                         lightopc::loTagPair* pairs, com::VARIANT* values, com::HRESULT* errors,
                         com::HRESULT* master);

protected:
    void Execute() override;

private:
    void CreateService();
    void CreateDAItems(int& counter);
    void MarkOutOfService(int counter);
    void RegisterClassObject();
    void ReleaseClassObject();
    void UpdateAllRows(int count);

    TDAServerContext& context_;
    const int period_ = 50;
    int itemCount_ = 0;
};

// The kit's callbacks of the service descriptor.
int OnDAWriteTags(const lightopc::loCaller* caller, unsigned count, lightopc::loTagPair* pairs,
                  com::VARIANT* values, com::HRESULT* errors, com::HRESULT* master, com::LCID locale);
int OnDAReadTags(const lightopc::loCaller* caller, unsigned count, lightopc::loTagPair* pairs,
                 com::VARIANT* values, com::WORD* qualities, com::FILETIME* stamps, com::HRESULT* errors,
                 com::HRESULT* master, com::LCID locale);
void OnDAActivateTags(const lightopc::loCaller* caller, int count, lightopc::loTagPair* pairs);

}  // namespace qrv::serving
