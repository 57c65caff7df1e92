// "default\CommonPalette.ghue7", the definitions every stage can place.
//
// The start-up reads this file, so it is written now with each list at the
// two entries every palette holds at least (entry 0 stands for none); the
// definitions of the catalogue's names (blocks, the cast, the items) are
// filled in here next, from the legend's names, before the stage files are
// written from the grids.
#include "data/common_palette/common_palette.h"
#include "data/data_path.h"
#include "data/project_read_context.h"
#include "sample/output.h"
#include "sample/project.h"

namespace sample {

bool WriteCommonPalette() {
    // The palette's writer validates every reference against the project
    // being written: its databases and system data are in place by now.
    InstallProjectReadContext(false);
    cCommonPalette& palette = g_CommonPalette;
    palette.m_Blocks.assign(2, DefaultBlock());
    palette.m_Charas.assign(2, DefaultChara());
    palette.m_Items.assign(2, DefaultItem());
    const std::string& path = VecAt(g_DataPath, 8);
    if (MakeParentFolders(path) && palette.Save(path)) return true;
    Problem("cannot write %s", path.c_str());
    return false;
}

}  // namespace sample
