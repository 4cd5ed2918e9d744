#include "win/Registry.h"

#include <fcntl.h>
#include <sys/file.h>

#include <cctype>
#include <filesystem>

#include "win/Files.h"
#include "win/Folders.h"
#include "win/UniqueFd.h"

namespace win {

namespace {

// Holds flock on the store's lock file while it lives.
class TStoreLock {
public:
    TStoreLock(const std::string& file, bool exclusive) {
        CreateFolderTree(std::filesystem::path(file).parent_path().string());
        fd_.Reset(::open((file + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644));
        if (fd_.Valid())
            while (::flock(fd_.Get(), exclusive ? LOCK_EX : LOCK_SH) != 0 && errno == EINTR) {
            }
    }

private:
    TUniqueFd fd_;
};

std::string Escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\\' || c == '"') out += '\\';
        if (c == '\n') {
            out += "\\n";
            continue;
        }
        out += c;
    }
    return out;
}

// Reads a quoted text at pos (on the opening quote); false when malformed.
bool Unquote(const std::string& line, size_t& pos, std::string& out) {
    if (pos >= line.size() || line[pos] != '"') return false;
    for (++pos; pos < line.size(); ++pos) {
        char c = line[pos];
        if (c == '"') return ++pos, true;
        if (c == '\\' && pos + 1 < line.size()) {
            c = line[++pos];
            if (c == 'n') c = '\n';
        }
        out += c;
    }
    return false;
}

std::string FoldName(const std::string& name) {
    std::string folded = name;
    for (char& c : folded) c = char(std::tolower(static_cast<unsigned char>(c)));
    return folded;
}

std::string Parent(const std::string& path) {
    size_t cut = path.rfind('\\');
    return cut == std::string::npos ? "" : path.substr(0, cut);
}

}  // namespace

TKeyStore::TKeyStore(std::string file) : file_(std::move(file)) {}

TKeyStore TKeyStore::ClassesRoot() {
    return TKeyStore(CommonAppDataFolder() + "/Kavro/HKEY_CLASSES_ROOT.reg");
}

std::string TKeyStore::Fold(const std::string& path) {
    std::string trimmed = path;
    while (!trimmed.empty() && trimmed.back() == '\\') trimmed.pop_back();
    while (!trimmed.empty() && trimmed.front() == '\\') trimmed.erase(0, 1);
    return FoldName(trimmed);
}

void TKeyStore::AddKey(TKeys& keys, const std::string& path) {
    std::string folded = Fold(path);
    if (folded.empty() || keys.count(folded)) return;
    std::string parent = Parent(path);
    if (!parent.empty()) AddKey(keys, parent);
    std::string stored = path;
    while (!stored.empty() && stored.back() == '\\') stored.pop_back();
    while (!stored.empty() && stored.front() == '\\') stored.erase(0, 1);
    keys[folded].Path = stored;
}

TKeyStore::TKeys TKeyStore::Parse(const std::string& text) {
    TKeys keys;
    TKey* current = nullptr;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        if (line.size() > 2 && line.front() == '[' && line.back() == ']') {
            std::string path = line.substr(1, line.size() - 2);
            AddKey(keys, path);
            current = &keys[Fold(path)];
            continue;
        }
        if (!current || line.empty()) continue;
        std::string name, value;
        size_t pos = 0;
        if (line[0] == '@') {
            pos = 1;
        } else if (!Unquote(line, pos, name)) {
            continue;
        }
        if (pos >= line.size() || line[pos] != '=') continue;
        ++pos;
        if (!Unquote(line, pos, value)) continue;
        current->Values[FoldName(name)] = {name, value};
    }
    return keys;
}

std::string TKeyStore::Format(const TKeys& keys) {
    std::string text;
    for (const auto& [folded, key] : keys) {
        text += "[" + key.Path + "]\n";
        for (const auto& [foldedName, entry] : key.Values) {
            text += entry.first.empty() ? "@" : "\"" + Escape(entry.first) + "\"";
            text += "=\"" + Escape(entry.second) + "\"\n";
        }
    }
    return text;
}

TKeyStore::TKeys TKeyStore::Load() const {
    auto text = ReadFile(file_);
    return text ? Parse(*text) : TKeys{};
}

template <class Change>
bool TKeyStore::Modify(Change change) {
    TStoreLock lock(file_, true);
    TKeys keys = Load();
    if (!change(keys)) return false;
    return WriteFileAtomic(file_, Format(keys));
}

bool TKeyStore::CreateKey(const std::string& path) {
    if (Fold(path).empty()) return false;
    return Modify([&](TKeys& keys) {
        AddKey(keys, path);
        return true;
    });
}

bool TKeyStore::KeyExists(const std::string& path) const {
    TStoreLock lock(file_, false);
    return Load().count(Fold(path)) > 0;
}

bool TKeyStore::DeleteKey(const std::string& path) {
    std::string folded = Fold(path);
    return Modify([&](TKeys& keys) {
        if (!keys.erase(folded)) return false;
        std::string prefix = folded + "\\";
        for (auto it = keys.lower_bound(prefix); it != keys.end() && it->first.starts_with(prefix);)
            it = keys.erase(it);
        return true;
    });
}

bool TKeyStore::SetValue(const std::string& path, const std::string& name, const std::string& value) {
    return Modify([&](TKeys& keys) {
        auto key = keys.find(Fold(path));
        if (key == keys.end()) return false;
        key->second.Values[FoldName(name)] = {name, value};
        return true;
    });
}

std::optional<std::string> TKeyStore::GetValue(const std::string& path, const std::string& name) const {
    TStoreLock lock(file_, false);
    TKeys keys = Load();
    auto key = keys.find(Fold(path));
    if (key == keys.end()) return std::nullopt;
    auto value = key->second.Values.find(FoldName(name));
    if (value == key->second.Values.end()) return std::nullopt;
    return value->second.second;
}

bool TKeyStore::DeleteValue(const std::string& path, const std::string& name) {
    return Modify([&](TKeys& keys) {
        auto key = keys.find(Fold(path));
        return key != keys.end() && key->second.Values.erase(FoldName(name)) > 0;
    });
}

std::vector<std::string> TKeyStore::SubKeys(const std::string& path) const {
    TStoreLock lock(file_, false);
    TKeys keys = Load();
    std::string folded = Fold(path);
    std::string prefix = folded.empty() ? "" : folded + "\\";
    std::vector<std::string> names;
    for (auto it = keys.lower_bound(prefix); it != keys.end() && it->first.starts_with(prefix); ++it) {
        std::string rest = it->first.substr(prefix.size());
        if (rest.empty() || rest.find('\\') != std::string::npos) continue;
        const std::string& stored = it->second.Path;
        names.push_back(stored.substr(stored.size() - rest.size()));
    }
    return names;
}

}  // namespace win
