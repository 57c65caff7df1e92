// What the cast does: the flows of each character of the common palette, as
// an author would build them in the editor (a trigger, conditions or keys,
// then commands one after another).
#pragma once

#include <string>
#include <string_view>

#include "data/flow/flow.h"

namespace sample {

// The flows of the catalogue's character of that name; none for a character
// that only stands where it is placed (the sign).
cVector<cEdFlow> CastFlows(std::string_view name);

// The ステージ開始前 flow of a stage that greets the hero with a text (CP932)
// as it opens.
cEdFlow StageStartFlow(const std::string& welcome);

// The hero's sword on C, which the scroll of the sword gives him.
cEdFlow SwordFlow();

}  // namespace sample
