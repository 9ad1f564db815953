// A patient window may not reach up into start-up: this file exists only to prove the check fails.
#include "startup/frmmainmenu.h"
