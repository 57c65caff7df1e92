// The seams that drive and watch whole-program test runs, keyed by frame
// number. Frames count the frame pacer's grants from 1, on whichever thread
// drives them:
//   QUORVEL_KEYS=FILE      lines "FRAME KEY ...": the keys held from that frame on
//   QUORVEL_FRAMES=N       once frame N is presented, WM_CLOSE to the window
//   QUORVEL_CLOSE_ON=TEXT  at the first trace event that begins with TEXT (the
//                          trace file need not be on), WM_CLOSE to the window
//   QUORVEL_SHOTS=DIR with QUORVEL_SHOT_AT=a,b,c   those frames as DIR/frame-NNNNNN.bmp
//   QUORVEL_TRACE=FILE     one line per event, frame number first
// With QUORVEL_SHOTS, each dialog's composed picture is written as well, as
// DIR/dialog-NN.bmp (NN counting the dialogs in the order they opened).
#pragma once

#include <cstdint>
#include <string_view>

namespace host {

// The pacer granted a frame: counts it and applies the key script.
void OnFrameGranted();
std::uint32_t FrameNumber();

// A frame of 640 by 480 pixels (blue, green, red, 0) was handed to the presenter.
void OnFramePresented(const std::uint32_t* pixels, int pitchPixels);

// Whether dialog pictures are wanted; writes one (640 by 480 pixels).
bool DialogShotsWanted();
void WriteDialogShot(int number, const std::uint32_t* pixels);

// One trace line (CP932 text), when tracing is on.
void Trace(std::string_view text);
void TraceF(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Tests: forget the seams read so far and the frame count.
void ResetFrameSeams();

// Writes pixels as a 24-bit bottom-up BMP; false when the file cannot be written.
bool WriteBmp24(const char* linuxPath, const std::uint32_t* pixels, int width, int height, int pitchPixels);

}  // namespace host
