// The base of every scene: a small state machine whose first state fades in
// and whose last fades out and hands over to the next mode.
#pragma once

#include <cstdint>
#include <vector>

class cScene {
public:
    using Handler = std::int32_t (cScene::*)();

    explicit cScene(std::int32_t mode) : m_nMode(mode) {}
    virtual ~cScene() = default;
    cScene(const cScene&) = delete;
    cScene& operator=(const cScene&) = delete;

    virtual std::int32_t Run();
    // May throw a text (const char*) to report a fatal set-up failure.
    virtual void Init() {}
    virtual std::int32_t FadeIn();
    virtual std::int32_t FadeOut();

    // Draws the scene's screen; the common fades draw it under the fade.
    virtual void Draw() {}

    std::int32_t m_nState = -1;
    std::int32_t m_nStep = 0;
    // The buttons that pass one frame per press: decide and cancel, and in
    // the scenes that use them buttons 3 and 4 too, so that a held button
    // never toggles anything every frame.
    std::uint32_t m_nTriggerMask = 3;
    // Entry 0 calls FadeIn, the last FadeOut; the scene's own between.
    std::vector<Handler> m_StateTable;
    const std::int32_t m_nMode;

protected:
    std::int32_t CallFadeIn() { return FadeIn(); }
    std::int32_t CallFadeOut() { return FadeOut(); }
    // One step of the fade from black or to black; true on the step that
    // ends it.
    static bool FadeInStep();
    static bool FadeOutStep();
    // What the common fade-out does at its end: the screen cleared, the
    // cursor reset and the requested mode taken over.
    void HandOver();
    // The table of a scene with these handlers between the fades.
    void SetStates(std::initializer_list<Handler> own);
};

// A mode whose scene is not built yet: it fades in and waits.
class cEmptyScene : public cScene {
public:
    explicit cEmptyScene(std::int32_t mode);

private:
    std::int32_t Idle() { return 1; }
};
