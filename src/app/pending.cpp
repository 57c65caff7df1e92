/*
 * Gives RunNameEntryDialog an empty body, so a call returns at once.
 */
#include "app/pending.h"

#include <string>

#include "app/input.h"


void RunNameEntryDialog() {}
