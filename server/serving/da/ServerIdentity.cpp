/*
 * Keeps the COM identities of the two servers and the names of the service, starting from built-in
 * values that the setters replace. Class identifiers are parsed from text, and the DA and service
 * texts are cut by characters on the way in. Nothing here locks, so the setters must be done
 * before other threads read.
 */
#include "serving/da/ServerIdentity.h"

#include <optional>
#include <stdexcept>

#include "com/Guid.h"

namespace qrv::serving {
namespace {

constexpr std::string_view DefaultServiceName = "Kavro.PlurexSDK.Server.Service";

// The UTF-8 text cut after `count` characters; a character is never split.
std::string FirstCharacters(std::string_view text, size_t count) {
    // Only bytes that start a character are counted, and the cut falls at the start of the first
    // one too many. For "aéb" (bytes 61 C3 A9 62) and a count of 2, the loop passes A9 uncounted
    // and stops at 62, which leaves the three bytes of "aé".
    size_t end = 0;
    for (size_t seen = 0; end < text.size(); ++end) {
        const bool startsCharacter = (static_cast<unsigned char>(text[end]) & 0xC0) != 0x80;
        if (startsCharacter && seen++ == count) break;
    }
    return std::string(text.substr(0, end));
}

// The GUID of a text in braces; std::invalid_argument for any other text.
com::CLSID ParseClassId(std::string_view text) {
    const std::optional<com::GUID> guid = com::GuidFromText(text);
    if (!guid) throw std::invalid_argument("class identifier is no GUID in braces: " + std::string(text));
    return *guid;
}

// The built-in class identifiers.
constexpr com::CLSID DefaultDAClassId{0xfc8f32b0, 0xd1d7, 0x4fe2, {0x86, 0xc2, 0xe1, 0x13, 0x48, 0x64, 0x8c, 0x95}};
constexpr com::CLSID DefaultHDAClassId{0x03126d47, 0x7a68, 0x4839, {0xb0, 0x32, 0xa8, 0x90, 0x27, 0xe1, 0x3b, 0x32}};

}  // namespace

TServerIdentity::TServerIdentity()
    : da_{DefaultDAClassId, "Kavro.PlurexSDKTandilServer.DA",
          "Kavro Plurex SDK Tandil Server DA"},
      hda_{DefaultHDAClassId, "Kavro.PlurexSDKTandilServer.HDA",
           "Kavro Plurex SDK Tandil Server HDA"},
      serviceName_(DefaultServiceName),
      serviceDisplayName_(DefaultServiceName) {}

void TServerIdentity::SetDAServerIdentity(std::string_view classId, std::string_view progId,
                                          std::string_view description) {
    // The new identity is complete before it is assigned, so an exception from ParseClassId leaves
    // the old one whole.
    da_ = {ParseClassId(classId), FirstCharacters(progId, MaxNameLength),
           FirstCharacters(description, MaxNameLength)};
}

void TServerIdentity::SetHDAServerIdentity(std::string_view classId, std::string_view progId,
                                           std::string_view description) {
    hda_ = {ParseClassId(classId), std::string(progId), std::string(description)};
}

void TServerIdentity::SetServiceNames(std::string_view name, std::string_view displayName) {
    serviceName_ = FirstCharacters(name, MaxNameLength);
    serviceDisplayName_ = FirstCharacters(displayName, MaxNameLength);
}

}  // namespace qrv::serving
