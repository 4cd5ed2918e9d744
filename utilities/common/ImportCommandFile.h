#pragma once
// The JSON command file a tag-import utility is started with. Members are
// found without regard to letter case; a replaced member keeps its place,
// takes the key in the spelling given here and becomes a JSON string; no
// member is ever added. The file is written back in cJSON's formatted print
// with CR LF line ends, through a temporary file renamed over it, so the
// previous file survives a failed write and keeps its permissions.
#include <optional>
#include <string>

#include "CommandFileText.h"
#include "JsonPtr.h"

namespace qrv::util {

enum class TCommandFileLoad { Loaded, Missing, NotJson };

class TImportCommandFile {
public:
    TCommandFileLoad Load(const std::string& path);

    cJSON* Root() const { return root_.get(); }
    // The member of an object, or null (also for a null object).
    static cJSON* Member(const cJSON* object, const char* key);
    // The member's text: its string, or empty for any other kind of value;
    // nothing when the member is missing.
    static std::optional<std::string> Text(const cJSON* object, const char* key);
    // Replaces an existing member by the string value; false when missing.
    static bool Replace(cJSON* object, const char* key, const std::string& value);

    // Writes the document over the file in the encoding it was read in, or
    // in Windows-1251. Throws std::runtime_error when the file cannot be
    // written.
    void Save(bool inReadEncoding) const;

    const std::string& Path() const { return path_; }

private:
    std::string path_;
    TTextEncoding encoding_ = TTextEncoding::Windows1251;
    JsonPtr root_;
};

}  // namespace qrv::util
