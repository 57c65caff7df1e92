// Targets: a character or a shot may hold a character as its target. Both
// sides are kept by these two helpers alone: the holder's m_pTarget and the
// target's m_Targeters, which names each holder once.
#pragma once

class cCharaBase;
class cGameObject;

// The holder (a character or a shot) takes target (or none); it leaves its
// old target's list first.
void SetTarget(cGameObject& holder, cCharaBase* target);
// An object leaving play: whoever holds it as target loses it, and it
// leaves the list of its own target.
void ReleaseTargets(cGameObject& object);
// A held target still in play: neither dead nor removed.
bool TargetAlive(const cCharaBase* chara);
