#pragma once
// The socket error texts of the log: errno values are mapped to the codes
// the texts are listed under, so that the messages read as on the system
// the server was first made for.
#include <string>

namespace qrv::drivers {

// The code of an errno value; 0 for a value without a code.
int WinsockErrorCode(int errnoValue);

// The text of the code of an errno value; " " when it has none.
std::string WinsockErrorText(int errnoValue);

// The text of the calling thread's last error (errno).
std::string WinsockErrorText();

}  // namespace qrv::drivers
