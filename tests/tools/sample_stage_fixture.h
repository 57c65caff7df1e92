// A stage of the generated project played in process: the project as the
// game's start-up reads it, a stage file loaded as play loads it, the play
// fixture that sets a stage up, and the test's trace in trace.txt; all set
// back afterwards.
#pragma once

#include <cstdlib>
#include <optional>

#include "data/stage/stage_data.h"
#include "data/stage/stage_file.h"
#include "host/window/frame_seams.h"
#include "support/play_fixture.h"
#include "tools/sample_folder.h"

namespace samplefolder {

class StageTest : public ProjectTest {
protected:
    void SetUp() override {
        ProjectTest::SetUp();
        setenv("QUORVEL_TRACE", "trace.txt", 1);
        host::ResetFrameSeams();
    }
    void TearDown() override {
        unsetenv("QUORVEL_TRACE");
        host::ResetFrameSeams();
        fixture.reset();
        g_StageData.SetDefault();
        g_StageData.m_bLoaded = 0;
        ProjectTest::TearDown();
    }
    // The stage file, by its name in the project ("data\lvl7\...").
    static bool LoadStage(const char* name) { return LoadStageFile(name, 1) != 0; }

    std::optional<testplay::PlayFixture> fixture;
};

}  // namespace samplefolder
