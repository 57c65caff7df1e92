#include "app/start_stage_file.h"

#include <string>

#include "app/init_game.h"
#include "app/save_data.h"
#include "data/stage/stage_file.h"
#include "platform/base/log.h"
#include "platform/base/path.h"

bool StartStageFile(std::string_view path, std::int32_t kind) {
    // The path may be the loader's own g_strStageFileName, which the load
    // rewrites: it is copied before anything else.
    std::string name(path);
    g_PlayData.Clear();
    if (!LoadStageFile(name, kind)) return false;
    g_PlayData.m_nStage = 1;
    g_PlayData.m_nPart = 1;
    g_PlayData.SetLivesForPlayKind(2, g_bTestPlay != 0);
    if (!PathToRelative(name)) {
        Log("The stage file \"%s\" has no path relative to the current folder", name.c_str());
        return false;
    }
    g_PlayData.SetStageFile(name);
    return true;
}
