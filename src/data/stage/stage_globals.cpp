// The stage's long-lived objects, made before the program entry runs: the
// stage being played, the path it was loaded from, and its loader thread.
#include "data/stage/stage_data.h"
#include "data/stage/stage_file.h"

cStageData g_StageData;
std::string g_strStageFileName;
cThread thStageLoad;
