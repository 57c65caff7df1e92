/*
 * Reports 1 from a sword's step at once, reading no state.
 */
#include "play/pending.h"

#include "flow/flow_runner.h"
#include "play/chara_base.h"
#include "play/item.h"
#include "play/play_globals.h"
#include "play/play_scene.h"
#include "play/shot.h"

std::int32_t cShot::SwordStep() { return 1; }

