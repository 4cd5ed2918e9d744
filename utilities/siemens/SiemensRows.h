#pragma once
// The result rows of the Siemens utility: every tag of the export tree
// with an address, in tree order, as ten columns "Name;DataType;Access;
// Comment;Area;S7DataType;NumberDB;AddressByte;NumberBit;AmountBytes". The
// addressing columns are read from the tag's address text by the kind of
// source opened last: a data-block address "INT,2" or "BOOL,0,1", or a
// logical address of a tag table "%MW10", "%I0.3".
#include <string>
#include <vector>

#include "ImportResultFile.h"
#include "ImportTree.h"

namespace qrv::siemens {

struct TCollectedTag {
    std::string address, path, comment, serverType, s7Type, hmiAccess;
};

// Depth first from the export root; groups, the root and tags without an
// address give nothing.
std::vector<TCollectedTag> CollectExportTags(const util::TImportNode* root);

// The names from below the export root (Category "Device") down to the tag.
std::string ExportTagPath(const util::TImportNode* node);

std::string AreaOfAddress(const std::string& address, bool dataBlockSource);
std::string S7TypeOfAddress(const std::string& address);
std::string ByteOfAddress(const std::string& address, bool dataBlockSource);
std::string BitOfAddress(const std::string& address, bool dataBlockSource);

std::vector<util::TImportRow> SiemensRows(const std::vector<TCollectedTag>& tags, bool dataBlockSource,
                                          const std::string& dbNumber);

// The header, rows of DataType "none" left out, and the two messages.
util::TResultFilePolicy SiemensResultFilePolicy(const std::string& noPathMessage);

}  // namespace qrv::siemens
