// The project records of "default\", filled in as the editor would fill them
// and saved with the game's own record writers: the ten databases, the system
// data, the world map, the common palette and the stage files. The databases go first: the
// system data's writer checks its music numbers against the music database,
// and the palette's writer every reference against both.
#pragma once

#include <vector>

#include "sample/stage_grid.h"

namespace sample {

// The names of the database entries that the rest of the game refers to.
enum AnimeSetNumber : int { kSetPlain = 0, kSetHero, kSetFlap, kSetSway, kSetBoss, kSetSwitchOff, kSetSwitchOn };
enum AnimeNumber : int { kAnimeNone = 0, kAnimeShoot, kAnimeHurt, kAnimeRoar, kAnimeCrouch };
enum EffectNumber : int { kEffectNone = 0, kEffectExplosion, kEffectSparkle, kEffectSmoke, kEffectHit };
enum CharaEffectNumber : int { kCharaFxNone = 0, kCharaFxBurst, kCharaFxBlink, kCharaFxSpin, kCharaFxAppear, kCharaFxGrow };
enum ScrEffectNumber : int { kScrFxNone = 0, kScrFxQuake, kScrFxJolt, kScrFxWave, kScrFxFlash, kScrFxIris, kScrFxMosaic };
enum PictureNumber : int { kPictureNone = 0, kPictureWarning, kPictureControls };

bool WriteDatabases();
bool WriteSystemData();
bool WriteWorldMap();
// After the databases and the system data, which its references are checked against.
bool WriteCommonPalette();
// After the common palette, whose entries the stages place: one stage file a
// grid, "default\lvl7\<file>.lvl7_000".
bool WriteStageFiles(const std::vector<StageGrid>& grids);

}  // namespace sample
