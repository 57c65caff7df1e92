// Launching shots: the volleys of ショット placed by the six firing patterns,
// and the three summons that put a block, a character or an item where a
// pattern would put a shot.
//
// Angles are degrees with a velocity of speed v at angle θ being
// (−v·cos θ, −v·sin θ): 0 left, 90 up, 180 right, 270 down. Positions are
// map pixels (top-left); launch speeds pixels per frame.
#pragma once

#include <cstdint>
#include <vector>

class cCharaBase;
class cEdShot;

// The launch block of one volley.
struct ShotLaunch {
    std::int32_t volley = 0;
    double speed = 0;  // px/frame
    std::int32_t angle = 0;
    std::int32_t range = 0;  // hbl
    std::int32_t life = 0;   // tenths of a second
    double vx = 0, vy = 0;   // px/frame
    std::int32_t x = 0, y = 0;  // the current position, top-left
    std::int32_t startX = 0, startY = 0;
    std::int32_t stepX = 0, stepY = 0;
    std::int32_t rowStepX = 0, rowStepY = 0;
    std::int32_t width = 0, height = 0;
    std::int32_t offX = 0, offY = 0;
    std::int32_t code = 0;  // direction code
};

// Every volley of one ショット command (type 11).
void FireShots(cCharaBase& owner, const cEdShot& params);
// One placement by the pattern, the object made where each shot would be.
void SummonBlock(cCharaBase& owner, const cEdShot& params);
void SummonChara(cCharaBase& owner, const cEdShot& params);
void SummonItem(cCharaBase& owner, const cEdShot& params);

// The direction code of a direction choice for the owner (a choice above
// 12 is 前), and the base angle of a code.
std::int32_t LaunchDirectionCode(const cCharaBase& owner, std::int32_t choice);
std::int32_t BaseAngle(std::int32_t code);
// From the point (x, y) of the map to the owner's target; the launch speed
// may change in the scrolling case.
std::int32_t AimAngle(double x, double y, const cCharaBase& owner, const cEdShot& params, ShotLaunch& launch);
// The top-left of a shot placed around the owner at angle θ.
void RotateLaunchPoint(const cCharaBase& owner, const ShotLaunch& launch, double theta, std::int32_t& x,
                       std::int32_t& y);
// Where a shot of the launch's size stands against the owner on the side of
// the code.
void EdgePoint(const cCharaBase& owner, const ShotLaunch& launch, std::int32_t code, std::int32_t& x,
               std::int32_t& y);

// The placements of every volley of params as FireShots would make them
// (spread drawn, bound kept), handed back instead of made: for the tests of
// the patterns.
std::vector<ShotLaunch> PlanShots(cCharaBase& owner, const cEdShot& params);
