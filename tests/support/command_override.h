// Scoped swaps of the command tables' entries: a test puts its own handler,
// worker or item operation in for one kind or slot, and the table is as it
// was when the scope ends. With them, a recorder that notes every command it
// is given and can act inside the run (as a flow operation would).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "flow/command_table.h"
#include "flow/flow_runner.h"
#include "play/chara_base.h"
#include "play/play_scene.h"

namespace testflow {

template <class Entry>
class ScopedEntry {
public:
    ScopedEntry(Entry& entry, Entry replacement) : m_Entry(entry), m_Saved(entry) { m_Entry = replacement; }
    ~ScopedEntry() { m_Entry = m_Saved; }
    ScopedEntry(const ScopedEntry&) = delete;
    ScopedEntry& operator=(const ScopedEntry&) = delete;

private:
    Entry& m_Entry;
    Entry m_Saved;
};

// The handler of a character command kind (0-36).
struct ScopedHandler : ScopedEntry<CommandHandler> {
    ScopedHandler(std::int32_t kind, CommandHandler handler) : ScopedEntry(g_CharaCommandTable[kind], handler) {}
};
// The worker of a kind 17-36, which its handler and item slot kind - 15 share.
struct ScopedWorker : ScopedEntry<CommandWorker> {
    ScopedWorker(std::int32_t kind, CommandWorker worker)
        : ScopedEntry(g_CommandWorkers[kind - kFirstWorkerKind], worker) {}
};
// The operation of an item command slot (0-21).
struct ScopedItemSlot : ScopedEntry<CommandWorker> {
    ScopedItemSlot(std::int32_t slot, CommandWorker worker) : ScopedEntry(g_ItemCommandTable[slot], worker) {}
};

// One command that reached a recording entry: the stored command's text (a
// test's tag for it), whether it came as an item command, the current
// flow's message mark at that moment.
struct Call {
    std::string tag;
    bool item = false;
    std::int32_t messageMark = 0;
};

inline std::vector<Call>& Calls() {
    static std::vector<Call> calls;
    return calls;
}
// What a recording handler does inside the run, after noting the call.
inline std::function<void(cCharaBase&, cCommand&)>& OnRun() {
    static std::function<void(cCharaBase&, cCommand&)> action;
    return action;
}

inline void Note(const cEdCommand& command) {
    const cFlow* flow = PlayScene().m_pCurFlow;
    Calls().push_back(Call{command.m_strText, command.IsItem(), flow ? flow->m_bMessageMark : -1});
}

inline std::int32_t RecordHandler(cCharaBase& chara, cCommand& command) {
    Note(*command.m_pEdCommand);
    if (OnRun()) OnRun()(chara, command);
    return 0;
}
inline std::int32_t RecordWorker(cCharaBase&, const cEdCommand& command) {
    Note(command);
    return 0;
}

// Runs a stored command as runner's flow runs it: the scene's current
// character is the runner and its current flow the one given (none for a
// command run on its own) while it runs, and neither after.
inline void Exec(cPlayScene& scene, cCharaBase& runner, const cEdCommand& stored, cFlow* flow = nullptr) {
    cCommand command;
    command.m_pEdCommand = &stored;
    scene.m_pCurChara = &runner;
    scene.m_pCurFlow = flow;
    runner.ExecCommand(command);
    scene.m_pCurChara = nullptr;
    scene.m_pCurFlow = nullptr;
}

// The tags of the calls so far, one after another, and the record emptied.
inline std::string TakeTags() {
    std::string tags;
    for (const Call& call : Calls()) tags += call.tag;
    Calls().clear();
    return tags;
}

}  // namespace testflow
