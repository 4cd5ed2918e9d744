#pragma once
// Why a workbook could not be read, worded for the operator: a text of the
// translation catalogue with the part, the cell or the line put in.
#include <functional>
#include <string>

#include "spreadsheet/WorkbookFault.h"

namespace qrv::siemens {

std::string WorkbookFaultText(const spreadsheet::TWorkbookFault& fault,
                              const std::function<std::string(const std::string&)>& translate);

}  // namespace qrv::siemens
