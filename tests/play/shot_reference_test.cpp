// The placements of every firing pattern for every direction code, mirrored
// or not, aimed or not, rotated or not, of one and three shots; a new shot's
// counters; the wave terms: compared exactly with the independent model of
// tests/reference/shots.py.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "play/shot_support.h"
#include "support/reference.h"

namespace {

using shottest::PlainShot;
using shottest::PutOnScreen;
using shottest::ShotStage;

using CaseKey = std::tuple<int, int, int, int, int, int>;  // pattern, code, mirror, aim, rotate, n

// Shots are grouped under the settings that produced them, in the order the script prints them,
// which must be the order of the plan. Lines of other kinds stay split into words for the second
// test.
struct Model {
    std::map<CaseKey, std::vector<ShotLaunch>> shots;
    std::vector<std::vector<std::string>> others;
};

// A shot line has the six key numbers in words 1 to 6 and the placement in words 8 to 11; word 7
// is skipped.
Model ReadModel() {
    Model model;
    std::istringstream lines(testref::Run("shots.py", "table"));
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string word; words >> word;) w.push_back(word);
        if (w.empty()) continue;
        if (w[0] != "shot") {
            model.others.push_back(w);
            continue;
        }
        const CaseKey key{std::stoi(w[1]), std::stoi(w[2]), std::stoi(w[3]), std::stoi(w[4]), std::stoi(w[5]),
                          std::stoi(w[6])};
        ShotLaunch launch;
        launch.x = std::stoi(w[8]);
        launch.y = std::stoi(w[9]);
        // strtod returns a value even for a result too small for a normal double, where std::stod
        // may throw.
        launch.vx = std::strtod(w[10].c_str(), nullptr);
        launch.vy = std::strtod(w[11].c_str(), nullptr);
        model.shots[key].push_back(launch);
    }
    return model;
}

TEST(ShotReference, EveryPatternCodeAndOptionPlacesAsTheModel) {
    const Model model = ReadModel();
    // With no lines read, the loop below would compare nothing and pass.
    ASSERT_FALSE(model.shots.empty());
    ShotStage stage;
    cChara& owner = stage.Owner(300, 200);
    cChara& target = stage.fixture.AddChara(testplay::CharaDef(), 8, 8);
    PutOnScreen(target, 400 - target.m_nDrawW / 2, 240 - target.m_nDrawH / 2);
    owner.m_pTarget = &target;
    std::size_t compared = 0;
    for (const auto& [key, expected] : model.shots) {
        const auto [pattern, code, mirror, aim, rotate, n] = key;
        SCOPED_TRACE(testing::Message() << "pattern " << pattern << " code " << code << " mirror " << mirror
                                        << " aim " << aim << " rotate " << rotate << " n " << n);
        owner.m_bFaceRight = mirror;
        cEdShot p = PlainShot();
        p.m_nPattern = static_cast<std::uint8_t>(pattern);
        p.m_nDirection = static_cast<std::uint8_t>(code);
        // These fixed settings belong to the contract with the script: its table is right only for
        // an angle of 20 when mirrored and 0 otherwise, offsets of 5 and -3 and the parameters
        // below. A change here needs the same change there.
        p.m_nAngle = mirror ? 20 : 0;
        p.m_bMirrorAngle = 1;
        p.m_bAim = static_cast<std::uint8_t>(aim);
        p.m_bRotateLaunch = static_cast<std::uint8_t>(rotate);
        p.m_nPerVolley = static_cast<std::uint8_t>(n);
        p.m_nOffsetX = 5;
        p.m_nOffsetY = -3;
        p.m_bMirrorX = 1;
        // One row for each pattern from 0 to 5, indexed by the number from the model; a further
        // pattern needs its own row.
        const std::int16_t params[6][3] = {{1, 0, 0}, {1, 0, 0}, {30, 0, 0}, {0, 2, 1}, {0, 0, 0}, {6, 0, 0}};
        for (std::int32_t k = 0; k < 3; ++k) p.m_PatternParams[k] = params[pattern][k];
        const std::vector<ShotLaunch> plan = PlanShots(owner, p);
        ASSERT_EQ(plan.size(), expected.size());
        for (std::size_t k = 0; k < plan.size(); ++k) {
            EXPECT_EQ(plan[k].x, expected[k].x) << k;
            EXPECT_EQ(plan[k].y, expected[k].y) << k;
            // Doubles are compared for equality, so even a reordered sum or product in the
            // planning can fail here.
            EXPECT_EQ(plan[k].vx, expected[k].vx) << k;
            EXPECT_EQ(plan[k].vy, expected[k].vy) << k;
            ++compared;
        }
    }
    EXPECT_GT(compared, 1000u);
}

// The words after the kind differ. Wave: two inputs, the angle, the level and two results. Life:
// life, frame rate, level, result. Range: range, speed, shot width, level, result.
TEST(ShotReference, CountersAndWaveTermsAsTheModel) {
    const Model model = ReadModel();
    std::size_t compared = 0;
    for (const std::vector<std::string>& w : model.others) {
        SCOPED_TRACE(testing::Message() << w[0] << " " << w[1] << " " << w[2] << " " << w[3]);
        if (w[0] == "wave") {
            ShotStage stage(std::stoi(w[4]));
            double a = std::stod(w[3]);
            EXPECT_EQ(CircleStep(std::stod(w[1]), std::stod(w[2]), a, 1, 0), std::strtod(w[5].c_str(), nullptr));
            // The angle is read afresh so that the second function starts from the same value
            // whatever the first did to its argument.
            a = std::stod(w[3]);
            EXPECT_EQ(WaveStep(std::stod(w[1]), std::stod(w[2]), a, 1, 0), std::strtod(w[6].c_str(), nullptr));
            ++compared;
            continue;
        }
        const bool life = w[0] == "life";
        // The stage comes before the other settings, since the frame rate and the shot width are
        // then written over the data it has set up.
        ShotStage stage(std::stoi(w[life ? 3 : 4]));
        cChara& owner = stage.Owner();
        cEdShot p = PlainShot();
        if (life) {
            g_StageData.m_nFrameRate = std::stoi(w[2]);
            p.m_bLimitLife = 1;
            p.m_nLife = static_cast<std::int16_t>(std::stoi(w[1]));
        } else {
            g_StageData.m_nCharaShotW = std::stoi(w[3]);
            p.m_bLimitRange = 1;
            p.m_nRange = static_cast<std::int16_t>(std::stoi(w[1]));
            p.m_nSpeed = static_cast<std::int16_t>(std::stoi(w[2]));
        }
        FireShots(owner, p);
        ASSERT_EQ(stage.Scene().m_Shots.size(), 1u);
        const cShot& shot = stage.Scene().m_Shots.back();
        EXPECT_EQ(life ? shot.m_nLifeLeft : shot.m_nRange, std::stoi(w.back()));
        ++compared;
    }
    // The count is exact, so a line added to or dropped from the script's table has to be matched
    // here.
    EXPECT_EQ(compared, 16u);
}

}  // namespace
