// The byte-order helpers are defined inline in their header; this unit only
// shows that the header stands on its own.
#include "byteorder.h"
