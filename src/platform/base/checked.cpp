/*
 * Logs a bad element access twice and asks the main window to close, then returns so that the
 * caller can go on with a substitute element.
 */
#include "platform/base/checked.h"

#include <string>

#include "platform/base/log.h"
#include "platform/base/main_window.h"
#include "platform/base/strings.h"

namespace checked_detail {

void ReportBadIndex(bool isList, std::int32_t index, std::size_t count, std::size_t elementSize) {
    std::string text;
    // Index 7 in a vector of three 4-byte elements gives "err V[7] ( 3 , 4 )".
    StrFormat(text, isList ? "err L[%d] ( %d , %d )" : "err V[%d] ( %d , %d )", index, static_cast<int>(count),
              static_cast<int>(elementSize));
    ErrLog(text);
    Log("%s", text.c_str());
    PostCloseToMainWindow();
}

}  // namespace checked_detail
