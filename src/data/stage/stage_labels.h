// The editor's label tables of the stage's stored choices, by value, each
// ended by one empty text. Built before the program entry, never read by the
// game (see data/flow/labels.h).
#pragma once

#include <string>

// m_bAutoScrollX and m_bAutoScrollY.
extern const std::string g_LblScrollMode[];
// m_nHitLevel 1 to 19 (entry 0 is level 1); speeds in tenths of a pixel per frame.
extern const std::string g_LblHitLevel[];
// m_nAttackJudges 0 to 5.
extern const std::string g_LblAttackJudges[];
// Box alignment: 0 centred, 1 on the bottom of the cell.
extern const std::string g_LblBoxAlign[];
// Box display: hidden, filled, outline only.
extern const std::string g_LblBoxShow[];
// Box colour 0 to 7.
extern const std::string g_LblBoxColor[];
// The editor's map-resize operations and axes.
extern const std::string g_LblResizeX[];
extern const std::string g_LblResizeY[];
extern const std::string g_LblAxis[];
// A second alignment table.
extern const std::string g_LblBoxAlign2[];
