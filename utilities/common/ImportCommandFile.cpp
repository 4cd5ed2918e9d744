/*
 * Holds one command file as a cJSON tree that is loaded, edited in place and printed back over the
 * same path. Load must come before Save, since it sets the path, the encoding and the root that
 * Save uses. The static helpers treat a null or non-object node as a missing member, so lookups
 * can be chained without checks between them.
 */
#include "ImportCommandFile.h"

#include <sys/stat.h>

#include <cstdlib>
#include <stdexcept>

#include "win/Files.h"

namespace qrv::util {
namespace {

constexpr mode_t kNewFileMode = 0600;

std::string Printed(const cJSON* root) {
    char* printed = cJSON_Print(root);
    if (!printed) throw std::runtime_error("the command file cannot be printed");
    std::string text = printed;
    cJSON_free(printed);
    return text;
}

}  // namespace

TCommandFileLoad TImportCommandFile::Load(const std::string& path) {
    path_ = path;
    // The old tree goes first, so a failed load leaves no root, and member pointers taken before
    // this call are no longer valid.
    root_.reset();
    if (!win::FileExists(path)) return TCommandFileLoad::Missing;
    const auto bytes = win::ReadFile(path);
    if (!bytes) return TCommandFileLoad::Missing;
    TDecodedText text = DecodeCommandFileText(*bytes);
    encoding_ = text.encoding;
    root_.reset(cJSON_ParseWithLength(text.utf8.data(), text.utf8.size()));
    return root_ ? TCommandFileLoad::Loaded : TCommandFileLoad::NotJson;
}

cJSON* TImportCommandFile::Member(const cJSON* object, const char* key) {
    // cJSON_GetObjectItem ignores letter case, so "command" in a file is found as "Command".
    return cJSON_IsObject(object) ? cJSON_GetObjectItem(object, key) : nullptr;
}

std::optional<std::string> TImportCommandFile::Text(const cJSON* object, const char* key) {
    const cJSON* member = Member(object, key);
    if (!member) return std::nullopt;
    // A member that is not a string, such as the number 5, gives empty text, which keeps it
    // distinct from a missing one.
    return cJSON_IsString(member) && member->valuestring ? member->valuestring : "";
}

bool TImportCommandFile::Replace(cJSON* object, const char* key, const std::string& value) {
    if (!Member(object, key)) return false;
    cJSON* replacement = cJSON_CreateString(value.c_str());
    if (!replacement) return false;
    // On success the tree owns the replacement and the old member is freed, so pointers to it must
    // not be used again. The new member is a string whatever kind the old one was.
    return cJSON_ReplaceItemInObject(object, key, replacement);
}

void TImportCommandFile::Save(bool inReadEncoding) const {
    const std::string bytes =
        EncodeCommandFileText(Printed(root_.get()), inReadEncoding ? encoding_ : TTextEncoding::Windows1251);
    // Asked before the write, since afterwards the file exists either way; only a file created
    // here is given the owner-only mode.
    const bool existed = win::FileExists(path_);
    std::error_code error;
    if (!win::WriteFileAtomic(path_, bytes, &error))
        throw std::runtime_error("cannot write " + path_ + ": " + error.message());
    if (!existed) ::chmod(path_.c_str(), kNewFileMode);
}

}  // namespace qrv::util
