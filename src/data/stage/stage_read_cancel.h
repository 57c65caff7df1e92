// Stopping a stage read from outside. No thread is ever killed: the stage
// reader looks between list elements whether it is to stop, and once it is,
// it reads nothing more; the read is abandoned and the stage is not played.
//
// The stage loader asks the read to stop before it stops its thread; on the
// loader thread the thread's own quit request (cThread::Exit from the close
// path) stops it as well.
#pragma once

void RequestStageReadCancel();
void ClearStageReadCancel();
bool StageReadCancelRequested();

// The calling thread is the stage loader's: its quit request stops the read.
void MarkStageLoaderThread();

// Called at every look of the reader, before the answer; tests hold a read
// in it. Null: none.
using StageReadHook = void (*)();
void SetStageReadHook(StageReadHook hook);

// False once the read is to stop.
bool StageReadGoesOn();
