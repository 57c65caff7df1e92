/*
 * Holds a queue of scripted dialog answers and hands them out from the front, one a call. The
 * queue fills itself from the seam file at the first request, unless SetDialogAnswers has filled
 * it before. Both entry points hold the same mutex for their whole run, so the file is loaded once
 * even when two threads ask together.
 */
#include "host/dialog_answers.h"

#include <deque>
#include <fstream>
#include <mutex>

#include "host/log_sink.h"
#include "host/paths.h"
#include "host/seams.h"

namespace host {
namespace {

struct Answers {
    std::mutex mutex;
    bool loaded = false;
    std::deque<std::string> queue;
};

Answers& DialogAnswers() {
    static Answers answers;
    return answers;
}

// The seam file is read at the first dialog, so a run sees one fixed script.
void LoadSeamAnswers(Answers& answers) {
    // Set before the file is tried, so an unset seam or an unreadable file is not tried again at
    // the next dialog.
    answers.loaded = true;
    const auto file = SeamValue("QUORVEL_DIALOG");
    if (!file) return;
    std::ifstream in(*file, std::ios::binary);
    if (!in) {
        LogLineF("dialogs: cannot read the answers in \"%s\"", ToWindowsPath(*file).c_str());
        return;
    }
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Blank lines are dropped and do not count as a dialog's answer.
        if (!line.empty()) answers.queue.push_back(line);
    }
}

}  // namespace

std::optional<std::string> NextDialogAnswer() {
    Answers& answers = DialogAnswers();
    std::lock_guard lock(answers.mutex);
    if (!answers.loaded) LoadSeamAnswers(answers);
    if (answers.queue.empty()) return std::nullopt;
    std::string answer = std::move(answers.queue.front());
    answers.queue.pop_front();
    return answer;
}

void SetDialogAnswers(std::vector<std::string> answers) {
    Answers& state = DialogAnswers();
    std::lock_guard lock(state.mutex);
    // Keeps a later NextDialogAnswer from adding the seam file's lines behind these.
    state.loaded = true;
    state.queue.assign(std::make_move_iterator(answers.begin()), std::make_move_iterator(answers.end()));
}

}  // namespace host
