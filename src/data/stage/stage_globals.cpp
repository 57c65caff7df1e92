// The stage's long-lived objects, made before the program entry runs: the
// stage being played, the path it was loaded from, and its loader thread;
// beside them the stages the replay logs were recorded on (app/replay.h) and
// the next part waiting for the fade-out (play/play_globals.h), made here
// because a stage is made from definitions that must exist first, which this
// file's order already ensures for the stage being played.
#include "data/stage/stage_data.h"
#include "data/stage/stage_file.h"

cStageData g_StageData;
cStageData g_RecordedStage;
cStageData g_PrevRecordedStage;
cStageData g_NextPartStage;
std::string g_strStageFileName;
cThread thStageLoad;
