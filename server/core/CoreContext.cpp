/*
 * The destructor is defined where MySchedulerThread is complete, as unique_ptr requires.
 */
#include "core/CoreContext.h"

#include "core/SchedulerThread.h"

namespace qrv {

TCoreContext::TCoreContext() = default;
TCoreContext::~TCoreContext() = default;

}  // namespace qrv
