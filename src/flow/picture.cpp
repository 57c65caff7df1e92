// Pictures of ピクチャーの表示: a bitmap of the Picture database placed on
// the stage, drawn at its layer's depth until its time or its owner ends it.
#include <cstdint>

#include "host/crt.h"
#include "platform/display/surface_table.h"
#include "play/play_scene.h"

cPicture::cPicture(double x, double y, std::int32_t width, std::int32_t height, std::int32_t layer,
                   std::int32_t scale, std::int32_t duration, std::int32_t frames, std::int32_t hold)
    : m_dX(x), m_dY(y), m_nWidth(width), m_nHeight(height), m_bScaled(scale != 100), m_nLayer(layer),
      m_nDuration(duration), m_nFrames(frames), m_bHold(hold), m_nSerial(NextOverlaySerial()) {}

std::int32_t cPicture::Draw(SurfaceData& target, std::int32_t surface, std::int32_t held) {
    if (m_nDuration == 2 && (m_bHold || !held) && CountDownFrames(m_nFrames)) return 1;
    if (m_nWidth <= 0 || m_nHeight <= 0) return 0;
    const SurfaceData& image = VecAt(g_PictureSurfaces, surface);
    const cPlayScene& scene = PlayScene();
    const std::int32_t x = crt::DoubleToInt(m_dX - scene.m_ScrollX.m_dPos);
    const std::int32_t y = crt::DoubleToInt(m_dY - scene.m_ScrollY.m_dPos);
    if (m_bScaled)
        DDBltStretch(target, x, y, m_nWidth, m_nHeight, image, 0, 0, image.nWidth, image.nHeight,
                     DDBLT_KEYSRC | DDBLT_WAIT);
    else
        DDBlt(target, x, y, m_nWidth, m_nHeight, image, 0, 0, DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT);
    return 0;
}
