// Build tool: writes a package archive from files, one entry per argument
// "entry name=file", in the order given, converting UTF-8 texts to
// Windows-1251 as packages hold them.
//   qrv_pack_archive <archive> <entry=file>...
#include <cstdio>
#include <optional>
#include <string>

#include "config/ZipWriter.h"
#include "win/Files.h"
#include "win/TextCodec.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <archive> <entry=file>...\n", argv[0]);
        return 2;
    }
    const std::string archive = argv[1];
    auto zip = qrv::config::ZipWriter::CreateInMemory();
    for (int i = 2; i < argc; ++i) {
        const std::string argument = argv[i];
        const size_t split = argument.find('=');
        const std::string path = split == std::string::npos ? "" : argument.substr(split + 1);
        std::optional<std::string> text = win::ReadFile(path);
        if (!text) {
            std::fprintf(stderr, "cannot read %s\n", argument.c_str());
            return 1;
        }
        if (!zip->AddEntry(argument.substr(0, split), win::Utf8ToWindows1251(*text))) return 1;
    }
    if (!zip->Close() || !win::WriteFileAtomic(archive, zip->TakeBytes())) {
        std::fprintf(stderr, "cannot write %s\n", archive.c_str());
        return 1;
    }
    return 0;
}
