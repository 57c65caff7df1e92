// Drawing an item of the stage: its cell of the sheet it names, stretched to
// its size when the picture is not of that size already, and its mark.
#include <algorithm>

#include "play/chara_base.h"
#include "play/chara_draw.h"
#include "play/item.h"

void cItem::Draw(SurfaceData& surface, std::int32_t freeze) {
    if (m_Def.m_bHidden) return;
    const std::int32_t pattern = freeze ? m_Anim.GetPattern() : m_Anim.Update();
    const GraphicSource graphic =
        cCharaBase::GraphicCell(2, m_Def.m_nImageSrc, m_nImage, m_Def.m_nImageSub, *this, pattern);
    const std::int32_t size = m_Def.m_nSize, x = m_rcScreen.left, y = m_rcScreen.top;
    if (graphic.pSurface && graphic.pSurface->lpSurface) {
        // A picture of cells k x 32 has the scale k of its own.
        const bool stretched = graphic.nScale > 0 ? graphic.nScale != size : size > 1;
        if (stretched) {
            const std::int32_t own = std::max(graphic.nScale, 1);
            DDBltStretch(surface, x, y, m_nDrawW, m_nDrawH, *graphic.pSurface, graphic.x, graphic.y,
                         m_nBaseDrawW * own, m_nBaseDrawH * own, DDBLT_KEYSRC);
        } else {
            DDBlt(surface, x, y, m_nDrawW, m_nDrawH, *graphic.pSurface, graphic.x, graphic.y,
                  DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT);
        }
    }
    if (m_Def.m_nMarkOn == 1) DrawMark(surface, x, y, m_nDrawW, m_nDrawH, m_Def.m_nMark, size);
}
