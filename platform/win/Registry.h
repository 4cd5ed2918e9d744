#pragma once
// The registry's classes root as a file-backed key store, shared by the
// server and the utilities: a text file in the maker folder "Kavro" of the
// common application-data folder. Key paths use "\" between names; key
// and value names compare without regard to case. Values are texts; the
// empty name is the key's default value. Every call reads the file under
// a shared lock, and every change writes it to a temporary file renamed
// over the old one under an exclusive lock, so programs see each other's
// changes and a failed write loses nothing.
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace win {

class TKeyStore {
public:
    explicit TKeyStore(std::string file);

    // HKEY_CLASSES_ROOT of this machine.
    static TKeyStore ClassesRoot();
    const std::string& File() const { return file_; }

    // Creates the key and its parents; false when the file cannot be written.
    bool CreateKey(const std::string& path);
    bool KeyExists(const std::string& path) const;
    // The key with its subkeys and values; false when it did not exist.
    bool DeleteKey(const std::string& path);
    // False when the key does not exist (nothing is created).
    bool SetValue(const std::string& path, const std::string& name, const std::string& value);
    std::optional<std::string> GetValue(const std::string& path, const std::string& name) const;
    bool DeleteValue(const std::string& path, const std::string& name);
    // The names of the direct subkeys, as stored.
    std::vector<std::string> SubKeys(const std::string& path) const;

private:
    struct TKey {
        std::string Path;  // as first written
        std::map<std::string, std::pair<std::string, std::string>> Values;  // folded name -> (name, value)
    };
    using TKeys = std::map<std::string, TKey>;  // by folded path

    template <class Change>
    bool Modify(Change change);
    TKeys Load() const;

    static TKeys Parse(const std::string& text);
    static std::string Format(const TKeys& keys);
    static std::string Fold(const std::string& path);
    static void AddKey(TKeys& keys, const std::string& path);

    std::string file_;
};

}  // namespace win
