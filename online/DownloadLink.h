#pragma once

#include "online/UpdateInfo.h"

// Opening the download page of an update that the checker found.
namespace tarvo::online
{
// Opens the update's download address in the default browser, but only an address that
// hasDownloadUrl accepts and that holds no white space or control characters. The address goes
// to the desktop's opener as one argument, never through a shell. True when the opener started.
bool openDownloadPage (const UpdateInfo& update);
} // namespace tarvo::online
