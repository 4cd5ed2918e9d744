// Browse, BrowseNext, TranslateBrowsePathsToNodeIds, RegisterNodes and
// UnregisterNodes.
#include "server/NodeBrowser.h"
#include "server/ServiceCall.h"

namespace opcua {
namespace {

// Keeps the references past the page under a new continuation point.
BrowseResult Page(ServerCore& core, Session& s, std::vector<ReferenceDescription> refs, uint32_t max) {
    // Splits one node's references into what is returned now and what the session keeps. With max
    // 100 and 250 references, 100 go out and 150 are stored; with exactly 100 the first branch
    // returns them and the continuation point stays empty, which tells the client it has
    // everything.
    BrowseResult r;
    if (refs.size() <= max) {
        r.references = std::move(refs);
        return r;
    }
    // This check comes before the split, so a refused node returns no references at all instead of
    // a partial list the client could not continue.
    if (s.browseContinuations.size() >= core.Config().limits.maxContinuationPointsPerSession) {
        r.statusCode = status::BadNoContinuationPoints;
        return r;
    }
    // Moves the first max entries out, then erases the emptied slots so that refs holds just the
    // remainder to store.
    r.references.assign(std::make_move_iterator(refs.begin()), std::make_move_iterator(refs.begin() + max));
    refs.erase(refs.begin(), refs.begin() + max);
    r.continuationPoint = RandomBytes(16);
    s.browseContinuations[r.continuationPoint] = std::move(refs);
    return r;
}

// A request of 0 means the client sets no limit. With a server limit of 1000, a request of 0 gives
// 1000, 50 gives 50 and 5000 gives 1000.
uint32_t PageSize(const ServerCore& core, uint32_t requested) {
    uint32_t limit = core.Config().limits.maxReferencesPerBrowse;
    return requested == 0 ? limit : std::min(requested, limit);
}

}  // namespace

ServiceResult HandleBrowse(ServiceCall& call) {
    return ServeInSession<BrowseRequest, BrowseResponse>(call, [&](Session& s, auto& req, auto& resp) {
        ServerCore& core = call.core;
        StatusCode sc = CheckOperations(req.nodesToBrowse, core.Config().limits.maxNodesPerRequest);
        // A bad status returned here fails the whole service call, while problems with a single
        // node go into that node's result below.
        if (status::IsBad(sc)) return sc;
        // Views are not offered, so a non-null view id rejects the whole request before a node is
        // browsed.
        if (!req.view.viewId.IsNull()) return status::BadNodeNotInView;
        uint32_t max = PageSize(core, req.requestedMaxReferencesPerNode);
        for (const auto& d : req.nodesToBrowse) {
            std::vector<ReferenceDescription> refs;
            StatusCode nodeStatus = BrowseNode(core.Space(), d, refs);
            BrowseResult r = status::IsBad(nodeStatus) ? BrowseResult{nodeStatus, {}, {}}
                                                       : Page(core, s, std::move(refs), max);
            // One result is added per requested node, in request order, because clients pair them
            // by position.
            resp.results.push_back(std::move(r));
        }
        return status::Good;
    });
}

ServiceResult HandleBrowseNext(ServiceCall& call) {
    return ServeInSession<BrowseNextRequest, BrowseNextResponse>(call, [&](Session& s, auto& req, auto& resp) {
        ServerCore& core = call.core;
        StatusCode sc = CheckOperations(req.continuationPoints, core.Config().limits.maxNodesPerRequest);
        if (status::IsBad(sc)) return sc;
        for (const auto& cp : req.continuationPoints) {
            auto it = s.browseContinuations.find(cp);
            if (it == s.browseContinuations.end()) {
                resp.results.push_back(BrowseResult{status::BadContinuationPointInvalid, {}, {}});
                continue;
            }
            // The references are moved out before the erase, which invalidates the iterator.
            // Erasing before Page runs also frees this point's slot in the session limit. A
            // continuation point therefore works once: if it is listed twice in one request, the
            // second finds nothing and gets BadContinuationPointInvalid.
            auto refs = std::move(it->second);
            s.browseContinuations.erase(it);
            resp.results.push_back(req.releaseContinuationPoints
                                       ? BrowseResult{}
                                       : Page(core, s, std::move(refs), PageSize(core, 0)));
        }
        return status::Good;
    });
}

ServiceResult HandleTranslateBrowsePaths(ServiceCall& call) {
    using Req = TranslateBrowsePathsToNodeIdsRequest;
    using Resp = TranslateBrowsePathsToNodeIdsResponse;
    return ServeInSession<Req, Resp>(call, [&](Session&, auto& req, auto& resp) {
        StatusCode sc = CheckOperations(req.browsePaths, call.core.Config().limits.maxNodesPerRequest);
        if (status::IsBad(sc)) return sc;
        // A path that cannot be resolved is reported in its own result, so the call itself still
        // returns Good.
        for (const auto& p : req.browsePaths) resp.results.push_back(TranslateBrowsePath(call.core.Space(), p));
        return status::Good;
    });
}

ServiceResult HandleRegisterNodes(ServiceCall& call) {
    return ServeInSession<RegisterNodesRequest, RegisterNodesResponse>(call, [&](Session&, auto& req, auto& resp) {
        StatusCode sc = CheckOperations(req.nodesToRegister, call.core.Config().limits.maxNodesPerRequest);
        if (status::IsBad(sc)) return sc;
        // Our node ids are already fast to look up: hand them back as they are.
        resp.registeredNodeIds = req.nodesToRegister;
        return status::Good;
    });
}

ServiceResult HandleUnregisterNodes(ServiceCall& call) {
    // RegisterNodes stores nothing, so there is nothing to release here and the outcome of the
    // list check is the service result.
    return ServeInSession<UnregisterNodesRequest, UnregisterNodesResponse>(call, [&](Session&, auto& req, auto&) {
        return CheckOperations(req.nodesToUnregister, call.core.Config().limits.maxNodesPerRequest);
    });
}

}  // namespace opcua
