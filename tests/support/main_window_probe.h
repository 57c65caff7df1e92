// Stands in for the main window in tests: a message target on the test's own
// thread that counts the messages posted to it, installed as g_hMainWnd.
#pragma once

#include "platform/base/main_window.h"
#include "support/message_counter.h"

class MainWindowProbe : public MessageCounter {
public:
    MainWindowProbe() { g_hMainWnd.store(Handle()); }
    ~MainWindowProbe() { g_hMainWnd.store(nullptr); }
};
