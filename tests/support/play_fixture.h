// The one in-process fixture of stage play: a small stage built in code (its
// level, gravity and sizes, a block grid drawn as text, the hero's cell) and
// set up by the play scene's own SetStage, the scene behind g_pPlayScene,
// characters placed by hand, and the messages the game side sends and posts
// to the main window, recorded on the test's thread. It needs no display; a
// test that draws makes its own surfaces.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/definitions/chara_data.h"
#include "host/win_types.h"
#include "play/play_globals.h"
#include "play/play_scene.h"

namespace testplay {

struct StageLayout {
    // Rows of the block grid, one character a cell: '#' a solid block, 'H'
    // the hero's cell, anything else empty. Every row as wide as the first.
    std::vector<std::string> grid{"H"};
    std::int32_t level = 1;  // hit-judgement level: n = level for 1 to 10
    double gravity = 0.4;    // pixels per frame, added every frame
};

// An empty stage of the given cells with the hero at (heroColumn, heroRow)
// and a solid floor on floorRow (none when negative).
StageLayout OpenStage(std::int32_t columns, std::int32_t rows, std::int32_t heroColumn, std::int32_t heroRow,
                    std::int32_t floorRow = -1, std::int32_t level = 1);

// A definition of the hero (kind 0) or of another character (kind 1),
// walking, with the given maximum HP.
cCharaData HeroDef();
cCharaData CharaDef(std::int32_t maxHP = 10);

// One message the game side sent or posted to the main window.
struct Message {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// The main window's stand-in on the test's thread: g_hWnd and g_hMainWnd, the
// messages they get kept in order (sends arrive at once, posts when the
// queue is looked at). Dialog requests are answered at once: the name entry
// writes the name given to NameEntryAnswer into the play scene's ranking
// name (none: the name stays), the others count as chosen.
class MainWindowRecorder {
public:
    MainWindowRecorder();
    ~MainWindowRecorder();
    MainWindowRecorder(const MainWindowRecorder&) = delete;
    MainWindowRecorder& operator=(const MainWindowRecorder&) = delete;

    // Every message so far, the queued posts taken first.
    const std::vector<Message>& Messages();
    std::int32_t Count(UINT message, WPARAM wParam);
    std::int32_t Count(UINT message);
    void Clear();
    void NameEntryAnswer(const std::string& name) {
        m_strName = name;
        m_bAnswerName = true;
    }

private:
    static LRESULT Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    HWND m_hWnd = nullptr;
    HWND m_hPrevWnd = nullptr, m_hPrevMainWnd = nullptr;
    std::vector<Message> m_Messages;
    std::string m_strName;
    bool m_bAnswerName = false;
};

// The stage already in g_StageData (a stage file the test loaded).
struct LoadedStage {};

class PlayFixture {
public:
    // Builds g_StageData from the layout and sets the stage up as play does.
    explicit PlayFixture(const StageLayout& layout = StageLayout{});
    // Sets up the stage g_StageData holds.
    explicit PlayFixture(LoadedStage);
    ~PlayFixture();
    PlayFixture(const PlayFixture&) = delete;
    PlayFixture& operator=(const PlayFixture&) = delete;

    cPlayScene& Scene() { return *m_pScene; }
    cPlayer& Hero() { return Player[P1]; }
    MainWindowRecorder& Window() { return m_Window; }

    // A character made as the stage set-up makes one at a placed cell, kept
    // in g_CharaList and its layer list.
    cChara& AddChara(const cCharaData& def, std::int32_t column, std::int32_t row);

    // The map pixel of a stage cell's left (top) edge.
    static double CellX(std::int32_t column) { return (column + 10) * 32.0; }
    static double CellY(std::int32_t row) { return (row + 10) * 32.0; }
    // g_StageData as the layout makes it, set up by nothing yet.
    static void BuildStage(const StageLayout& layout);

private:
    MainWindowRecorder m_Window;
    cPlayScene* m_pScene = nullptr;
};

}  // namespace testplay
